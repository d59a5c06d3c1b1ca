// The terminal host over ncursesw. Model and coordinates: TerminalHost.hpp.
//
// Reads from curses are non-blocking (nodelay), but for the one that waits:
// when nothing has arrived, the host sleeps in curses' read of the next
// byte, which a key, the end of the input or a signal (a resize, a break, a
// resume) ends at once. A key thus costs the read that wakes and one write
// of the update.
#include "terminal/TerminalHost.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "terminal/CursorStyle.hpp"
#include "screen/KeyCodes.hpp"
#include "terminal/Signals.hpp"
#include "terminal/Utf8Decoder.hpp"

// term.h defines macros for every capability name; these clash with ours.
#undef lines
#undef columns

namespace {

TerminalHost* runningHost = nullptr;
bool atexitRegistered = false;

// Gives the terminal back if the program leaves through exit() while the
// host is still running.
void RestoreAtExit() {
  if (runningHost != nullptr) runningHost->Done();
}

// Escape delay in ms: ESCDELAY when it holds a sensible number, else 25.
int EscapeDelay() noexcept {
  const char* env = std::getenv("ESCDELAY");
  if (env != nullptr && *env != '\0') {
    char* end = nullptr;
    const long v = std::strtol(env, &end, 10);
    if (end != nullptr && *end == '\0' && v >= 0 && v <= 10000) return static_cast<int>(v);
  }
  return 25;
}

// Appends capability `s` to `out` (room bytes in all), without padding
// marks.
void AppendCap(char* out, int room, const char* s) noexcept {
  if (s == nullptr) return;
  const std::size_t n = std::strlen(out);
  TermCaps::CopyWithoutPadding(out + n, static_cast<std::size_t>(room) - n, s);
}
void AppendCap(char* out, int room, const CapSequence& s) noexcept {
  std::size_t n = std::strlen(out);
  for (std::size_t i = 0; i < s.len && n + 1 < static_cast<std::size_t>(room); ++i) out[n++] = s.bytes[i];
  out[n] = '\0';
}

// Whether the terminal type named in TERM starts with one of `names`.
bool TermIs(std::initializer_list<const char*> names) noexcept {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  for (const char* n : names)
    if (std::strncmp(term, n, std::strlen(n)) == 0) return true;
  return false;
}

// A steady clock in milliseconds.
long long NowMs() noexcept {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How long the rest of a UTF-8 character is waited for once its first byte
// has come (its bytes are sent together; this covers a slow link).
constexpr int characterWaitMs = 100;
// A paste whose closing bracket does not come is taken as ended when none
// of it has come for this long.
constexpr int pasteStallMs = 1000;

// A terminal size given in the environment (LINES, COLUMNS), or 0.
int EnvironmentSize(const char* name) noexcept {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return 0;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end != nullptr && *end == '\0' && n > 0 && n <= 10000 ? static_cast<int>(n) : 0;
}

// An environment variable that is changed for a moment and then put back
// as it was (or removed again). Values longer than the room are not
// touched at all.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) noexcept : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) {
      const std::size_t n = std::strlen(old);
      if (n >= sizeof old_) return;
      std::memcpy(old_, old, n + 1);
      hadOld_ = true;
    }
    active_ = setenv(name, value, 1) == 0;
  }
  ~EnvironmentOverride() {
    if (!active_) return;
    if (hadOld_) {
      setenv(name_, old_, 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  const char* name_;
  char old_[32] = "";
  bool hadOld_ = false;
  bool active_ = false;
};

// Creates curses' screen with its own screen images at one cell. The
// program draws through TerminalOutput from its own cell buffer, and
// curses' images are never drawn into; at the terminal's size they would
// only cost start-up time to allocate and clear (about half of what
// starting curses costs). Curses takes the size from LINES and COLUMNS
// when they are set, so they say 1x1 for the moment of the call.
SCREEN* NewCursesScreen() noexcept {
  EnvironmentOverride lines("LINES", "1");
  EnvironmentOverride columns("COLUMNS", "1");
  return newterm(nullptr, stdout, stdin);
}

// Curses' standard key codes by the names KeyTranslation uses for them,
// so that finding one costs no search through every key name.
struct NamedCode {
  const char* name;
  int code;
};
constexpr NamedCode standardKeyCodes[] = {
    {"KEY_UP", KEY_UP},       {"KEY_DOWN", KEY_DOWN},     {"KEY_LEFT", KEY_LEFT},     {"KEY_RIGHT", KEY_RIGHT},
    {"KEY_HOME", KEY_HOME},   {"KEY_END", KEY_END},       {"KEY_IC", KEY_IC},         {"KEY_DC", KEY_DC},
    {"KEY_PPAGE", KEY_PPAGE}, {"KEY_NPAGE", KEY_NPAGE},   {"KEY_BTAB", KEY_BTAB},     {"KEY_ENTER", KEY_ENTER},
    {"KEY_SLEFT", KEY_SLEFT}, {"KEY_SRIGHT", KEY_SRIGHT}, {"KEY_SR", KEY_SR},         {"KEY_SF", KEY_SF},
    {"KEY_F(1)", KEY_F(1)},   {"KEY_F(2)", KEY_F(2)},     {"KEY_F(3)", KEY_F(3)},     {"KEY_F(4)", KEY_F(4)},
    {"KEY_F(5)", KEY_F(5)},   {"KEY_F(6)", KEY_F(6)},     {"KEY_F(7)", KEY_F(7)},     {"KEY_F(8)", KEY_F(8)},
    {"KEY_F(9)", KEY_F(9)},   {"KEY_F(10)", KEY_F(10)},   {"KEY_F(11)", KEY_F(11)},   {"KEY_F(12)", KEY_F(12)},
};

// Our own key codes, for sequences whose key the terminal description does
// not name; far above the codes curses hands out.
constexpr int ownCodeBase = 0x6000;

// Keys typed while the terminal is too small are dropped: the user cannot
// see what they would act on.
constexpr const char* sizeNotice = "filedesc needs a terminal of at least 80x25";

}  // namespace

TerminalHost::~TerminalHost() { Done(); }

bool TerminalHost::Init() noexcept {
  if (active_) return true;
  failure_ = "";
  if (runningHost != nullptr) {
    failure_ = "another terminal host is running";
    return false;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    failure_ = "standard input and output must be a terminal";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &userModes_) != 0) {
    failure_ = "cannot read the terminal's modes";
    return false;
  }
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  // Until the terminal is fully taken, no signal handler runs (the faults
  // aside): a signal that comes meanwhile is delivered at the end of Init,
  // when the handlers know everything there is to give back. And what they
  // give back is set before each change it undoes: the user's modes first,
  // the screen's bytes before curses enters the alternate screen.
  const SignalsHeld held(SignalsHeld::AsynchronousSignals);
  SetTerminalRestore(STDOUT_FILENO, userModes_);
  // Ours first, so that curses installs none of its own.
  if (!InstallSignalHandlers()) {
    ClearTerminalRestore();
    failure_ = "cannot set up signal handling";
    return false;
  }
  // The terminal's description, read before curses starts: a terminal
  // that cannot be used is refused with nothing sent and no mode changed,
  // and the bytes that give the screen back are known before it is taken.
  use_extended_names(TRUE);
  int setupError = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &setupError) != OK) {
    GiveUpInit(nullptr);
    failure_ = "the terminal type (TERM) is not known";
    return false;
  }
  TERMINAL* description = cur_term;
  caps_.Fetch();
  if (caps_.cup == nullptr) {
    // A terminal that cannot place the cursor (TERM=dumb) cannot show the
    // program's screen at all.
    GiveUpInit(description);
    failure_ = "the terminal type (TERM) cannot place the cursor";
    return false;
  }
  {
    char leave[256] = "";
    char enter[256] = "";
    BuildRestoreStrings(leave, enter, static_cast<int>(sizeof leave));
    SetScreenRestore(leave, enter);
  }

  // The terminal's size should the terminal not tell it: taken before
  // curses is started with its one-cell images (NewCursesScreen).
  fallbackRows_ = EnvironmentSize("LINES");
  fallbackCols_ = EnvironmentSize("COLUMNS");
  SCREEN* sp = NewCursesScreen();
  if (sp == nullptr) {
    GiveUpInit(description);
    failure_ = "the terminal type (TERM) is not known";
    return false;
  }
  screen_ = sp;
  set_term(sp);
  if (description != cur_term) del_curterm(description);

  // Raw keys: every control key reaches the program (no flow control, no
  // signal keys, no literal-next or discard keys, CR not turned into LF).
  raw();
  noecho();
  nonl();
  WINDOW* input = newwin(1, 1, 0, 0);
  if (input == nullptr) {
    endwin();
    delscreen(sp);
    screen_ = nullptr;
    GiveUpInit(nullptr);
    failure_ = "not enough memory for the terminal";
    return false;
  }
  inputWin_ = input;
  intrflush(input, FALSE);
  keypad(input, TRUE);
  // meta() is not called: curses already reads 8-bit input on an 8-bit line,
  // and meta(TRUE) would switch xterm to sending Alt+key as one 8-bit
  // character, which in UTF-8 cannot be told from a typed accented letter.
  nodelay(input, TRUE);
  leaveok(stdscr, TRUE);
  leaveok(input, TRUE);
  scrollok(input, FALSE);
  set_escdelay(EscapeDelay());
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
  }
  def_prog_mode();
  tcgetattr(STDIN_FILENO, &programModes_);
  SetProgramModes(programModes_);

  // Colours, unless the terminal has too few or the user asked for none.
  // The pairs are only an encoding of two colours here: TerminalOutput sends
  // the colours themselves, so curses' colour set-up is not started.
  mode_ = ColorMode{false, false};
  // NO_COLOR counts when it is set and not empty, as that convention says.
  const char* noColor = std::getenv("NO_COLOR");
  if ((noColor == nullptr || *noColor == '\0') && caps_.colors >= 8 && caps_.setaf != nullptr &&
      caps_.setab != nullptr) {
    mode_.color = true;
    mode_.brightPairs = caps_.colors >= 16;
  }
  // Curses' one update: the alternate screen, keypad mode, a clear. After
  // it curses believes the screen blank and the cursor at the top left, and
  // is never asked to update again (Done puts the cursor back there first).
  // The scroll region it sets for its one-cell screen is set back to the
  // whole terminal by TerminalOutput's first full repaint.
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  wnoutrefresh(input);
  doupdate();
  output_.Setup(STDOUT_FILENO, utf8_, mode_, caps_);

  SetUpKeys();
  output_.Write(modesOn_);

  runningHost = this;
  if (!atexitRegistered) atexitRegistered = std::atexit(RestoreAtExit) == 0;
  active_ = true;
  queued_ = 0;
  codeAhead_ = -1;
  haveReady_ = false;
  repeats_ = 0;
  pasteOpen_ = false;
  pasteRepeats_ = 0;
  stopping_ = false;
  stopReads_ = 0;
  breakCheck_ = true;
  UpdateBreakSignals();
  for (Cell& c : frame_) c = Cell{' ', 0x07};
  CheckSize();
  force_ = true;
  return true;
}

