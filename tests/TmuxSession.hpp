// The program run inside a private tmux server, for the checks that it works
// with tmux's terminal type and key sequences (TERM=tmux-256color or screen).
//
// Model: one tmux server per object, with its socket, its configuration and
// the program's exit status in one private temporary folder. The
// configuration has no status line (the pane is the whole 80x25 window)
// unless one is asked for, and keeps panes after their program ends (the
// last screen can be read). The exit status is written by a wrapping shell.
// The screen is read with capture-pane; rows are 1-based. What a user's
// terminal shows is read by running a client of the session in a
// PtySession (AttachCommand): every cell, with the colours of those that
// capture-pane leaves out. The destructor kills the server and removes the
// folder.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtySession.hpp"

struct TmuxOptions {
  std::vector<std::string> argv;  // empty: the built program filedesc
  std::string dir;                // working directory (required)
  std::string term = "tmux-256color";
  std::vector<std::pair<std::string, std::string>> env;
  int cols = 80;
  int rows = 25;
  // tmux's status line, as it has one by default: the window is then made
  // as a client of cols x rows leaves it, a row shorter (a client attached
  // with AttachCommand keeps it so).
  bool statusLine = false;
};

class TmuxSession {
 public:
  TmuxSession() = default;
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool Start(const TmuxOptions& options);
  // The command that attaches a client to the session, for a terminal (a
  // PtySession) to run: the user's view of it, status line and all.
  std::vector<std::string> AttachCommand() const;
  const std::string& Error() const { return error_; }

  // Sends tmux key names ("Escape", "C-Left", "F2", "a").
  bool SendKeys(const std::vector<std::string>& keys);
  // Sends text literally, each character as typed.
  bool SendText(std::string_view text);
  // Types a key script (tests/support/KeyScript.hpp) through tmux: the
  // characters as text, the named keys by tmux's names for them ({^Q} is
  // C-q, {Del} DC, {KP0} KP0), which tmux sends as its own terminal type
  // has them. A key tmux has no name for ({Break}, {DEL}) ends the run with
  // a message: the test is wrong. False when a tmux command failed.
  bool Type(std::string_view script);
  // Pastes `text` as tmux pastes a buffer into a program that asked for
  // bracketed paste (paste-buffer -p): between the paste brackets, each LF
  // sent as CR, as a terminal sends a pasted line break.
  bool Paste(std::string_view text);
  // The pane's text, one line per row, trailing blanks cut, the symbols of
  // the line-drawing set as the characters they show (tmux keeps them as the
  // set's letters); with `escapes` as capture-pane -e gives it: the cells'
  // SGR sequences, and the set's letters between SO and SI.
  std::string Capture(bool escapes = false);
  // The pane's cells as capture-pane -e gives them, one vector per row, each
  // as far as the row's last cell that tmux counts as written (the rest are
  // blanks whose colours capture-pane does not give); the line-drawing set's
  // symbols as the characters they show.
  std::vector<std::vector<TermCell>> CaptureCells();

  // Waits (polling, bounded) until `text` shows in the pane.
  bool WaitForText(std::string_view text, int timeoutMs = 5000);
  // Waits for the program to end; its exit status then is ExitCode().
  bool WaitExit(int timeoutMs = 5000);
  int ExitCode() const { return exitCode_; }

 private:
  bool Run(const std::vector<std::string>& args, std::string* out = nullptr);

  std::string socket_;
  std::string confDir_;
  std::string error_;
  int exitCode_ = -1;
  bool started_ = false;
};
