// The pty + libvterm harness: see PtySession.hpp for the model.
//
// The master side of the pty is non-blocking; every read feeds the emulator
// and every answer the emulator produces (cursor-position and device reports)
// is written back, so the program talks to something that behaves like a
// terminal. Screen coordinates inside libvterm are 0-based; the public
// accessors convert from the 1-based rows and columns of the API.
#include "PtySession.hpp"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/KeyScript.hpp"

#ifndef FILEDESC_BINARY
#define FILEDESC_BINARY "build/filedesc"
#endif

namespace {
std::string filedescBinary = FILEDESC_BINARY;
}

// The pointer belongs to the stored string and is valid until UseFiledescBinary changes it.
const char* FiledescBinary() { return filedescBinary.c_str(); }
// Affects sessions started afterwards without an argv of their own. The child changes folder
// before it runs the program, so a relative path is looked up from the session's folder.
void UseFiledescBinary(const std::string& path) { filedescBinary = path; }

namespace {

int CbSetTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* s = static_cast<PtySession*>(user);
  // Only these two properties are passed on; both are boolean, so reading val->boolean is right
  // for them. Other properties use other members of the union.
  if (prop == VTERM_PROP_CURSORVISIBLE || prop == VTERM_PROP_ALTSCREEN) s->OnTermProp(prop, val->boolean != 0);
  return 1;
}

int CbBell(void* user) {
  static_cast<PtySession*>(user)->OnBell();
  return 1;
}

int CbDamage(VTermRect rect, void* user) {
  static_cast<PtySession*>(user)->OnDamage(rect.start_row, rect.end_row, rect.start_col, rect.end_col);
  return 1;
}

// The entries are matched by position, so their order must be that of the struct in vterm.h. A
// null entry means that the event is not wanted.
const VTermScreenCallbacks kScreenCallbacks = {
    CbDamage,       // damage
    nullptr,        // moverect
    nullptr,        // movecursor
    CbSetTermProp,  // settermprop
    CbBell,         // bell
    nullptr,        // resize
    nullptr,        // sb_pushline
    nullptr,        // sb_popline
};

TermColor ToTermColor(const VTermColor& c, bool foreground) {
  TermColor out;
  // The default test has to come first: libvterm marks a default colour with a flag besides its
  // indexed or RGB type, so the later tests could match it too. Indexed colours stay indexes,
  // which is what the attribute checks compare.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
    out.kind = TermColor::Default;
  } else if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.kind = TermColor::Indexed;
    out.index = c.indexed.idx;
  } else {
    out.kind = TermColor::Rgb;
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
  }
  return out;
}

// Never negative, because poll takes a negative timeout as "wait for ever". Fractions of a
// millisecond are cut off, so 0 can come slightly before the deadline.
int MsLeft(PtySession::Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PtySession::Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

PtySession::PtySession() = default;

// A program still running is killed and then reaped, so that a failed test leaves neither a
// process nor a zombie behind. The screen belongs to the emulator and goes with vterm_free.
PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    ReapChild(true, 2000);
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

bool PtySession::Start(const PtyOptions& options) {
  if (pid_ > 0) {
    error_ = "already started";
    return false;
  }
  if (options.dir.empty()) {
    error_ = "no working directory given";
    return false;
  }
  rows_ = options.rows;
  cols_ = options.cols;
  vt_ = vterm_new(rows_, cols_);
  if (vt_ == nullptr) {
    error_ = "vterm_new failed";
    return false;
  }
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  if (!options.preload.empty()) Feed(options.preload.data(), options.preload.size());
  // The preload is the user's screen, not program output.
  total_ = markTotal_ = 0;
  raw_.clear();

  std::vector<std::string> argv = options.argv;
  if (argv.empty()) argv.push_back(FiledescBinary());
  std::vector<std::string> env = {
      "PATH=/usr/local/bin:/usr/bin:/bin",
      "HOME=" + options.dir,
      "TERM=" + options.term,
      "LANG=C.UTF-8",
  };
  for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);

  // Everything the child needs is prepared before the fork.
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  winsize ws{};
  if (options.reportSize) {
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
  }
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    error_ = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  if (options.baud != 0) {
    termios t{};
    tcgetattr(slave, &t);
    cfsetispeed(&t, options.baud);
    cfsetospeed(&t, options.baud);
    tcsetattr(slave, TCSANOW, &t);
  }
  // The modes the terminal has before the program runs, for ModesAsBefore.
  tcgetattr(slave, &initialModes_);
  // Signals wait until the child has put their default actions back: one
  // sent at once then acts as on a program just started, instead of being
  // dropped because the test runner ignores it.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  pid_t pid = fork();
  if (pid != 0) sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    close(master);
    close(slave);
    return false;
  }
  if (pid == 0) {
    // A new session with the pty as its controlling terminal and as the
    // standard descriptors.
    close(master);
    if (login_tty(slave) != 0) _exit(125);
    if (chdir(options.dir.c_str()) != 0) _exit(126);
    // Signals ignored or blocked by the test runner must not leak into the
    // program.
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH, SIGXFSZ})
      signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.fileSizeLimit >= 0) {
      rlimit lim{};
      getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(124);
    }
    if (options.uid >= 0) {
      const auto id = static_cast<uid_t>(options.uid);
      if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(123);
    }
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  startTime_ = Clock::now();
  close(slave);
  pid_ = pid;
  master_ = master;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  markTime_ = firstAfterMark_ = lastOutput_ = Clock::now();
  return true;
}

