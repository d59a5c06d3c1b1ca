// Copies of screen rectangles. The cells are copied row by row with
// MoveCells between the write target and the buffer's memory; the part of a
// row (or the rows) lying outside the screen is skipped, so a rectangle that
// reaches past the screen never makes a copy read or write outside it.
#include "windows/RectSaveBuffer.hpp"

#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/WindowErrors.hpp"

namespace {
bool BadRect(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept {
  return x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0 || x1 > x2 || y1 > y2;
}

std::size_t BytesFor(int cells) noexcept { return static_cast<std::size_t>(cells) * sizeof(Cell); }

// Copies the on-screen part of each row of the rectangle, in the direction
// asked for.
void CopyRows(const RectSaveBuffer& b, bool toScreen) noexcept {
  if (b.Cells == nullptr) return;
  const int width = b.x2 - b.x1 + 1;
  const int lastCol = b.x2 < ScreenWidth ? b.x2 : ScreenWidth;
  if (b.x1 > lastCol) return;
  const int n = lastCol - b.x1 + 1;
  const bool shown = MouseHideSaving();
  for (int y = b.y1; y <= b.y2 && y <= ScreenHeight; ++y) {
    Cell* screen = CellAt(b.x1, y);
    Cell* mine = b.Cells + (y - b.y1) * width;
    if (toScreen)
      MoveCells(mine, screen, n);
    else
      MoveCells(screen, mine, n);
  }
  MouseRestore(shown);
}
}  // namespace

bool RectSaveBuffer::Init(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2) noexcept {
  return Build(nx1, ny1, nx2, ny2, nullptr, true);
}

bool RectSaveBuffer::Init(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2,
                          Cell* cells) noexcept {
  return Build(nx1, ny1, nx2, ny2, cells, false);
}

bool RectSaveBuffer::Build(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2, Cell* cells,
                           bool own) noexcept {
  Done();
  ConstructionStatus = 0;
  LastError = 0;
  if (BadRect(nx1, ny1, nx2, ny2)) {
    ConstructionStatus = errBadRect;
    return false;
  }
  if (own && !AllocChecked(cells, BytesFor((nx2 - nx1 + 1) * (ny2 - ny1 + 1)))) {
    ConstructionStatus = errNoMemory;
    return false;
  }
  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  Cells = cells;
  Owned = own ? 1 : 0;
  return true;
}

void RectSaveBuffer::Done(bool dispose) noexcept {
  if (Owned != 0) ReleaseChecked(Cells, BytesFor(CellCount()));
  Cells = nullptr;
  Owned = 0;
  Valid = 0;
  x1 = y1 = x2 = y2 = 1;
  BaseObject::Done(dispose);
}

void RectSaveBuffer::SaveScreen() noexcept { CopyRows(*this, false); }

void RectSaveBuffer::RestoreScreen() noexcept { CopyRows(*this, true); }

void RectSaveBuffer::GetRect(std::uint8_t& rx1, std::uint8_t& ry1, std::uint8_t& rx2,
                             std::uint8_t& ry2) const noexcept {
  rx1 = x1;
  ry1 = y1;
  rx2 = x2;
  ry2 = y2;
}

void RectSaveBuffer::Fill(std::uint8_t ch, std::uint8_t attr) noexcept {
  if (Cells == nullptr) return;
  const int n = CellCount();
  for (int i = 0; i < n; ++i) Cells[i] = Cell{ch, attr};
}

bool RectSaveBuffer::SetRect(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2) noexcept {
  if (BadRect(nx1, ny1, nx2, ny2)) {
    SetError(errBadRect);
    return false;
  }
  const int count = (nx2 - nx1 + 1) * (ny2 - ny1 + 1);
  if (count != CellCount()) {
    if (Owned != 0) {
      Cell* memory = nullptr;
      if (!AllocChecked(memory, BytesFor(count))) {
        SetError(errNoMemory);
        return false;
      }
      ReleaseChecked(Cells, BytesFor(CellCount()));
      Cells = memory;
    }
    Valid = 0;
  } else if (nx2 - nx1 != x2 - x1) {
    // Same number of cells in another shape: the copy no longer fits.
    Valid = 0;
  }
  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  return true;
}

void RectSaveBuffer::TakeOver(RectSaveBuffer& other) noexcept {
  Done();
  x1 = other.x1;
  y1 = other.y1;
  x2 = other.x2;
  y2 = other.y2;
  Valid = other.Valid;
  Owned = other.Owned;
  Cells = other.Cells;
  other.Cells = nullptr;
  other.Owned = 0;
  other.Done();
}
