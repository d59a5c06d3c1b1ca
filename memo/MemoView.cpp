// The view of the memo editor: which lines are shown, how a line is drawn,
// how the view follows the cursor, what is redrawn after a command, where the
// hardware cursor goes, the scroll bars and the mouse.
//
// Screen coordinates are absolute and 1-based: line n is drawn on row
// Y1 + n - TopLine, text column c on screen column X1 + c - 1 - ColumnOffset.
// Rows below the last line of the text are blank in the text colour.
// Output economy: after an ordinary edit only the current row is written;
// a vertical scroll of at most one window height moves the screen rectangle
// and draws only the rows it uncovers.
#include <algorithm>
#include <cstring>

#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"

void MemoEditor::DrawLine(const PString& text, std::uint16_t n) noexcept {
  if (n < TopLine || static_cast<std::uint32_t>(n) > LastShownLine()) return;
  const int row = static_cast<int>(Y1) + n - TopLine;
  std::string_view s = text.View();
  s.remove_prefix(std::min<std::size_t>(ColumnOffset, s.size()));
  // Padded with blanks, then cut, to exactly ViewWidth characters.
  char cells[255];
  const std::size_t width = ViewWidth;
  const std::size_t n1 = std::min(s.size(), width);
  if (n1 > 0) std::memcpy(cells, s.data(), n1);
  std::memset(cells + n1, ' ', width - n1);
  const std::string_view out(cells, width);
  const bool shown = MouseHideSaving();
  if ((Options & moShowControl) != 0)
    WriteCtrlAt(out, row, X1, ChooseAttr(TextColors), ChooseAttr(ControlColors));
  else
    WriteAt(out, row, X1, ChooseAttr(TextColors));
  MouseRestore(shown);
}

// Draws every row of the window, the current line from LineText when
// `fromLineText`, and primes the line-position cache at TopLine first so the
// rows are found by one forward scan.
static void DrawRows(MemoEditor& m, bool fromLineText) noexcept {
  m.TopOffset = m.LineOffset(m.TopLine);
  const std::uint32_t last = m.LastShownLine();
  for (std::uint32_t n = m.TopLine; n <= last && n <= 0xFFFF; ++n) {
    const auto line = static_cast<std::uint16_t>(n);
    if (fromLineText && line == m.CurLine)
      m.DrawLine(m.LineText, line);
    else
      m.DrawLine(m.GetLine(line), line);
  }
}

void MemoEditor::DrawAll() noexcept {
  if ((Options & moQuiet) != 0) return;
  DrawRows(*this, true);
  UpdateBars();
  NeedRedraw = false;
}

void MemoEditor::DrawCurrent() noexcept {
  if ((Options & moQuiet) != 0) return;
  DrawLine(LineText, CurLine);
}

void MemoEditor::DrawContents() noexcept {
  FixView();
  // Outside the command loop the line was committed: the stored one is drawn.
  DrawRows(*this, (Options & moProcessing) != 0);
  BarLineCount = -1;
  UpdateBars();
  InteractiveWindow::DrawContents();
}

void MemoEditor::UpdateBars() noexcept {
  if (LineCount != BarLineCount) {
    SetScrollRanges(0, RightMargin + 1 - ViewWidth, 1, LineCount);
    BarLineCount = LineCount;
  }
  SetScrollPositions(ColumnOffset, CurLine);
  ShownLine = CurLine;
  ShownColumn = CurColumn;
}

void MemoEditor::ScrollBy(int d) noexcept {
  // The view never starts before line 1 or after the last line; the move is
  // cut to that, so the rectangle is scrolled by what the view really moved.
  const int target = std::clamp(static_cast<int>(TopLine) + d, 1, std::max<int>(1, LineCount));
  d = target - TopLine;
  if (d == 0) return;
  const std::uint8_t savedAttr = CurrentTextAttr;
  CurrentTextAttr = ChooseAttr(TextColors);
  TopLine = static_cast<std::uint16_t>(target);
  // The line cache stays where it was, at the cursor's line (or the line
  // the last operation worked on), which the next operation is about: a
  // cache moved to the top line would be walked back down a window's
  // height at once.
  const std::uint16_t cacheLine = CacheLine, cacheOffset = CacheOffset;
  TopOffset = LineOffset(TopLine);
  SetCache(cacheLine, cacheOffset);
  FixColumn();
  if ((Options & moQuiet) == 0) {
    const int rows = static_cast<int>(Y2 - Y1) + 1;
    if (NeedRedraw || std::abs(d) > rows) {
      DrawAll();
    } else {
      const bool shown = MouseHideSaving();
      std::uint32_t first, last;
      if (d < 0) {
        ScrollDown(X1, Y1, X2, Y2, -d);
        first = TopLine;
        last = TopLine - d - 1;
      } else {
        ScrollUp(X1, Y1, X2, Y2, d);
        last = LastShownLine();
        first = last - d + 1;
      }
      MouseRestore(shown);
      for (std::uint32_t n = first; n <= last && n <= 0xFFFF; ++n)
        DrawLine(GetLine(static_cast<std::uint16_t>(n)), static_cast<std::uint16_t>(n));
    }
  }
  CurrentTextAttr = savedAttr;
}