void PtySession::Send(std::string_view bytes) {
  std::size_t done = 0;
  // A write may take only part of the bytes, so the rest is tried again. Errors other than EAGAIN
  // and EINTR drop what is left, and after Hangup nothing is sent at all.
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The program is not reading: let its output drain so it can go on.
      ReadAvailable(10);
    } else {
      break;
    }
  }
}

void PtySession::Feed(const char* data, std::size_t n) {
  vterm_input_write(vt_, data, n);
  // Answers of the emulator (device attributes, cursor reports) go back to
  // the program as a terminal would send them.
  SendEmulatorOutput();
}

void PtySession::SendEmulatorOutput() {
  char out[256];
  std::size_t r;
  // The emulator collects its output until it is read, so the loop empties it in pieces of 256
  // bytes. Without a child the bytes are thrown away.
  while ((r = vterm_output_read(vt_, out, sizeof out)) > 0) {
    if (pid_ > 0) Send(std::string_view(out, r));
  }
}

void PtySession::SendKey(TermKey key, int mods) {
  if (vt_ == nullptr) return;
  auto m = static_cast<VTermModifier>(mods);
  int k = static_cast<int>(key);
  // The function keys must come last in TermKey and in sequence: F3 is 2 after F1 and becomes
  // VTERM_KEY_FUNCTION(3). The keys before F1 index kKeys, whose order must follow the enum. The
  // emulator chooses the bytes, so cursor keys follow the mode the program has set.
  if (key >= TermKey::F1) {
    vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1 + k - static_cast<int>(TermKey::F1))), m);
  } else {
    static constexpr VTermKey kKeys[] = {
        VTERM_KEY_ENTER, VTERM_KEY_TAB,  VTERM_KEY_BACKSPACE, VTERM_KEY_ESCAPE,   VTERM_KEY_UP,
        VTERM_KEY_DOWN,  VTERM_KEY_LEFT, VTERM_KEY_RIGHT,     VTERM_KEY_INS,      VTERM_KEY_DEL,
        VTERM_KEY_HOME,  VTERM_KEY_END,  VTERM_KEY_PAGEUP,    VTERM_KEY_PAGEDOWN,
    };
    vterm_keyboard_key(vt_, kKeys[k], m);
  }
  SendEmulatorOutput();
}

void PtySession::SendChar(char32_t ch, int mods) {
  if (vt_ == nullptr) return;
  vterm_keyboard_unichar(vt_, static_cast<uint32_t>(ch), static_cast<VTermModifier>(mods));
  SendEmulatorOutput();
}

