// The off-screen copy of the screen. Screen positions are absolute, 1-based
// columns and rows of the screen services' write target; buffer positions
// are 1-based (row, col) into Columns x Rows cells.
#include "windows/ScreenBuffer.hpp"

#include <cstdint>

#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/TextWindow.hpp"
#include "windows/WindowErrors.hpp"

namespace {
unsigned putToScreenCount = 0;

// Blanks in CurrentTextAttr over the rectangle, with the mouse pointer
// hidden around the write.
void Blank(int x1, int y1, int x2, int y2) noexcept {
  if (x1 > x2 || y1 > y2) return;
  const bool shown = MouseHideSaving();
  ClearRect(x1, y1, x2, y2, ' ', CurrentTextAttr);
  MouseRestore(shown);
}
}  // namespace

unsigned ScreenBuffer::PutToScreenCount() noexcept { return putToScreenCount; }

bool ScreenBuffer::Init(std::uint16_t rows, std::uint16_t cols) noexcept {
  Done();
  ConstructionStatus = 0;
  const std::uint32_t size = std::uint32_t{cols} * 2u * std::uint32_t{rows};
  if (size == 0 || size > MaxSize) {
    ConstructionStatus = errBadRect;
    return false;
  }
  if (!AllocChecked(Cells, size + 15)) {
    ConstructionStatus = errNoMemory;
    return false;
  }
  Allocated = 1;
  Columns = cols;
  Rows = rows;
  Size = static_cast<std::uint16_t>(size);
  const auto start = reinterpret_cast<std::uintptr_t>(Cells);
  Base = reinterpret_cast<Cell*>((start + 15) & ~static_cast<std::uintptr_t>(15));
  const Cell blank{' ', CurrentTextAttr};
  for (std::uint32_t i = 0, n = std::uint32_t{cols} * rows; i < n; ++i) Base[i] = blank;
  return true;
}

void ScreenBuffer::Done(bool dispose) noexcept {
  Unredirect();
  if (Allocated != 0) ReleaseChecked(Cells, std::size_t{Size} + 15);
  Cells = nullptr;
  Base = nullptr;
  Allocated = 0;
  Columns = Rows = Size = 0;
  SavedTarget = nullptr;
  SavedColumns = SavedRows = 0;
  SavedOnPhysical = true;
  BaseObject::Done(dispose);
}

bool ScreenBuffer::Redirect() noexcept {
  if (Redirected) return true;
  // The screen services write ScreenWidth x ScreenHeight cells into their
  // target; a buffer of another size would be written past its end.
  if (Allocated == 0 || Columns != ScreenWidth || Rows != ScreenHeight) return false;
  Cell* target = WriteTarget();
  SavedTarget = target == ScreenCells() ? nullptr : target;
  SavedColumns = ScreenWidth;
  SavedRows = ScreenHeight;
  SavedOnPhysical = OnPhysicalScreen;
  SetWriteTarget(Base);
  OnPhysicalScreen = false;
  Redirected = true;
  return true;
}

void ScreenBuffer::Unredirect() noexcept {
  if (!Redirected) return;
  SetWriteTarget(SavedTarget);
  OnPhysicalScreen = SavedOnPhysical;
  Redirected = false;
}

Cell* ScreenBuffer::CellOf(std::uint16_t row, std::uint16_t col) const noexcept {
  if (Base == nullptr || row < 1 || col < 1 || row > Rows || col > Columns) return nullptr;
  return Base + (std::size_t{row} - 1) * Columns + (col - 1);
}

void ScreenBuffer::Copy(const Area& area, std::uint16_t row, std::uint16_t col, bool toScreen) noexcept {
  if (row == 0 || col == 0) return;
  if (Base == nullptr || row > Rows || col > Columns) {
    // Nothing of the buffer lies at (row, col): a put leaves the whole area
    // blank, a grab does nothing.
    if (toScreen) Blank(area.X1, area.Y1, area.X2, area.Y2);
    return;
  }
  const int spanX = area.X2 - area.X1, roomX = Columns - col;
  const int width = (spanX < roomX ? spanX : roomX) + 1;
  const int spanY = area.Y2 - area.Y1, roomY = Rows - row;
  const int lastRow = area.Y1 + (spanY < roomY ? spanY : roomY);

  const bool shown = MouseHideSaving();
  for (int y = area.Y1; y <= lastRow; ++y) {
    Cell* screen = CellAt(area.X1, y);
    Cell* buffer = CellOf(static_cast<std::uint16_t>(row + (y - area.Y1)), col);
    if (screen == nullptr || buffer == nullptr) continue;
    if (toScreen)
      MoveCells(buffer, screen, width);
    else
      MoveCells(screen, buffer, width);
  }
  MouseRestore(shown);
  if (toScreen) {
    Blank(area.X1 + width, area.Y1, area.X2, lastRow);
    Blank(area.X1, lastRow + 1, area.X2, area.Y2);
  }
}

void ScreenBuffer::GrabFromWindow(std::uint16_t row, std::uint16_t col) noexcept {
  Copy(Area{OutputWindow.X1, OutputWindow.Y1, OutputWindow.X2, OutputWindow.Y2}, row, col, false);
}

void ScreenBuffer::PutToWindow(std::uint16_t row, std::uint16_t col) noexcept {
  Copy(Area{OutputWindow.X1, OutputWindow.Y1, OutputWindow.X2, OutputWindow.Y2}, row, col, true);
}

void ScreenBuffer::GrabFromScreen(std::uint16_t row, std::uint16_t col) noexcept {
  Copy(Area{1, 1, ScreenWidth, ScreenHeight}, row, col, false);
}

void ScreenBuffer::PutToScreen(std::uint16_t row, std::uint16_t col) noexcept {
  if (row != 0 && col != 0) ++putToScreenCount;
  Copy(Area{1, 1, ScreenWidth, ScreenHeight}, row, col, true);
}
