// Console output. The cursor is the hardware cursor of Cursor.hpp; output
// always goes to the physical screen, whatever the write target.
#include "screen/Console.hpp"

#include <algorithm>

#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "screen/Sound.hpp"

OutputWindowRect OutputWindow;

void SetOutputWindow(int x1, int y1, int x2, int y2) noexcept {
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > ScreenWidth || y2 > ScreenHeight) return;
  OutputWindow = OutputWindowRect{x1, y1, x2, y2};
  CursorTo(x1, y1);
}

void ClearOutputWindow() noexcept {
  const OutputWindowRect& w = OutputWindow;
  Cell* screen = ScreenCells();
  for (int y = w.Y1; y <= w.Y2; ++y)
    for (int x = w.X1; x <= w.X2; ++x) screen[(y - 1) * ScreenWidth + (x - 1)] = Cell{' ', CurrentTextAttr};
  CursorTo(w.X1, w.Y1);
}

namespace {
// Moves the cursor to the next row of the output window, scrolling the
// window up one row at its bottom.
void NextRow(int& col, int& row) noexcept {
  const OutputWindowRect& w = OutputWindow;
  if (row < w.Y2) {
    ++row;
  } else {
    ScrollUp(w.X1, w.Y1, w.X2, w.Y2, 1);
  }
  (void)col;
}

void PutChar(std::uint8_t ch, int& col, int& row) noexcept {
  const OutputWindowRect& w = OutputWindow;
  switch (ch) {
    case 0x0D:
      col = w.X1;
      return;
    case 0x0A:
      NextRow(col, row);
      return;
    case 0x08:
      if (col > w.X1) --col;
      return;
    case 0x07:
      SoundOn(700);
      DelayMs(100);
      SoundOff();
      return;
    default:
      break;
  }
  if (col >= 1 && row >= 1 && col <= ScreenWidth && row <= ScreenHeight)
    ScreenCells()[(row - 1) * ScreenWidth + (col - 1)] = Cell{ch, CurrentTextAttr};
  if (++col > w.X2) {
    col = w.X1;
    NextRow(col, row);
  }
}
}  // namespace

void WriteText(std::string_view s) noexcept {
  // Output is always at a cell of the output window: a cursor left outside
  // it (placed there directly) starts at the nearest cell of the window.
  const OutputWindowRect& w = OutputWindow;
  int col = std::clamp(CursorColumn(), w.X1, w.X2);
  int row = std::clamp(CursorRow(), w.Y1, w.Y2);
  for (char c : s) PutChar(static_cast<std::uint8_t>(c), col, row);
  CursorTo(col, row);
}

void WriteLine(std::string_view s) noexcept {
  WriteText(s);
  WriteText("\r\n");
}
