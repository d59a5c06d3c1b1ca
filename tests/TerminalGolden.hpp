// The golden check of the end-to-end tests: the terminal's screen, as the
// emulator holds it, made a picture in the golden form's terms
// (tests/support/GoldenForm.hpp) and compared with a golden file by the
// same report as the unit tests' (GoldenReport): each row, cursor and
// attribute row that differs, then the whole screen in golden form.
// UPDATE_GOLDEN=1 writes what the terminal showed into the file instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ExpectedScreens.hpp"

// What a golden check of the terminal judges.
struct Judging {
  // False on a terminal without colours: the characters and the cursor
  // alone, each cell's attribute taken as the golden screen's.
  bool colours = true;
  Blanks blanks = Blanks::Exact;
  // False on a terminal that cannot hide its cursor (vt100): where the
  // golden screen hides it, its place is not judged.
  bool cursorHides = true;
  // The terminal's first rows alone (0: all): the program's pane above the
  // status line of tmux, or the rows a terminal that does not tell its size
  // is taken to have.
  int rows = 0;
};
// The terminal's screen as a picture in the golden form's terms, judged
// against `expected` (null: none): each cell's attribute is the expected
// one where the terminal shows it (PcShows, or the terminal's own colours
// for kTerminalColours), else the PC attribute the cell does show, else
// kTerminalColours or kNoPcAttribute. The cursor is there while it is
// shown. `notes` gets the cells that show no PC attribute, described, and
// what was not judged.
ScreenPicture TerminalPicture(const PtySession& s, const ScreenPicture* expected, const Judging& judging,
                              std::string& notes);
// Whether the terminal shows the golden screen tests/golden/<name>.txt; a
// failure reports as PictureIsGolden does, with the notes of
// TerminalPicture.
::testing::AssertionResult ShowsGolden(const PtySession& s, std::string_view name, const Judging& judging = {});
