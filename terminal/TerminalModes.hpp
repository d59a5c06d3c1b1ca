// The modes the program sets and what puts them back, in one place, built
// from the terminal's capabilities and its type (TERM) alone, before curses
// starts and enters the alternate screen, so that the signal handlers know
// every mode the host enters before it is entered:
//  - `leave`, what the handlers send to give the user's screen back (plain
//    attributes, the cursor shown in the terminal's own style, the modes
//    below put back, keypad off, main screen), and `enter`, what they send
//    to take the program's again (alternate screen, the line-drawing set
//    designated, keypad on, the modes);
//  - `on` and `off`, the modes beyond what the library sets itself, which
//    the host sends when it takes the terminal and when it gives it back:
//    - bracketed paste, so that pasted text can be told from typing: the
//      description's BE and BD, or where it lacks them the xterm family's
//      mode 2004, which tmux and screen take too;
//    - xterm's metaSendsEscape (mode 1036, which no description names):
//      with xterm's default settings Alt+key sends the 8-bit meta
//      character, which in UTF-8 cannot be told from a typed accented
//      letter. The user's setting is saved first and restored at the end.
// Every string is cut short where it would not fit its room.
#pragma once

#include "terminal/TermCaps.hpp"

struct TerminalModes {
  static constexpr int modeRoom = 64;
  static constexpr int restoreRoom = 256;

  // Builds all four; `term` is the terminal type (null when unknown).
  void Build(const TermCaps& caps, const char* term) noexcept;

  char on[modeRoom] = "";
  char off[modeRoom] = "";
  char leave[restoreRoom] = "";
  char enter[restoreRoom] = "";
};