void TerminalHost::Done() noexcept {
  if (!active_) return;
  active_ = false;
  SetBreakSignalsAsKey(false);
  {
    // No handler runs while the terminal is given back; the one that a
    // signal meanwhile calls for runs once it is back and the restore data
    // is cleared, and finds nothing left to restore (a break signal after a
    // stop request is only noted). The handlers go last.
    const SignalsHeld held(SignalsHeld::AsynchronousSignals);
    output_.Leave();
    output_.Write(modesOff_);
    endwin();
    delwin(static_cast<WINDOW*>(inputWin_));
    inputWin_ = nullptr;
    delscreen(static_cast<SCREEN*>(screen_));
    screen_ = nullptr;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_);
    ClearTerminalRestore();
  }
  RemoveSignalHandlers();
  if (runningHost == this) runningHost = nullptr;
}

// Undoes a start-up that cannot go on: the terminal description read
// beforehand (when given) is dropped, the handlers removed, the user's modes
// put back (curses may have changed them) and the restore data forgotten.
void TerminalHost::GiveUpInit(void* description) noexcept {
  if (description != nullptr) del_curterm(static_cast<TERMINAL*>(description));
  RemoveSignalHandlers();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_);
  ClearTerminalRestore();
}

// The modes the program sets and what puts them back, in one place: the
// signal handlers send `leave` to give the user's screen back (plain
// attributes, the cursor shown in the terminal's own style, the modes
// below put back, keypad off, main screen) and `enter` to take the
// program's again (alternate screen, keypad on, the modes). modesOn_ and
// modesOff_ are the modes beyond what the library sets itself, which Init
// and Done send. Built from the terminal description alone, before curses
// starts and enters the alternate screen, so that the handlers know every
// mode the host enters before it is entered.
//  - Bracketed paste, so that pasted text can be told from typing: the
//    description's BE and BD, or where it lacks them the xterm family's
//    mode 2004, which tmux and screen take too.
//  - xterm's metaSendsEscape (mode 1036, which no description names): with
//    xterm's default settings Alt+key sends the 8-bit meta character, which
//    in UTF-8 cannot be told from a typed accented letter. The user's
//    setting is saved first and restored at the end.
void TerminalHost::BuildRestoreStrings(char* leave, char* enter, int room) noexcept {
  modesOn_[0] = modesOff_[0] = '\0';
  const char* pasteOn = caps_.BE;
  const char* pasteOff = caps_.BD;
  if ((pasteOn == nullptr || pasteOff == nullptr) && TermIs({"xterm", "tmux", "screen"})) {
    pasteOn = "\033[?2004h";
    pasteOff = "\033[?2004l";
  }
  if (pasteOn != nullptr && pasteOff != nullptr) {
    AppendCap(modesOn_, modeRoom_, pasteOn);
    AppendCap(modesOff_, modeRoom_, pasteOff);
  }
  if (TermIs({"xterm"})) {
    AppendCap(modesOn_, modeRoom_, "\033[?1036s\033[?1036h");
    AppendCap(modesOff_, modeRoom_, "\033[?1036r");
  }

  AppendCap(leave, room, caps_.sgr0);
  AppendCap(leave, room, caps_.cnorm);
  // The terminal's own cursor style (style 0), not the description's Se,
  // which is one fixed style (a steady block for xterm). Only Ss sets a
  // style, so without it there is none to put back.
  CapSequence style;
  if (caps_.Style(style, 0)) AppendCap(leave, room, style);
  AppendCap(leave, room, modesOff_);
  AppendCap(leave, room, caps_.rmkx);
  // Without an alternate screen the program's screen would stay under the
  // shell's output: it is cleared instead.
  if (caps_.smcup == nullptr) AppendCap(leave, room, caps_.clear);
  AppendCap(leave, room, caps_.rmcup);
  AppendCap(enter, room, caps_.smcup);
  AppendCap(enter, room, caps_.smkx);
  AppendCap(enter, room, modesOn_);
}

