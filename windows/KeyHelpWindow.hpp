// The key help window: a framed stacked window over whatever is on the
// screen, which shows a KeyHelpList (keys/KeyHelp.hpp) with a header on its
// top edge, a note of the caller's (the editor's limits) and, on its bottom
// edge, how to close it. It is drawn and erased with the window system's own
// Draw and Erase, so closing it gives back every cell, the attributes and
// the cursor as they were.
//
// It spans the whole width of the screen and is centred on its height, so
// that beside it no cell of the screen under it is left showing to read as
// a leftover; it has no shadow, which would cost two changes of colour on
// every row for two cells.
//
// Layout, in the interior (window-relative rows and columns, 1-based): the
// groups in order, each a heading row and one row per line, fill one column
// or, when they do not fit the screen's height, two side by side, as short
// as whole groups allow. A group is never split between the columns unless
// it alone is taller than a column. The note is the bottom row of the first
// column, in the headings' look. In each column the words of every line start in the same column,
// one blank after the longest key names of that column. The columns are
// centred in the interior, two blanks apart.
#pragma once

#include <cstdint>
#include <string_view>

#include "keys/KeyDispatcher.hpp"
#include "keys/KeyHelp.hpp"
#include "windows/StackedWindow.hpp"

// One row of a column: the heading of a group (Line < 0) or a line of the
// list.
struct KeyHelpRow {
  int Line = -1;
  KeyHelpGroup Group = khOther;
};

inline constexpr unsigned MaxKeyHelpRows = MaxKeyHelpLines + KeyHelpGroupCount;

struct KeyHelpLayout {
  unsigned Columns = 0;           // 1 or 2 (0 for an empty list)
  unsigned Rows[2] = {0, 0};      // rows of the list in each column
  unsigned Width[2] = {0, 0};     // characters of each column (the first's with the note)
  unsigned FirstRow[2] = {0, 0};  // index into Order of each column's first row
  unsigned KeyWidth[2] = {0, 0};  // the longest key names of each column
  unsigned NoteLength = 0;        // the note's characters (0: no note)
  unsigned Margin = 1;            // blank columns left and right of the text, at least
  unsigned Gap = 2;               // blank columns between the two columns
  KeyHelpRow Order[MaxKeyHelpRows];
  unsigned OrderCount = 0;
  // The interior's size that the layout needs.
  unsigned InteriorWidth() const noexcept;
  unsigned InteriorHeight() const noexcept;
};

// Lays `list` out for an interior of at most `maxWidth` x `maxHeight`
// cells, with `note` (which may be empty) on the bottom row of the first
// column. Rows that do not fit the height are dropped, and the note on an
// interior of one row; a layout too wide is drawn cut at the interior's
// right edge (the callers' words are written to fit 80x24, which a test of
// theirs shows).
void LayOutKeyHelp(const KeyHelpList& list, unsigned maxWidth, unsigned maxHeight, KeyHelpLayout& layout,
                   std::string_view note = {}) noexcept;

// The footer on the bottom edge.
inline constexpr std::string_view KeyHelpFooter = " Press any key to close ";

class KeyHelpWindow : public StackedWindow {
 public:
  KeyHelpWindow() noexcept = default;

  // Lays out `list` with `note` (both must outlive the window), builds the
  // window across the screen, in the middle of its height, with the header
  // `title` and the footer, and hides its cursor. False, with
  // ConstructionStatus set (8: not enough memory) and nothing left
  // allocated, when a part cannot be had.
  bool Init(const KeyHelpList& list, std::string_view title, std::string_view note = {}) noexcept;

  // Paints the rows of the layout and the note.
  void DrawContents() noexcept override;

  const KeyHelpList* List = nullptr;
  std::string_view Note;
  KeyHelpLayout Layout;
};

// Shows `list` headed `title`, with `note`, until a key is pressed, then
// erases the window: the key is read with `keys`' ReadKeyCode, bypassing its
// table, and does nothing else (the rest of a paste is dropped). A stop
// request ends the wait like any key; the editor's next read then sees it.
// When the window cannot be built the screen is left as it was, with a
// beep; the result is then false.
bool ShowKeyHelp(const KeyHelpList& list, std::string_view title, std::string_view note, KeyDispatcher& keys) noexcept;