void MemoEditor::SetTopLine(std::uint16_t n, bool redraw) noexcept {
  n = static_cast<std::uint16_t>(std::clamp<std::int32_t>(n, 1, std::max<std::int32_t>(1, LineCount)));
  CommitLine(redraw);
  TopOffset = LineOffset(n);
  TopLine = n;
  if (redraw) DrawAll();
}

void MemoEditor::GotoLine(std::uint16_t n, bool flag) noexcept {
  n = static_cast<std::uint16_t>(std::clamp<std::int32_t>(n, 1, std::max<std::int32_t>(1, LineCount)));
  CommitLine(flag);
  LoadLine(n, flag);
  // LoadLine works on the line it was given (CurLine may differ from n only
  // if n was out of range, which the clamp excludes).
  if (CurLine < TopLine)
    ScrollBy(CurLine - TopLine);
  else if (CurLine > LastShownLine())
    ScrollBy(static_cast<int>(CurLine - LastShownLine()));
}

void MemoEditor::FixColumn() noexcept {
  ViewWidth = static_cast<std::uint8_t>(X2 - X1 + 1);
  // A column that ran over 255 to 0 stands for 255; either way the cursor
  // never stands more than one column past RightMargin, so the clamp comes
  // after that translation.
  if (CurColumn == 0) CurColumn = 255;
  if (CurColumn > RightMargin + 1) CurColumn = static_cast<std::uint8_t>(RightMargin + 1);
  // Horizontal scrolling moves only as far as needed and redraws everything.
  if (CurColumn > ColumnOffset + ViewWidth) {
    ColumnOffset = static_cast<std::uint8_t>(CurColumn - ViewWidth);
    NeedRedraw = true;
  } else if (CurColumn <= ColumnOffset) {
    ColumnOffset = static_cast<std::uint8_t>(CurColumn - 1);
    NeedRedraw = true;
  }
}

void MemoEditor::FixView() noexcept {
  FixColumn();
  if (CurLine > LastShownLine()) {
    SetTopLine(static_cast<std::uint16_t>(CurLine - (Y2 - Y1)), false);
    NeedRedraw = true;
  } else if (CurLine < TopLine) {
    SetTopLine(CurLine, false);
    NeedRedraw = true;
  }
}

void MemoEditor::AfterCommand() noexcept {
  FixView();
  TrimLine();
  if (TextChanged || !(LineText == OrigText))
    Options |= moModified;
  else
    Options &= ~moModified;
  if (NeedRedraw) {
    DrawAll();
    ShownLine = CurLine;
    ShownColumn = CurColumn;
  } else {
    DrawCurrent();
    if (ShownLine != CurLine || ShownColumn != CurColumn || LineCount != BarLineCount) UpdateBars();
  }
  CursorTo(static_cast<int>(X1) + CurColumn - 1 - ColumnOffset, static_cast<int>(Y1) + CurLine - TopLine);
  // The status line counts the uncommitted edit of the current line.
  const std::uint16_t saved = TextLength;
  TextLength = static_cast<std::uint16_t>(TextLength + LineText.Len - OrigText.Len);
  UpdateStatus();
  TextLength = saved;
}

// --- the view-moving commands ---

// A page is the window's height less one line, and at least one line, so
// that a window of one row pages too.
void MemoEditor::PageUp() noexcept {
  const int h = std::max(1, static_cast<int>(Y2 - Y1));
  if (TopLine <= 1) {
    GotoLine(1, true);
  } else if (CurLine < h) {
    SetTopLine(1, true);
    GotoLine(1, true);
  } else {
    const int d = CurLine - TopLine;
    SetTopLine(static_cast<std::uint16_t>(std::max(1, TopLine - h)), true);
    GotoLine(static_cast<std::uint16_t>(std::max(1, TopLine + d)), true);
  }
}

void MemoEditor::PageDown() noexcept {
  const int h = std::max(1, static_cast<int>(Y2 - Y1));
  const int rows = static_cast<int>(Y2 - Y1) + 1;
  if (LineCount <= rows && (Options & moReadOnly) != 0) return;
  if (TopLine >= LineCount) return;
  if (LineCount <= rows) {
    SetTopLine(static_cast<std::uint16_t>(LineCount), true);
    GotoLine(static_cast<std::uint16_t>(LineCount), true);
  } else {
    const int d = CurLine - TopLine;
    SetTopLine(static_cast<std::uint16_t>(std::min<std::int32_t>(TopLine + h, LineCount)), true);
    GotoLine(static_cast<std::uint16_t>(std::clamp<std::int32_t>(TopLine + d, 1, LineCount)), true);
  }
}