// Teaches curses the key sequences of KeyTranslation's list that the
// terminal description does not already define, and those the list says
// replace the description's; and undoes the description's names for
// single control bytes, so that each arrives as its control key (the Linux
// console's ^Z would otherwise be a "suspend" key the system has no word
// for, and the memo's ^Z dead).
void TerminalHost::SetUpKeys() noexcept {
  ownCount_ = 0;
  for (int c = 0x01; c <= 0x7F; ++c) {
    if ((c >= 0x20 && c < 0x7F) || c == 0x1B) continue;
    const char one[2] = {static_cast<char>(c), '\0'};
    if (key_defined(one) > 0) define_key(one, 0);
  }
  const auto define = [this](const char* sequence, const char* name) {
    int code = CodeForName(name);
    if (code <= 0) {
      if (ownCount_ == ownCodeRoom_) return;
      code = ownCodeBase + ownCount_;
      ownCodes_[ownCount_++] = OwnCode{code, name};
    }
    define_key(sequence, code);
  };
  for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e) {
    if (!e->replaces && key_defined(e->sequence) != 0) continue;  // known, or a prefix of a known one
    define(e->sequence, e->name);
  }
  // The paste brackets as the description gives them, where they differ.
  const char* const pasteCaps[][2] = {{caps_.PS, "PasteBegin"}, {caps_.PE, "PasteEnd"}};
  for (const auto& cap : pasteCaps) {
    const char* seq = cap[0];
    if (seq != nullptr && seq[0] == '\033' && key_defined(seq) == 0) define(seq, cap[1]);
  }
}

