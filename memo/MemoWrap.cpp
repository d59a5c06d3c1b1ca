// Word wrap of the current line while typing and during reformat.
//
// Columns are 1-based positions in LineText (column c is LineText.Data[c-1]).
// WrapMargin is the last column a wrapped line may reach; the part of the
// line that starts at the wrap point becomes a new line after the current
// one, and the lines that follow are not touched.
#include <algorithm>

#include "memo/MemoEditor.hpp"

std::uint8_t MemoEditor::FindWrapPoint() const noexcept {
  const int length = LineText.Len;
  // A margin of 0 (a one-column window) is taken as 1, so that every
  // column read below is a real one.
  const int w = WrapColumn();
  if (length <= w) return 0;
  auto blank = [this](int c) { return LineText.Data[c - 1] == ' '; };
  // To the first blank at or after the margin, then back to the last
  // character of the word that reaches the margin (or of the text before).
  int p = w;
  while (p <= length && !blank(p)) ++p;
  if (p > length) p = length;
  while (p > 0 && blank(p)) --p;
  if (p > w) {
    // That word crosses the margin: it moves whole, unless it starts in
    // column 1, when it is cut after the margin.
    while (p > 0 && !blank(p)) --p;
    if (p == 0) {
      p = w;
    } else {
      while (p > 0 && blank(p)) --p;
    }
  }
  int q = p + 1;
  while (q <= length && blank(q)) ++q;
  return static_cast<std::uint8_t>(q <= length ? q : 0);
}

void MemoEditor::WrapLine(bool enforce) noexcept {
  CommitLine(true);
  const int c = FindWrapPoint();
  if (c == 0) return;
  int ind = (Options & moAutoIndent) ? CountIndent(LineText) : 0;
  SplitLine(CurLine, c);
  if (!CommandOk) return;
  CurLine = static_cast<std::uint16_t>(CurLine + 1);
  LoadLine(CurLine, enforce);
  // The indentation is given only when the break lies past it; the margin
  // test comes first so that a break inside the indentation does not also
  // report a full buffer.
  if (ind > 0 && c > ind + 1 && HasRoom(ind)) {
    LineInsert(1, ' ', ind);
    CharsChanged(CurLine, 1, ind);
    CommitLine(true);
  } else {
    ind = 0;
  }
  int col = CurColumn;
  col = (col >= c) ? col - (c - 1) : 1;
  col += ind;
  CurColumn = static_cast<std::uint8_t>(std::min(col, 255));
  OrigColumn = CurColumn;
  ColumnOffset = 0;
  NeedRedraw = true;
}