namespace {
// The named keys of a key script that the emulator encodes.
struct EmulatorKey {
  std::string_view name;
  TermKey key;
  int mods;
};
constexpr EmulatorKey kEmulatorKeys[] = {
    {"Enter", TermKey::Enter, ModNone},     {"Esc", TermKey::Escape, ModNone},
    {"Tab", TermKey::Tab, ModNone},         {"BS", TermKey::Backspace, ModNone},
    {"Home", TermKey::Home, ModNone},       {"End", TermKey::End, ModNone},
    {"Left", TermKey::Left, ModNone},       {"Right", TermKey::Right, ModNone},
    {"Up", TermKey::Up, ModNone},           {"Down", TermKey::Down, ModNone},
    {"PgUp", TermKey::PageUp, ModNone},     {"PgDn", TermKey::PageDown, ModNone},
    {"Ins", TermKey::Insert, ModNone},      {"Del", TermKey::Delete, ModNone},
    {"CtrlLeft", TermKey::Left, ModCtrl},   {"CtrlRight", TermKey::Right, ModCtrl},
    {"CtrlHome", TermKey::Home, ModCtrl},   {"CtrlEnd", TermKey::End, ModCtrl},
    {"CtrlPgUp", TermKey::PageUp, ModCtrl}, {"CtrlPgDn", TermKey::PageDown, ModCtrl},
    {"F1", TermKey::F1, ModNone},           {"F2", TermKey::F2, ModNone},
    {"F3", TermKey::F3, ModNone},           {"F4", TermKey::F4, ModNone},
    {"F5", TermKey::F5, ModNone},           {"F6", TermKey::F6, ModNone},
    {"F7", TermKey::F7, ModNone},           {"F8", TermKey::F8, ModNone},
    {"F9", TermKey::F9, ModNone},           {"F10", TermKey::F10, ModNone},
    {"F11", TermKey::F11, ModNone},         {"F12", TermKey::F12, ModNone},
};
}  // namespace

void PtySession::Type(std::string_view script, int pauseMs) {
  std::string run;  // characters typed and not yet sent
  // Plain characters are collected and sent together; they must go out before any key that the
  // emulator encodes, or the order of the script would be lost.
  const auto flush = [&] {
    if (!run.empty()) Send(run);
    run.clear();
  };
  for (const ScriptKey& k : KeysOfScript(script)) {
    const std::string& name = k.name;
    if (name.empty()) {
      run.push_back(static_cast<char>(k.ch));
    } else if (name.size() == 2 && name[0] == '^') {
      run.push_back(static_cast<char>(name[1] - '@'));  // ^@ is NUL, ^A 0x01, ...
    } else if (name == "DEL") {
      run.push_back('\x7f');
    } else if (name.rfind("Alt-", 0) == 0) {
      flush();
      // The letter after "Alt-" is a capital in the script and is sent in lower case: Alt-X
      // becomes x with the Alt modifier.
      SendChar(static_cast<char32_t>(name[4] - 'A' + 'a'), ModAlt);
    } else {
      const EmulatorKey* key = nullptr;
      for (const EmulatorKey& e : kEmulatorKeys)
        if (e.name == name) key = &e;
      if (key == nullptr) {
        std::fprintf(stderr, "key script \"%.*s\": no terminal sends {%s}\n", static_cast<int>(script.size()),
                     script.data(), name.c_str());
        // A key that is not in the table is a mistake in the test's script, so the whole test run
        // stops instead of reporting a failure of the program.
        std::abort();
      }
      flush();
      SendKey(key->key, key->mods);
    }
    if (pauseMs > 0) {
      flush();
      Pump(pauseMs);
    }
  }
  flush();
}

// False means that the pty is closed; true says nothing about whether output came, since a timeout
// gives true as well. Callers that need to know compare total_ before and after.
bool PtySession::ReadAvailable(int timeoutMs) {
  if (master_ < 0 || eof_) return false;
  pollfd p{master_, POLLIN, 0};
  int rc = poll(&p, 1, timeoutMs);
  if (rc <= 0) return true;
  char buf[8192];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      auto now = Clock::now();
      // This must precede the change of total_: the two are equal only for the first piece of
      // output after Mark. lastOutput_ is set before Feed because OnDamage, called from within it,
      // takes it as the time of arrival.
      if (total_ == markTotal_) firstAfterMark_ = now;
      lastOutput_ = now;
      total_ += static_cast<std::size_t>(n);
      raw_.append(buf, static_cast<std::size_t>(n));
      Feed(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    // EIO (or 0): every holder of the terminal side has closed it.
    eof_ = true;
    return false;
  }
}