// The curses key code of a key name: a standard KEY_ name, a terminfo
// extended key name, or one of our own; 0 when there is none yet.
int TerminalHost::CodeForName(const char* name) noexcept {
  for (int i = 0; i < ownCount_; ++i)
    if (std::strcmp(ownCodes_[i].name, name) == 0) return ownCodes_[i].code;
  if (std::strncmp(name, "KEY_", 4) == 0) {
    for (const NamedCode& k : standardKeyCodes)
      if (std::strcmp(k.name, name) == 0) return k.code;
    for (int c = KEY_MIN; c <= KEY_MAX; ++c) {
      const char* n = keyname(c);
      if (n != nullptr && std::strcmp(n, name) == 0) return c;
    }
    return 0;
  }
  const char* seq = TermCaps::Lookup(name);
  if (seq == nullptr) return 0;
  const int code = key_defined(seq);
  return code > 0 ? code : 0;
}

// The name KeyTranslation knows a curses key code by.
const char* TerminalHost::NameOfCode(int code) noexcept {
  for (int i = 0; i < ownCount_; ++i)
    if (ownCodes_[i].code == code) return ownCodes_[i].name;
  return keyname(code);
}

// Takes what the signal handlers left: a stop request, size changes,
// resumes. Costs no system call unless a handler has run.
void TerminalHost::TakeEvents() noexcept {
  if (!SignalEventsPending()) return;
  const SignalEvents e = TakeSignalEvents();
  if (e.breakKey) {
    stopping_ = true;
    UpdateBreakSignals();
  }
  if (e.resumed) {
    // The handler has put the terminal modes back; what the terminal
    // shows is unknown.
    reset_prog_mode();
    force_ = true;
  }
  if (e.resized || e.resumed) {
    CheckSize();
    force_ = true;
  }
}

