// The fewest bytes a terminal type's capabilities allow for a change of
// what an 80 x 25 screen shows: a yardstick for the program's output.
//
// Model: a picture is every cell as the terminal emulator shows it (its
// character, colours and rendition: a blank's foreground counts, as the
// golden screens check it), the cursor (0-based) and its visibility, and,
// from before the change, the rendition the terminal writes in and whether
// its line-drawing set is selected. The model builds one encoding of the
// change, and counts its bytes, from the type's own capabilities (through
// TermCaps, with the traits the program knows of tmux): a constructive
// bound, the fewest this encoder finds, not a proof that none is shorter.
//  - Each row's changed cells are written left to right. A run of equal
//    cells costs the cheapest of writing them, repeating the first (rep,
//    ending short of the last column, as the program does for libvterm), and
//    erasing them (ech, where the erase fills with the pen, bce; or blanks
//    in the terminal's own colours); blanks to the row's end may be erased
//    by el. Between changes the cursor is moved the cheapest way (cup, home,
//    hpa, vpa, cr, cr with cud1 to the next row, cuf, cuf1, cub1, cuu1) or
//    the cells in between are written again, whichever is shorter.
//  - A character costs its UTF-8 bytes, or one byte from the line-drawing
//    set for a single box line where that set serves in UTF-8 (switching
//    the set in and out costs smacs and rmacs).
//  - The rendition is changed by sgr0 and then what the look needs, or by
//    adding only what differs (bold, blink, rev, smul, setaf, setab).
//  - The cursor ends on its place: after the last change by a move, or,
//    where sc and rc keep the rendition, by a trip: the changes up to a row
//    (or the cursor's own row first), a move to the cursor, sc, the rest, rc.
//  - A whole screen (a first screen, a repaint: what the terminal shows is
//    unknown) starts with sgr0 and a clear, in the commonest blank of the
//    picture where the clear fills with the pen, or else plain.
// Insert and delete of characters and lines, and scrolling, are not used.
#pragma once

#include <cstddef>
#include <vector>

#include "PtySession.hpp"
#include "terminal/TermCaps.hpp"

// What a terminal shows, and the state it writes in.
struct ScreenShot {
  static constexpr int rows = 25;
  static constexpr int cols = 80;
  std::vector<TermCell> cells;  // rows x cols, row by row
  int row = 0, col = 0;         // the cursor, 0-based
  bool cursorVisible = true;
  TermCell pen;          // the rendition (its character unused)
  bool lineSet = false;  // the line-drawing set is selected

  const TermCell& At(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }
};

// The screen, cursor and pen of `s` now; `lineSet` as the caller follows
// the output (the emulator does not tell).
ScreenShot TakeShot(const PtySession& s, bool lineSet);

class ByteModel {
 public:
  // Takes the capabilities of terminal type `term` for a UTF-8 locale;
  // false when the type is unknown.
  bool SetUp(const char* term);

  // The fewest bytes found that bring a terminal showing `from` to `to`.
  std::size_t Change(const ScreenShot& from, const ScreenShot& to) const;
  // The fewest bytes found that show `to` on a terminal whose screen and
  // state are unknown.
  std::size_t Whole(const ScreenShot& to) const;
  // The capabilities the model takes.
  const TermCaps& Caps() const { return caps_; }

 private:
  struct State;
  std::size_t Len(const char* cap) const;
  bool Erasable(const TermCell& look) const;
  char LineLetter(char32_t u) const;
  std::size_t GlyphCost(const State& st, const TermCell& c, bool& fromSet) const;
  std::size_t PenCost(State& st, const TermCell& look) const;
  std::size_t MoveCost(const State& st, const ScreenShot& to, int row, int col) const;
  std::size_t PutCells(State& st, const ScreenShot& to, int row, int col, int n) const;
  std::size_t Row(State& st, const ScreenShot& to, const std::vector<char>& changed, int row) const;
  std::size_t Plan(State st, const ScreenShot& to, const std::vector<char>& changed) const;

  TermCaps caps_;
};
