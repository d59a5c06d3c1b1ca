// How the user's terminal must show filedesc's attributes and screens (the
// golden screens of tests/golden/, compared by TerminalGolden.hpp), and the
// start of a run in a pty or in tmux.
//
// Rows and columns are 1-based screen positions. Attributes are the
// program's PC text attributes (high nibble background, low nibble
// foreground); Shows tells whether a terminal cell shows one, under the
// mapping a terminal user expects: PC 1 blue as ANSI 4, 3 cyan as ANSI 6,
// 4 red as ANSI 1, 6 brown as ANSI 3, foregrounds 8-15 as the bright colours
// 8-15 (or the normal colour in bold), background 0 as ANSI black, and
// neither reverse nor blink; AttrShown is the mapping the other way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PtySession.hpp"
#include "TmuxSession.hpp"
#include "tests/support/GoldenForm.hpp"

// The rows of screen 1 waiting in the empty field (tests/golden/screen1.txt)
// as UTF-8 text, each exactly 80 columns.
std::vector<std::string> ScreenOneRows();

// How the colours of a blank cell are judged: all of them, as the emulator
// fed the program's own bytes keeps them; or by its background alone, as
// through tmux, which keeps only the background of a cell its erase filled
// (the foreground is the terminal's own, which a blank does not show).
enum class Blanks { Exact, ByBackground };

// True when the terminal shows `cell` in `attr`: a PC attribute, or
// kTerminalColours (its own colours, none set).
bool Shows(const TermCell& cell, CellAttr attr, Blanks blanks = Blanks::Exact);
// The attribute `cell` shows: a PC attribute (blink in bit 7), the
// terminal's own colours, or kNoPcAttribute. A blank judged by its
// background takes the foreground of `expected`, which it does not show.
CellAttr AttrShown(const TermCell& cell, CellAttr expected, Blanks blanks = Blanks::Exact);
// A readable description of how a cell is shown, for failure messages.
std::string DescribeCell(const TermCell& cell);

// Empty when the screen's rows equal `rows`; otherwise the first difference.
std::string CheckRows(const PtySession& s, const std::vector<std::string>& rows);

// Starts filedesc in `dir` (80x25, xterm-256color, plus `extra`) and waits
// until its banner is on the screen and the output has settled.
bool StartFiledesc(PtySession& s, const TempDir& dir, const PtyOptions& extra = {});
// Starts filedesc in `dir` and gives up the field with Escape, so that the
// memo is editing on screen 2, its output settled.
bool StartInTheMemo(PtySession& s, const TempDir& dir, const PtyOptions& extra = {});
// Starts filedesc in `dir` inside tmux under terminal type `term` and waits
// for the field.
bool StartFiledescInTmux(TmuxSession& t, const TempDir& dir, const char* term = "tmux-256color");

// The two files the program writes.
inline constexpr const char* kShortFile = "Short_D.txt";
inline constexpr const char* kLongFile = "Long_D.TXT";