// Takes the handlers' events and repaints when one asked for it.
void TerminalHost::ProcessEvents() noexcept {
  TakeEvents();
  if (force_) Draw();
}

// Reads the terminal's size and notes whether it is too small. Curses is
// not told: it draws nothing, and resizing its windows would mark them for
// an update at the next read.
void TerminalHost::CheckSize() noexcept {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    termRows_ = ws.ws_row;
    termCols_ = ws.ws_col;
  } else {
    // Curses' own LINES and COLS are its one-cell images (NewCursesScreen):
    // the environment's size, else the terminal description's.
    termRows_ = fallbackRows_ > 0 ? fallbackRows_ : tigetnum("lines");
    termCols_ = fallbackCols_ > 0 ? fallbackCols_ : tigetnum("cols");
    if (termRows_ <= 0) termRows_ = 24;
    if (termCols_ <= 0) termCols_ = 80;
  }
  output_.SetTerminalSize(termRows_, termCols_);
  tooSmall_ = termRows_ < rows_ || termCols_ < cols_;
}

// Brings the terminal up to date with frame_: the changed cells, or all of
// them after a resize or a stop, then the cursor, in one write.
void TerminalHost::Draw() noexcept {
  if (tooSmall_) {
    if (force_) output_.ShowNotice(sizeNotice);
    force_ = false;
    return;
  }
  if (force_) output_.Invalidate();
  force_ = false;
  TermCursor kind = TermCursorOfShape(cursorShape_);
  if (cursorCol_ < 1 || cursorCol_ > cols_ || cursorRow_ < 1 || cursorRow_ > rows_) kind = TermCursor::Hidden;
  output_.Update(frame_, cursorRow_ - 1, cursorCol_ - 1, kind);
}