void MemoEditor::ScrollUpLine() noexcept {
  if (TopLine <= 1) return;
  CommitLine(true);
  ScrollBy(-1);
  if (CurLine > LastShownLine()) GotoLine(static_cast<std::uint16_t>(LastShownLine()), true);
}

void MemoEditor::ScrollDownLine() noexcept {
  if (TopLine >= LineCount) return;
  CommitLine(true);
  ScrollBy(1);
  if (CurLine < TopLine) GotoLine(TopLine, true);
}

void MemoEditor::TextStart() noexcept {
  SetTopLine(1, true);
  GotoLine(1, true);
  CurColumn = 1;
  OrigColumn = 1;
}

void MemoEditor::TextEnd() noexcept {
  const int h = static_cast<int>(Y2 - Y1);
  if (CurLine < LineCount - h) SetTopLine(static_cast<std::uint16_t>(LineCount - h), true);
  GotoLine(static_cast<std::uint16_t>(LineCount), true);
  CurColumn = static_cast<std::uint8_t>(std::min(LineText.Len + 1, 255));
  OrigColumn = CurColumn;
}

// --- the mouse ---

// After a horizontal scroll by the mouse the cursor is moved into the view.
static void KeepCursorVisible(MemoEditor& m) noexcept {
  m.NeedRedraw = true;
  if (m.CurColumn > m.ColumnOffset + m.ViewWidth)
    m.CurColumn = static_cast<std::uint8_t>(m.ColumnOffset + m.ViewWidth);
  else if (m.CurColumn <= m.ColumnOffset)
    m.CurColumn = static_cast<std::uint8_t>(m.ColumnOffset + 1);
}

// The absolute screen position of the last click, as MouseHitAtClick takes it.
static void ClickPosition(int& col, int& row) noexcept {
  const MouseRect w = GetMouseWindow();
  col = w.X1 + ClickColumn - 1;
  row = w.Y1 + ClickRow - 1;
}

bool MemoEditor::HandleMouse(CommandCode command) noexcept {
  std::uint8_t area = maOutside, kind = 0;
  const std::int32_t value = static_cast<std::int32_t>(MouseHitAtClick(area, kind));
  bool tracking = false;
  if (IsDragElsewhere(tracking, command, area, kind)) return false;
  int col = 0, row = 0;
  ClickPosition(col, row);
  switch (kind) {
    case 0: {
      if (area != maInterior) return (WinOptions & OptClickOutsideEnds) != 0;
      // A click in the text; one below the last line does nothing.
      const std::int32_t line = static_cast<std::int32_t>(TopLine) + row - static_cast<std::int32_t>(Y1);
      const int column = col - static_cast<int>(X1) + 1 + ColumnOffset;
      if (line >= 1 && line <= LineCount && column >= 1 && column <= 255) {
        CurColumn = static_cast<std::uint8_t>(column);
        GotoLine(static_cast<std::uint16_t>(line), true);
      }
      return false;
    }
    case 1:
      if ((Options & moPageArrows) != 0)
        PageUp();
      else if (TopLine == 1 && CurLine > 1)
        GotoLine(static_cast<std::uint16_t>(CurLine - 1), true);
      else
        ScrollUpLine();
      return false;
    case 2:
      if ((Options & moPageArrows) != 0)
        PageDown();
      else
        ScrollDownLine();
      return false;
    case 3:
      if (ColumnOffset > 0) {
        --ColumnOffset;
        KeepCursorVisible(*this);
      }
      return false;
    case 4:
      if (ColumnOffset < RightMargin + 1 - ViewWidth) {
        ++ColumnOffset;
        KeepCursorVisible(*this);
      }
      return false;
    case HotSpotScrollBar:
      if (area == 6 || area == 7) {
        const std::int32_t n = SliderValueAt(area, static_cast<std::uint8_t>(row), value, 1);
        if (n <= 1)
          TextStart();
        else if (n >= LineCount)
          TextEnd();
        else
          GotoLine(static_cast<std::uint16_t>(n), true);
      } else {
        // Kept within the horizontal scroll range, so the cursor column that
        // follows it stays within 1..255.
        const std::int32_t most = std::max(0, RightMargin + 1 - ViewWidth);
        ColumnOffset = static_cast<std::uint8_t>(
            std::clamp<std::int32_t>(SliderValueAt(area, static_cast<std::uint8_t>(col), value, 1), 0, most));
        KeepCursorVisible(*this);
      }
      return false;
    default:
      return command != cmdMouseHeld;
  }
}
