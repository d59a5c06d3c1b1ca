// The terminal host over ncursesw. Model and coordinates: TerminalHost.hpp.
//
// Reads from curses are non-blocking (nodelay), but for the one that waits:
// when nothing has arrived, the host sleeps in curses' read of the next
// byte, which a key, the end of the input or a signal (a resize, a break, a
// resume) ends at once (TerminalInput). A key thus costs the read that
// wakes and one write of the update.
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

#include "base/ScopeGuard.hpp"
#include "screen/KeyCodes.hpp"
#include "terminal/CursorStyle.hpp"
#include "terminal/Signals.hpp"

// term.h defines macros for the long capability names; these clash with ours.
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

// The notice while the terminal is too small for the screen in use. Keys
// typed meanwhile are dropped: the user cannot see what they would act on.
void ShowSizeNotice(TerminalOutput& output, int cols, int rows) noexcept {
  char text[64];
  std::snprintf(text, sizeof text, "filedesc needs a terminal of at least %dx%d", cols, rows);
  output.ShowNotice(text);
}

}  // namespace

TerminalHost::~TerminalHost() { Done(); }

bool TerminalHost::Init() noexcept {
  if (active_) return true;
  failure_ = "";
  if (!CanTakeTerminal()) return false;

  // Until the terminal is fully taken, no signal handler runs (the faults
  // aside): a signal that comes meanwhile is delivered at the end of Init,
  // when the handlers know everything there is to give back. And what they
  // give back is set before each change it undoes: the user's modes first,
  // the screen's bytes before curses enters the alternate screen.
  // Each step that a later failure must undo arms a guard that undoes it;
  // they run in the reverse order, and are dismissed once the terminal is
  // taken.
  const SignalsHeld held(SignalsHeld::AsynchronousSignals);
  SetTerminalRestore(STDOUT_FILENO, userModes_);
  ScopeExit forgetRestore(ClearTerminalRestore);
  // Ours first, so that curses installs none of its own.
  if (!InstallSignalHandlers()) return Refuse("cannot set up signal handling");
  // Should a later step fail, the handlers go and the user's modes are put
  // back (curses may have changed them).
  ScopeExit userModesBack([this] { tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_); });
  ScopeExit handlersOff(RemoveSignalHandlers);

  // The terminal's description, read before curses starts: a terminal
  // that cannot be used is refused with nothing sent and no mode changed,
  // and the bytes that give the screen back are known before it is taken.
  use_extended_names(TRUE);
  int setupError = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &setupError) != OK) return Refuse("the terminal type (TERM) is not known");
  TERMINAL* description = cur_term;
  ScopeExit dropDescription([description] { del_curterm(description); });
  caps_.Fetch();
  // A terminal that cannot place the cursor (TERM=dumb) cannot show the
  // program's screen at all.
  if (caps_.cup == nullptr) return Refuse("the terminal type (TERM) cannot place the cursor");
  modes_.Build(caps_, std::getenv("TERM"));
  SetScreenRestore(modes_.leave, modes_.enter);

  if (!StartCurses()) return Refuse("the terminal type (TERM) is not known");
  // Curses keeps a description of its own: the first one goes.
  if (description != cur_term) del_curterm(description);
  dropDescription.Dismiss();
  ScopeExit endCurses([this] {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  });
  if (!input_.Open(utf8_, EscapeDelay())) return Refuse("not enough memory for the terminal");
  SetRawModes();
  ChooseColors();
  FirstUpdate();

  endCurses.Dismiss();
  handlersOff.Dismiss();
  userModesBack.Dismiss();
  forgetRestore.Dismiss();
  runningHost = this;
  if (!atexitRegistered) atexitRegistered = std::atexit(RestoreAtExit) == 0;
  active_ = true;
  haveReady_ = false;
  stopping_ = false;
  stopReads_ = 0;
  breakCheck_ = true;
  UpdateBreakSignals();
  for (Cell& c : frame_) c = Cell{' ', 0x07};
  CheckSize();
  force_ = true;
  return true;
}

bool TerminalHost::Refuse(const char* why) noexcept {
  failure_ = why;
  return false;
}

// Whether the terminal can be taken at all: no other host running,
// standard input and output a terminal whose modes can be read. Notes the
// user's modes and whether the locale is UTF-8.
bool TerminalHost::CanTakeTerminal() noexcept {
  if (runningHost != nullptr) return Refuse("another terminal host is running");
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)
    return Refuse("standard input and output must be a terminal");
  if (tcgetattr(STDIN_FILENO, &userModes_) != 0) return Refuse("cannot read the terminal's modes");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  return true;
}