void TerminalHost::Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept {
  if (!active_ || cells == nullptr) return;
  std::memcpy(frame_, cells, sizeof frame_);
  cursorCol_ = cursorCol;
  cursorRow_ = cursorRow;
  cursorShape_ = cursorShape;
  ProcessEvents();
  if (!tooSmall_) Draw();
}

// The next byte or curses key code, without waiting: the one read ahead,
// else curses'.
bool TerminalHost::TakeCode(int& c) noexcept {
  if (codeAhead_ >= 0) {
    c = codeAhead_;
    codeAhead_ = -1;
    return true;
  }
  c = wgetch(static_cast<WINDOW*>(inputWin_));
  return c != ERR;
}

// Whether input becomes readable within `ms`; a signal cuts the wait short.
// (Curses reads the terminal a byte at a time, so what it has not read is
// still there to be polled.)
bool TerminalHost::WaitForMore(int ms) noexcept {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN) != 0;
}

// The next input, from those put back or from curses, without waiting but
// for the rest of a character begun. Curses gives bytes, not characters:
// its wide-character read gives up the rest of a burst at an invalid byte.
// In a UTF-8 locale the host decodes them itself; a byte or fragment that
// is no character becomes U+FFFD, which no key has, so that it is refused
// alone and what follows it is read afresh. Elsewhere a byte above 0x7F is
// given as it is (the 8-bit meta keys).
bool TerminalHost::TakeInput(RawInput& in) noexcept {
  if (queued_ > 0) {
    in = queue_[0];
    --queued_;
    std::memmove(queue_, queue_ + 1, sizeof(RawInput) * static_cast<std::size_t>(queued_));
    return true;
  }
  int c = 0;
  if (!TakeCode(c)) return false;
  in.named = c >= KEY_MIN;
  in.value = c;
  if (in.named || c < 0x80 || !utf8_) return true;
  Utf8Decoder decoder;
  char32_t u = 0;
  Utf8Decoder::Step step = decoder.Feed(static_cast<std::uint8_t>(c), u);
  while (step == Utf8Decoder::Step::More) {
    int next = 0;
    if (!TakeCode(next) && !(WaitForMore(characterWaitMs) && TakeCode(next))) break;  // cut short
    if (next >= KEY_MIN) {
      codeAhead_ = next;
      break;
    }
    step = decoder.Feed(static_cast<std::uint8_t>(next), u);
    if (step == Utf8Decoder::Step::Retry) codeAhead_ = next;
  }
  in.value = step == Utf8Decoder::Step::Char ? static_cast<int>(u) : 0xFFFD;
  return true;
}

// Puts inputs back before those still queued.
void TerminalHost::PushFront(const RawInput* in, int n) noexcept {
  if (n <= 0) return;
  if (n + queued_ > queueRoom_) n = queueRoom_ - queued_;
  std::memmove(queue_ + n, queue_, sizeof(RawInput) * static_cast<std::size_t>(queued_));
  std::memcpy(queue_, in, sizeof(RawInput) * static_cast<std::size_t>(n));
  queued_ += n;
}

// An input as KeyTranslation takes it: a character, or a key by its name.
KeyInput TerminalHost::KeyInputOf(const RawInput& raw) noexcept {
  KeyInput in;
  in.isNamed = raw.named;
  in.ch = raw.named ? 0 : static_cast<char32_t>(raw.value);
  in.name = raw.named ? NameOfCode(raw.value) : nullptr;
  return in;
}