void PtySession::Pump(int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  // The body runs at least once, so Pump(0) still takes in what is waiting.
  do {
    if (!ReadAvailable(MsLeft(deadline))) {
      // Nothing more can come; do not spin on a closed pty.
      ReapChild(true, MsLeft(deadline));
      return;
    }
  } while (MsLeft(deadline) > 0);
}

bool PtySession::WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The condition is tested before the time, so it gets one look even with a timeout of 0. Waits
    // are cut into 50 ms at most, so it is tested again even when no output comes.
    if (pred()) return true;
    int left = MsLeft(deadline);
    if (left == 0) return false;
    if (!ReadAvailable(std::min(left, 50))) {
      // The program is gone: what is on the screen now is final.
      return pred();
    }
  }
}

bool PtySession::WaitForText(std::string_view text, int timeoutMs) {
  // ScreenText cuts trailing blanks and separates rows with line breaks, so text that wraps to the
  // next row, or ends in blanks at the end of a row, is not found.
  return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, timeoutMs);
}

bool PtySession::WaitSettled(int quietMs, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t before = total_;
    auto quietEnd = Clock::now() + std::chrono::milliseconds(quietMs);
    // Any output ends this loop early and starts a new quiet period. The deadline is looked at
    // only after such a period, so a program that keeps writing gives false, while one that has
    // fallen quiet gives true.
    while (total_ == before && Clock::now() < quietEnd) {
      if (!ReadAvailable(MsLeft(quietEnd))) return true;  // closed: nothing more will come
    }
    if (total_ == before) return true;
    if (MsLeft(deadline) == 0) return false;
  }
}

bool PtySession::WaitExit(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_ && MsLeft(deadline) > 0) {
    // Reading goes on during the wait because a program blocked on a full pty could never exit.
    // Once the pty is closed, only the exit status is left to wait for.
    if (!ReadAvailable(std::min(MsLeft(deadline), 50))) {
      ReapChild(true, MsLeft(deadline));
      break;
    }
    ReapChild(false, 0);
  }
  // Output still held by the pty belongs to the final screen.
  for (;;) {
    std::size_t before = total_;
    // Stops at the first 20 ms without output, or at once when the pty is closed.
    if (!ReadAvailable(20) || total_ == before) break;
  }
  return exited_;
}

void PtySession::ReapChild(bool block, int timeoutMs) {
  if (pid_ <= 0 || exited_) return;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int st = 0;
    // Polls every 5 ms instead of blocking, so that the timeout holds. Once the child is reaped
    // its pid may be used again, so exited_ keeps this call and the kill calls away from it.
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = st;
      return;
    }
    // An error such as ECHILD gives up and leaves exited_ false, so callers see a program that has
    // not ended.
    if (r < 0 && errno != EINTR) return;
    if (!block || MsLeft(deadline) == 0) return;
    usleep(5000);
  }
}

