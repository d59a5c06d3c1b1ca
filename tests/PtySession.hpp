// A program run in a pseudo-terminal whose output is read through a real
// terminal emulator (libvterm), for the end-to-end tests and the benchmarks.
//
// Model: one child process (started with forkpty in a fresh session, so the
// pty is its controlling terminal) writes to the pty; every byte it writes is
// counted and fed to a libvterm screen of the same size, which answers the
// program's queries back through the pty as a terminal would. Nothing runs in
// the background: the emulator only advances inside the Wait* calls (and
// Pump), which poll the pty with bounded time-outs.
//
// Coordinates: rows and columns are 1-based, row 1 at the top, as the
// program's own screen coordinates are. Colours are reported as the terminal
// holds them: the default colour, a palette index (0-7 normal ANSI colours,
// 8-15 bright, 16-255 the extended palette) or an RGB triple.
//
// Typical use:
//   PtySession s;
//   ASSERT_TRUE(s.Start({.dir = tmp.Path()})) << s.Error();
//   ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
//   s.Type("{Esc}");
//   ASSERT_TRUE(s.WaitExit());
//   EXPECT_EQ(s.ExitCode(), 0);
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/TempDir.hpp"

struct VTerm;
struct VTermScreen;

// A colour as the terminal emulator stores it.
struct TermColor {
  enum Kind : std::uint8_t { Default, Indexed, Rgb };
  Kind kind = Default;
  std::uint8_t index = 0;            // palette index when kind == Indexed
  std::uint8_t r = 0, g = 0, b = 0;  // when kind == Rgb

  bool IsIndex(int i) const { return kind == Indexed && index == i; }
  friend bool operator==(const TermColor&, const TermColor&) = default;
};

// One cell as the terminal shows it.
struct TermCell {
  char32_t ch = U' ';  // an erased cell reads as a blank
  TermColor fg, bg;
  bool bold = false, underline = false, italic = false, blink = false, reverse = false;
};

// Keys as a user's terminal sends them: the emulator encodes them for the
// modes the program has set (cursor-key and keypad modes), as xterm would.
// clang-format off
enum class TermKey {
  Enter, Tab, Backspace, Escape,
  Up, Down, Left, Right,
  Insert, Delete, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on
// Modifier bits for SendKey and SendChar.
enum TermMod : int { ModNone = 0, ModShift = 1, ModAlt = 2, ModCtrl = 4 };

// How to start the program.
struct PtyOptions {
  // The command and its arguments; empty means the built program filedesc.
  std::vector<std::string> argv;
  // Working directory of the program (required: a fresh temporary folder).
  std::string dir;
  int cols = 80;
  int rows = 25;
  // Whether the pty tells its size (TIOCGWINSZ). When false its size is
  // 0x0, as on a serial line, and the emulator still has cols x rows.
  bool reportSize = true;
  // The environment is built from scratch: PATH, HOME (= dir), TERM, LANG
  // (a UTF-8 locale) and the variables below, nothing inherited. NO_COLOR is
  // therefore unset unless a test puts it here.
  std::string term = "xterm-256color";
  std::vector<std::pair<std::string, std::string>> env;
  // Text fed to the emulator before the program starts, standing for the
  // user's shell screen; after the program has left the alternate screen it
  // must be visible again.
  std::string preload;
  // The file size limit (RLIMIT_FSIZE, bytes) the program runs under, or -1
  // for none set.
  long fileSizeLimit = -1;
  // The user the program runs as (set by a test run as root), or -1 for the
  // test's own; the group is set to the same number.
  int uid = -1;
  // The line speed the pty reports (a termios speed such as B9600), or 0 for
  // the pty's own; the bytes go through as fast as ever.
  speed_t baud = 0;
};

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;

  PtySession();
  ~PtySession();  // kills a program still running and frees the emulator
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts the program in a new pty; false (with Error()) when it could not.
  bool Start(const PtyOptions& options);
  const std::string& Error() const { return error_; }
  pid_t Pid() const { return pid_; }

  // Writes bytes to the program as typed keys (e.g. "\x1b[1;5D" Ctrl-Left).
  void Send(std::string_view bytes);
  // Sends a key, or a character with modifiers (Alt+x), encoded by the
  // emulator as a terminal would encode it.
  void SendKey(TermKey key, int mods = ModNone);
  void SendChar(char32_t ch, int mods = ModNone);
  // Types a key script (tests/support/KeyScript.hpp) as the user's terminal
  // sends its keys: characters as their bytes, Ctrl and a letter as its
  // control byte, {DEL} as 0x7F, and the other named keys encoded by the
  // emulator for the modes the program has set (the cursor keys in
  // application or normal form, {BS} as DEL, {CtrlLeft} as ESC [ 1 ; 5 D,
  // {Del} as ESC [ 3 ~, {Alt-X} as ESC x). Without `pauseMs` the keys go in
  // a burst, each run of characters in one write; with it, the output is
  // read for that long after every key, as when a user types. A key no
  // terminal sends ({Break}, the keypad here) ends the run with a message:
  // the test is wrong.
  void Type(std::string_view script, int pauseMs = 0);