// Decodes the next key from the input that has arrived, without waiting.
// False when no input is waiting; otherwise what it is (a key, a refused
// key, a paste bracket or nothing).
bool TerminalHost::DecodeNext(KeyResult& result) noexcept {
  constexpr int room = 16;
  RawInput raw[room];
  if (!TakeInput(raw[0])) return false;
  int n = 1;
  // After an Escape, what arrived with it belongs to it (Alt+key, or a
  // sequence curses does not know). Curses has already waited the escape
  // delay for the next byte, so what is not here yet is another key.
  if (!raw[0].named && raw[0].value == 0x1B && TakeInput(raw[1])) {
    n = 2;
    const bool csi = !raw[1].named && raw[1].value == '[';
    const bool ss3 = !raw[1].named && raw[1].value == 'O';
    if (csi || ss3) {
      const auto inSequence = [](const RawInput& r) { return !r.named && r.value >= 0x20 && r.value <= 0x3F; };
      bool open = true;
      while (n < room && TakeInput(raw[n])) {
        open = inSequence(raw[n++]);
        if (ss3 || !open) break;
      }
      // A sequence longer than the room: its tail is dropped with it, up to
      // and with its final byte, rather than typed.
      RawInput extra;
      while (csi && n == room && open && TakeInput(extra)) open = inSequence(extra);
    }
  }
  KeyInput in[room];
  for (int i = 0; i < n; ++i) in[i] = KeyInputOf(raw[i]);
  const DecodedKey d = DecodeKey(in, n, !utf8_);
  PushFront(raw + d.used, n - d.used);
  result = d.result;
  return true;
}

// The next deliverable key that has arrived, without waiting; refused keys
// beep on the way. The start of a paste is the key kb::Paste; the rest of a
// paste that nobody reads (ReadPasted) is dropped up to its end. Keys are
// dropped while the terminal is too small.
bool TerminalHost::NextKey(KeyWord& key) noexcept {
  if (repeats_ > 0) {
    --repeats_;
    key = repeatKey_;
    return true;
  }
  if (pasteOpen_ && NowMs() - pasteInputAt_ >= pasteStallMs) pasteOpen_ = false;
  KeyResult r;
  while (DecodeNext(r)) {
    if (pasteOpen_) {
      NotePasteInput();
      if (r.action == KeyAction::PasteEnd) pasteOpen_ = false;
      continue;
    }
    if (r.action == KeyAction::PasteStart) {
      pasteOpen_ = true;
      pasteRepeats_ = 0;
      NotePasteInput();
      if (tooSmall_) continue;
      key = kb::Paste;
      return true;
    }
    if (tooSmall_) continue;
    if (r.action == KeyAction::Refuse) {
      output_.Bell();  // the bell alone: no tone is left sounding
      continue;
    }
    if (r.action != KeyAction::Deliver) continue;  // not a key
    key = r.key;
    if (r.count > 1) {
      repeatKey_ = r.key;
      repeats_ = r.count - 1;
    }
    return true;
  }
  return false;
}

void TerminalHost::NotePasteInput() noexcept { pasteInputAt_ = NowMs(); }

// The next character of the paste being read. What is no text (a control
// byte, a key's sequence, a character without a code page 437 form) is
// refused on the way with a bell, as when typed; line breaks and tabs come
// as they are. Waits for the rest of the paste as it arrives; false at its
// closing bracket, when it has stalled, and once the run is stopping (a
// break signal, the end of the input: the next ReadKey gives Ctrl-Break).
bool TerminalHost::ReadPasted(std::uint8_t& ch) noexcept {
  bool readable = false;  // the last wait found input readable
  for (;;) {
    if (pasteRepeats_ > 0) {
      --pasteRepeats_;
      ch = pasteRepeat_;
      return true;
    }
    if (!active_ || !pasteOpen_) return false;
    RawInput raw;
    if (!TakeInput(raw)) {
      // Readable, yet nothing to read: the input has ended.
      if (readable && InputHasEnded()) NoteInputEnded();
      ProcessEvents();
      if (stopping_) return false;
      const long long left = pasteInputAt_ + pasteStallMs - NowMs();
      if (left <= 0) {
        pasteOpen_ = false;
        return false;
      }
      readable = WaitForMore(static_cast<int>(left));
      continue;
    }
    readable = false;
    NotePasteInput();
    if (!raw.named && (raw.value == '\r' || raw.value == '\n' || raw.value == '\t')) {
      ch = static_cast<std::uint8_t>(raw.value);
      return true;
    }
    const KeyResult r = TranslateKey(KeyInputOf(raw), false, !utf8_);
    if (r.action == KeyAction::PasteEnd) {
      pasteOpen_ = false;
      return false;
    }
    const std::uint8_t c = static_cast<std::uint8_t>(r.key & 0xFF);
    if (r.action == KeyAction::Deliver && c >= 0x20 && c != 0x7F) {
      ch = c;
      pasteRepeat_ = c;
      pasteRepeats_ = r.count - 1;
      return true;
    }
    if (r.action != KeyAction::Ignore) output_.Bell();
  }
}