// -1 stands for "still running" as well as "ended by a signal"; TermSignal tells the two apart.
int PtySession::ExitCode() const { return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

int PtySession::TermSignal() const { return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

TermCell PtySession::Cell(int row, int col) const {
  TermCell out;
  // A position off the screen, or a session not started, gives a default cell and no error.
  if (screen_ == nullptr || row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  VTermScreenCell c{};
  VTermPos pos{row - 1, col - 1};
  if (!vterm_screen_get_cell(screen_, pos, &c)) return out;
  // An empty cell and the right half of a wide glyph both read as a blank. Combining marks are
  // left out here; Row includes them.
  out.ch = (c.chars[0] == 0 || c.chars[0] == static_cast<uint32_t>(-1)) ? U' ' : static_cast<char32_t>(c.chars[0]);
  out.fg = ToTermColor(c.fg, true);
  out.bg = ToTermColor(c.bg, false);
  out.bold = c.attrs.bold;
  out.underline = c.attrs.underline != 0;
  out.italic = c.attrs.italic;
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  return out;
}

// The result is UTF-8, so byte offsets match columns only as far as the row is ASCII. It is not
// trimmed: empty cells become blanks up to the full width.
std::string PtySession::Row(int row) const {
  std::string out;
  if (screen_ == nullptr) return out;
  for (int col = 1; col <= cols_; ++col) {
    VTermScreenCell c{};
    VTermPos pos{row - 1, col - 1};
    vterm_screen_get_cell(screen_, pos, &c);
    if (c.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
    if (c.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) AppendUtf8(out, c.chars[i]);
    // A glyph of width 2 moves col on by one here and by one more in the loop, past its right
    // half.
    if (c.width > 1) col += c.width - 1;
  }
  return out;
}

std::string PtySession::ScreenText() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = Row(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Empty rows stay as empty lines, so line n of the text is always screen row n.
    if (row > 1) out += '\n';
    out += line;
  }
  return out;
}

int PtySession::CursorRow() const {
  VTermPos pos{0, 0};
  if (vt_ != nullptr) vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int PtySession::CursorCol() const {
  VTermPos pos{0, 0};
  if (vt_ != nullptr) vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

TermCell PtySession::Pen() const {
  TermCell out;
  if (vt_ == nullptr) return out;
  const VTermState* state = vterm_obtain_state(vt_);
  VTermValue v{};
  if (vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v)) out.fg = ToTermColor(v.color, true);
  if (vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v)) out.bg = ToTermColor(v.color, false);
  if (vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v)) out.bold = v.boolean != 0;
  if (vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v)) out.underline = v.number != 0;
  if (vterm_state_get_penattr(state, VTERM_ATTR_ITALIC, &v)) out.italic = v.boolean != 0;
  if (vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v)) out.blink = v.boolean != 0;
  if (vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v)) out.reverse = v.boolean != 0;
  return out;
}

void PtySession::OnTermProp(int prop, bool value) {
  if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value;
  if (prop == VTERM_PROP_ALTSCREEN) altScreen_ = value;
}

void PtySession::Mark() {
  markTotal_ = total_;
  markTime_ = firstAfterMark_ = Clock::now();
}

void PtySession::WatchFor(char32_t ch) {
  watchChar_ = ch;
  watching_ = true;
  watchSeen_ = false;
  // The picture before the output: a cell that already shows the character does not count when it
  // is merely written again. Cells are stored row by row, so with 80 columns row 2, column 3 is
  // index 82.
  watchBefore_.assign(static_cast<std::size_t>(rows_ * cols_), U' ');
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) watchBefore_[static_cast<std::size_t>(r * cols_ + c)] = Cell(r + 1, c + 1).ch;
}

// Cells written by the output being fed (its arrival time is lastOutput_).
void PtySession::OnDamage(int startRow, int endRow, int startCol, int endCol) {
  if (!watching_ || watchSeen_) return;
  // The end row and end column are exclusive, and the area is clipped to the screen.
  for (int r = std::max(0, startRow); r < std::min(endRow, rows_); ++r) {
    for (int c = std::max(0, startCol); c < std::min(endCol, cols_); ++c) {
      const std::size_t i = static_cast<std::size_t>(r * cols_ + c);
      // The size test covers a screen that has grown since WatchFor, where an index can lie beyond
      // the saved picture.
      if (i < watchBefore_.size() && watchBefore_[i] != watchChar_ && Cell(r + 1, c + 1).ch == watchChar_) {
        watchSeen_ = true;
        watchTime_ = lastOutput_;
        return;
      }
    }
  }
}

void PtySession::Resize(int cols, int rows) {
  if (vt_ == nullptr) return;
  // The new size is stored first because vterm_set_size may report damage, and OnDamage and Cell
  // work with these fields. The emulator changes before the kernel tells the program, so the
  // redraw meets a screen of the new size.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  if (master_ >= 0) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    // The kernel sends SIGWINCH to the terminal's foreground process group.
    ioctl(master_, TIOCSWINSZ, &ws);
  }
}

bool PtySession::Stopped() const {
  if (pid_ <= 0 || exited_) return false;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // pid (comm) state ...: the state follows the last ')'.
  const std::size_t close = all.rfind(')');
  // The name in parentheses may itself contain blanks and parentheses, hence the search from the
  // end. In "42 (a b) T 1" the state is two places after the last one. T is stopped by a signal, t
  // by a tracer.
  return close != std::string::npos && close + 2 < all.size() && (all[close + 2] == 'T' || all[close + 2] == 't');
}