  // Feeds the emulator with whatever output arrives within `ms`.
  void Pump(int ms);
  // Waits until `text` (UTF-8) appears anywhere on the screen.
  bool WaitForText(std::string_view text, int timeoutMs = 5000);
  // Waits until `pred` holds, re-checking after every chunk of output.
  bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
  // Waits until the program has written nothing for `quietMs`.
  bool WaitSettled(int quietMs = 150, int timeoutMs = 5000);
  // Waits for the program to end (its output is read to the end first).
  bool WaitExit(int timeoutMs = 5000);

  bool Exited() const { return exited_; }
  // When the program was started (just after the fork).
  Clock::time_point StartTime() const { return startTime_; }
  // Whether the program is stopped (job control), from /proc.
  bool Stopped() const;
  // Whether a stop signal sent to the program is still on its way, from
  // /proc: SIGTSTP or SIGSTOP pending, or SIGTSTP held back or being
  // handled (its handler masks it). False once the program has stopped or
  // ended, and for a stop the kernel dropped (one that came with no
  // handler, which the kernel discards for a program no shell watches). A
  // snapshot: the kernel's own step from the pending set into the handler
  // is not seen, so false alone proves nothing.
  bool StopUnderway() const;
  // Exit status of a normal end, -1 otherwise (still running, or a signal).
  int ExitCode() const;
  // The signal that ended the program, 0 if none.
  int TermSignal() const;

  // The screen as the terminal shows it.
  TermCell Cell(int row, int col) const;
  std::string Row(int row) const;  // UTF-8, the full width
  std::string ScreenText() const;  // rows joined by '\n', trailing blanks cut
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int CursorRow() const;
  int CursorCol() const;
  // The rendition the next character would be written in (its character a
  // blank).
  TermCell Pen() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  // Whether the terminal's modes (termios) are those it had before the
  // program started; false once Hangup has closed it.
  bool ModesAsBefore() const;
  // Whether the cursor-key and keypad modes the program may have set are
  // back to normal (judged from the bytes it sent, xterm's sequences).
  bool KeypadModesLeft() const;
  int Bells() const { return bells_; }

  // Output accounting: all bytes the program wrote, and those since Mark().
  std::size_t BytesTotal() const { return total_; }
  std::size_t BytesSinceMark() const { return total_ - markTotal_; }
  void Mark();
  Clock::time_point MarkTime() const { return markTime_; }
  // Time of the first output byte after Mark(), or MarkTime() when none yet.
  Clock::time_point FirstOutputAfterMark() const { return firstAfterMark_; }
  bool OutputSinceMark() const { return total_ > markTotal_; }
  Clock::time_point LastOutputTime() const { return lastOutput_; }
  // Watches for character `ch` to appear in a cell that did not show it
  // (the echo of a typed character): the arrival time of the output that
  // first put it there.
  void WatchFor(char32_t ch);
  bool WatchSeen() const { return watchSeen_; }
  Clock::time_point WatchTime() const { return watchTime_; }
  const std::string& RawOutput() const { return raw_; }

  // Writes `bytes` to the terminal as another program would (wall, a
  // background job): they reach the screen, not the program.
  bool WriteToTerminal(std::string_view bytes);
  // Changes the terminal's size (the kernel sends the program SIGWINCH).
  void Resize(int cols, int rows);
  // Sends a signal to the program.
  void Signal(int sig);
  // Closes the terminal side, as when the user's terminal window goes away.
  // The screen can no longer be read after this; the exit status can.
  void Hangup();

  // Callbacks from the emulator (public for the C callback table only).
  void OnTermProp(int prop, bool value);
  void OnBell() { ++bells_; }
  void OnDamage(int startRow, int endRow, int startCol, int endCol);

 private:
  bool ReadAvailable(int timeoutMs);  // false when the pty is closed
  void Feed(const char* data, std::size_t n);
  void SendEmulatorOutput();
  void ReapChild(bool block, int timeoutMs);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool eof_ = false;
  int status_ = 0;
  int rows_ = 25, cols_ = 80;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int bells_ = 0;
  termios initialModes_{};
  Clock::time_point startTime_{};
  std::size_t total_ = 0, markTotal_ = 0;
  Clock::time_point markTime_{}, firstAfterMark_{}, lastOutput_{};
  std::string raw_;
  std::string error_;
  char32_t watchChar_ = 0;
  bool watching_ = false, watchSeen_ = false;
  Clock::time_point watchTime_{};
  std::vector<char32_t> watchBefore_;  // every cell's character when the watch began
};

// Appends the UTF-8 form of code point `c` to `out`.
void AppendUtf8(std::string& out, char32_t c);

// Whole-file helpers for the checks on what the program wrote.
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, std::string_view bytes);

// The built program (set by the build, or by UseFiledescBinary: another
// build to drive, for the benchmarks).
const char* FiledescBinary();
void UseFiledescBinary(const std::string& path);