// Sleeps until input or a signal event arrives; notes the end of the input
// when the read finds it.
void TerminalHost::WaitForInput() noexcept {
  // Asleep in curses' read of the next byte, as a key wakes it: a wait in
  // poll() and then a read would cost the key a second system call. The
  // byte (or key code) is kept for TakeInput, which reads the rest of a
  // character after it. A signal interrupts the read (see SetBlockingWait
  // for one that comes just before it).
  SetBlockingWait(true);
  if (SignalEventsPending()) {
    SetBlockingWait(false);
    return;
  }
  WINDOW* w = static_cast<WINDOW*>(inputWin_);
  nodelay(w, FALSE);
  errno = 0;
  const int c = wgetch(w);
  const int error = errno;
  nodelay(w, TRUE);
  SetBlockingWait(false);
  if (c != ERR) {
    codeAhead_ = c;
    return;
  }
  if (error == EINTR) return;  // a signal: its event is taken next round
  if (InputHasEnded()) NoteInputEnded();
}

// Whether standard input, whose read gave nothing though no signal came, is
// at its end: readable with nothing to read, or gone.
bool TerminalHost::InputHasEnded() noexcept {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return false;
  if ((fd.revents & (POLLERR | POLLNVAL)) != 0) return true;
  int avail = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &avail) != 0 || avail <= 0;
}

// The input has ended: the run is asked to stop, as by a break signal. The
// terminal's hangup signal follows the end of the input by a moment; by
// then the program has usually quit its editor and switched the break check
// back on, and that signal must not end it in the middle of writing its
// files.
void TerminalHost::NoteInputEnded() noexcept {
  stopping_ = true;
  UpdateBreakSignals();
}

// Break signals become keys (stop requests) while the break check is off (an
// editor runs and is at most one command away from its next read), and for
// good once the run is stopping: the program is then winding down, and a
// second hangup (a shell passes its own on) must not cut short the save
// that the first one set off. Otherwise they end the program at once.
void TerminalHost::UpdateBreakSignals() noexcept { SetBreakSignalsAsKey(!breakCheck_ || stopping_); }

void TerminalHost::SetBreakCheck(bool on) noexcept {
  breakCheck_ = on;
  if (active_) UpdateBreakSignals();
}

KeyWord TerminalHost::ReadKey() noexcept {
  if (!active_) return 0x0000;
  KeyWord key = 0x0000;
  for (;;) {
    ProcessEvents();
    if (stopping_) {
      // Ctrl-Break on every read, at once, whatever was typed ahead, so that
      // every wait ends and the program runs to its end; a program that
      // keeps reading past that is slowed, not left spinning.
      if (++stopReads_ > 64) poll(nullptr, 0, 10);
      key = 0x0000;
      break;
    }
    if (haveReady_) {
      haveReady_ = false;
      key = ready_;
      break;
    }
    if (NextKey(key)) break;
    WaitForInput();
  }
  return key;
}

bool TerminalHost::KeyReady() noexcept {
  if (!active_) return false;
  ProcessEvents();
  if (stopping_) return false;
  if (haveReady_) return true;
  KeyWord key = 0;
  if (!NextKey(key)) return false;
  ready_ = key;
  haveReady_ = true;
  return true;
}

bool TerminalHost::StopRequested() noexcept {
  if (active_) TakeEvents();
  return stopping_;
}

// The bell, sent at once (each one reaches the terminal).
void TerminalHost::SoundOn(unsigned /*hz*/) noexcept {
  if (!active_) return;
  toneOn_ = true;
  output_.Bell();
}

void TerminalHost::DelayMs(unsigned ms) noexcept {
  if (toneOn_) return;
  timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}