// Starts curses over the terminal, with raw keys: every control key
// reaches the program (no flow control, no signal keys, no literal-next or
// discard keys, CR not turned into LF); its screen never places the
// cursor. False when curses cannot start.
bool TerminalHost::StartCurses() noexcept {
  // The terminal's size should the terminal not tell it: the
  // environment's, else the description's. Both are taken before curses is
  // started with its one-cell images (NewCursesScreen), which set LINES,
  // COLUMNS and the description's own lines and cols to 1 for good.
  fallbackRows_ = EnvironmentSize("LINES");
  fallbackCols_ = EnvironmentSize("COLUMNS");
  if (fallbackRows_ <= 0) fallbackRows_ = tigetnum("lines");
  if (fallbackCols_ <= 0) fallbackCols_ = tigetnum("cols");
  SCREEN* sp = NewCursesScreen();
  if (sp == nullptr) return false;
  screen_ = sp;
  set_term(sp);
  raw();
  noecho();
  nonl();
  leaveok(stdscr, TRUE);
  return true;
}

// The program's terminal modes beyond curses' raw mode, kept for the
// handlers to take again after a stop.
void TerminalHost::SetRawModes() noexcept {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
  }
  def_prog_mode();
  tcgetattr(STDIN_FILENO, &programModes_);
  SetProgramModes(programModes_);
}

// Colours, unless the terminal has too few or the user asked for none.
// The pairs are only an encoding of two colours here: TerminalOutput sends
// the colours themselves, so curses' colour set-up is not started.
void TerminalHost::ChooseColors() noexcept {
  mode_ = ColorMode{false, false};
  // NO_COLOR counts when it is set and not empty, as that convention says.
  const char* noColor = std::getenv("NO_COLOR");
  if ((noColor == nullptr || *noColor == '\0') && caps_.colors >= 8 && caps_.setaf != nullptr &&
      caps_.setab != nullptr) {
    mode_.color = true;
    mode_.brightPairs = caps_.colors >= 16;
  }
}

// Curses' one update: the alternate screen and keypad mode. Its clear of
// the screen is called off (the windows' request for it, which
// wnoutrefresh hands to newscr): TerminalOutput's first full repaint clears
// the screen right after, in the colours of the program's screen. After it
// curses believes the screen blank and the cursor at the top left, and is
// never asked to update again (Done puts the cursor back there first). The
// scroll region it sets for its one-cell screen is set back to the whole
// terminal by that first repaint. Then the output and the keys are set up,
// and the modes beyond curses' own are entered.
void TerminalHost::FirstUpdate() noexcept {
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  input_.MarkForUpdate();
  clearok(newscr, FALSE);
  doupdate();
  output_.Setup(STDOUT_FILENO, utf8_, mode_, caps_);
  input_.SetUpKeys(caps_);
  output_.Write(modes_.on);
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
    output_.Write(modes_.off);
    endwin();
    input_.Close();
    delscreen(screen_);
    screen_ = nullptr;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_);
    ClearTerminalRestore();
  }
  RemoveSignalHandlers();
  if (runningHost == this) runningHost = nullptr;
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

// Reads the terminal's size and gives it to the output. Curses is
// not told: it draws nothing, and resizing its windows would mark them for
// an update at the next read.
void TerminalHost::CheckSize() noexcept {
  winsize ws{};
  int termRows = 0, termCols = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    termRows = ws.ws_row;
    termCols = ws.ws_col;
  } else {
    // Curses' own LINES and COLS are its one-cell images (NewCursesScreen):
    // the size noted before it started; 24x80 when nothing gave one.
    termRows = fallbackRows_ > 0 ? fallbackRows_ : 24;
    termCols = fallbackCols_ > 0 ? fallbackCols_ : 80;
  }
  output_.SetTerminalSize(termRows, termCols);
}

void TerminalHost::UseSize(std::uint16_t /*width*/, std::uint16_t height) noexcept {
  const int rows = height < maxRows_ ? height : maxRows_;
  if (rows == rows_) return;
  rows_ = rows;
  output_.SetScreenRows(rows_);
  force_ = true;
}