bool PtySession::StopUnderway() const {
  if (pid_ <= 0 || exited_) return false;
  // One read of the status, so that the state and the signal sets are of
  // the same moment: a stop goes from pending to its handler to a pending
  // SIGSTOP to the stopped state, and is seen in one of them but for the
  // kernel's step between the first two. A program that has ended keeps a
  // stop that came too late pending for good.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::uint64_t pending = 0, blocked = 0;
  bool settled = false;  // stopped, or ended and not yet reaped
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const std::string value = line.substr(colon + 1);
    if (key == "State") {
      const std::size_t at = value.find_first_not_of(" \t");  // "T (stopped)", "Z (zombie)"
      settled = at != std::string::npos && std::string_view("TtZX").find(value[at]) != std::string_view::npos;
    } else if (key == "SigPnd" || key == "ShdPnd") {
      pending |= std::strtoull(value.c_str(), nullptr, 16);
    } else if (key == "SigBlk") {
      blocked = std::strtoull(value.c_str(), nullptr, 16);
    }
  }
  const auto bit = [](int sig) { return std::uint64_t{1} << (sig - 1); };
  return !settled && ((pending & (bit(SIGTSTP) | bit(SIGSTOP))) != 0 || (blocked & bit(SIGTSTP)) != 0);
}

bool PtySession::ModesAsBefore() const {
  // On this system the modes of a pty read through its master side are
  // those of the terminal side, even once every holder of that has closed it.
  termios now{};
  // After Hangup there is no master side to ask, and the answer is false.
  if (master_ < 0 || tcgetattr(master_, &now) != 0) return false;
  return now.c_iflag == initialModes_.c_iflag && now.c_oflag == initialModes_.c_oflag &&
         now.c_cflag == initialModes_.c_cflag && now.c_lflag == initialModes_.c_lflag &&
         std::memcmp(now.c_cc, initialModes_.c_cc, sizeof now.c_cc) == 0;
}

bool PtySession::KeypadModesLeft() const {
  // The last word of the program on the cursor keys (DECCKM) and the keypad
  // (DECKPAM ESC = / DECKPNM ESC >): both back to normal, or never set.
  const std::size_t ckmSet = raw_.rfind("\x1b[?1h"), ckmReset = raw_.rfind("\x1b[?1l");
  const std::size_t kpSet = raw_.rfind("\x1b="), kpReset = raw_.rfind("\x1b>");
  const auto left = [](std::size_t set, std::size_t reset) {
    // Holds when the mode was never set or when the last reset comes after the last set. For set,
    // reset, set the last set is the later one, and the result is false.
    return set == std::string::npos || (reset != std::string::npos && reset > set);
  };
  return left(ckmSet, ckmReset) && left(kpSet, kpReset);
}

void PtySession::Signal(int sig) {
  // Goes to the program alone, not to its process group, and never to a pid that has been reaped.
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

bool PtySession::WriteToTerminal(std::string_view bytes) {
  if (master_ < 0) return false;
  const char* name = ptsname(master_);
  if (name == nullptr) return false;
  // Opens the program's side of the pty, as another process writing to the user's terminal would,
  // so the bytes arrive as output. O_NOCTTY keeps it from becoming the test runner's controlling
  // terminal.
  const int fd = open(name, O_WRONLY | O_NOCTTY);
  if (fd < 0) return false;
  const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  return ok;
}

void PtySession::Hangup() {
  if (master_ >= 0) {
    // Closing the master side makes the kernel hang up the terminal, and the session gets SIGHUP.
    // With master_ at -1 the destructor does not close it again, and eof_ sends the waits straight
    // to ReapChild.
    close(master_);
    master_ = -1;
  }
  eof_ = true;
}

// ---- TempDir and file helpers ----

bool FileExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives "", just like an empty one; FileExists tells them apart.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  // Creates the file or empties an existing one; binary mode writes the bytes as they are, CR LF
  // included.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Encodes one code point in one to four bytes. The frame glyph U+2502 takes the third branch: 0xE0
// | 2, 0x80 | 0x14 and 0x80 | 0x02 give E2 94 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