// The first wait of a run, before anything is touched: while the terminal
// is too small, the notice says what it has, what it needs and how to
// leave. A break signal or the end of the input is the user leaving, as
// Escape is (and Ctrl-C, with which a user leaves a waiting program), so
// break signals come in as keys meanwhile; any other key is dropped, up to
// the moment the terminal fits.
bool TerminalHost::AwaitSize(std::uint16_t width, std::uint16_t height) noexcept {
  if (!active_) return false;
  const bool check = breakCheck_;
  SetBreakCheck(false);
  bool shown = false;
  bool fits = false;
  for (;;) {
    TakeEvents();
    if (stopping_) break;
    const int termRows = output_.TerminalRows(), termCols = output_.TerminalCols();
    fits = termCols >= width && termRows >= height;
    if (fits) break;
    if (!shown || force_) {
      char text[192];
      std::snprintf(text, sizeof text,
                    "filedesc needs at least %ux%u; this terminal is %dx%d. Make it larger, or press Esc to leave "
                    "without changing anything.",
                    static_cast<unsigned>(width), static_cast<unsigned>(height), termCols, termRows);
      output_.ShowNotice(text);
      shown = true;
      force_ = false;
    }
    KeyWord key = 0;
    bool leave = false;
    while (!leave && input_.NextKey(key, false) != TerminalInput::Got::Nothing)
      leave = key == kb::Esc || key == kb::Ctrl('C');
    if (leave) break;
    if (input_.WaitForInput()) NoteInputEnded();
  }
  SetBreakCheck(check);
  if (shown) {
    // What the notice left on the terminal is painted over, and the keys
    // typed while it showed (before the resize that ended it) are dropped,
    // as they are while a running screen does not fit.
    force_ = true;
    KeyWord key = 0;
    if (fits)
      while (input_.NextKey(key, true) != TerminalInput::Got::Nothing) {
      }
  }
  return fits;
}

// Brings the terminal up to date with frame_: the changed cells, or all of
// them after a resize or a stop, then the cursor, in one write.
void TerminalHost::Draw() noexcept {
  if (TooSmall()) {
    if (force_) ShowSizeNotice(output_, cols_, rows_);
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
  std::memcpy(frame_, cells, sizeof(Cell) * static_cast<std::size_t>(cols_ * rows_));
  cursorCol_ = cursorCol;
  cursorRow_ = cursorRow;
  cursorShape_ = cursorShape;
  // One draw: the changes, or everything when an event asked for a repaint
  // (while the terminal is too small, only then, as the notice).
  TakeEvents();
  Draw();
}

// The next deliverable key that has arrived, without waiting; refused keys
// beep on the way (the bell alone: no tone is left sounding). Keys are
// dropped while the terminal is too small.
bool TerminalHost::NextKey(KeyWord& key) noexcept {
  for (;;) {
    switch (input_.NextKey(key, TooSmall())) {
      case TerminalInput::Got::Key:
        return true;
      case TerminalInput::Got::Refused:
        output_.Bell();
        break;
      case TerminalInput::Got::Nothing:
        return false;
    }
  }
}

// The next character of the paste being read; refused inputs beep on the
// way. Waits for the rest of the paste as it arrives; false at its closing
// bracket, when it has stalled, and once the run is stopping (a break
// signal, the end of the input: the next ReadKey gives Ctrl-Break).
bool TerminalHost::ReadPasted(std::uint8_t& ch) noexcept {
  bool readable = false;  // the last wait found input readable
  for (;;) {
    if (input_.TakePasteRepeat(ch)) return true;
    if (!active_) return false;
    const TerminalInput::Pasted got = input_.NextPasted(ch);
    if (got == TerminalInput::Pasted::Char) return true;
    if (got == TerminalInput::Pasted::Ended) return false;
    if (got == TerminalInput::Pasted::Refused) output_.Bell();
    if (got != TerminalInput::Pasted::Nothing) {
      readable = false;
      continue;
    }
    // Readable, yet nothing to read: the input has ended.
    if (readable && input_.InputHasEnded()) NoteInputEnded();
    ProcessEvents();
    if (stopping_) return false;
    const long long left = input_.PasteTimeLeft();
    if (left <= 0) {
      input_.EndPaste();
      return false;
    }
    readable = input_.WaitForMore(static_cast<int>(left));
  }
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
    if (input_.WaitForInput()) NoteInputEnded();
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
