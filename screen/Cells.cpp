// Cell writes address the target as video memory does: a run that passes the
// right edge goes on at the start of the next row. Cells before the first or
// after the last cell of the screen are skipped.
#include "screen/Cells.hpp"

#include <cstring>

#include "screen/Screen.hpp"

namespace {
// Linear offset of (col, row) in the screen, possibly out of range.
long OffsetOf(int col, int row) noexcept { return static_cast<long>(row - 1) * ScreenWidth + (col - 1); }
long CellCount() noexcept { return static_cast<long>(ScreenWidth) * ScreenHeight; }

// Tests only the linear offset, so a run that starts before the screen still writes the part that
// reaches it: with 80 columns, column 79 of row 0 is offset -2, and the third byte lands at offset
// 0.
Cell* At(Cell* base, long offset) noexcept { return offset >= 0 && offset < CellCount() ? base + offset : nullptr; }

// Trims the corners in place and returns false when no cell is left, as with reversed corners. On
// 80 x 25, (78, 24)-(90, 30) becomes (78, 24)-(80, 25).
bool ClipRect(int& x1, int& y1, int& x2, int& y2) noexcept {
  if (x1 < 1) x1 = 1;
  if (y1 < 1) y1 = 1;
  if (x2 > ScreenWidth) x2 = ScreenWidth;
  if (y2 > ScreenHeight) y2 = ScreenHeight;
  return x1 <= x2 && y1 <= y2;
}
}  // namespace

Cell* CellAt(int col, int row) noexcept {
  // The column needs its own test: on 80 columns, column 81 of row 1 has offset 80, a valid cell
  // of row 2.
  if (col < 1 || row < 1 || col > ScreenWidth || row > ScreenHeight) return nullptr;
  return WriteTarget() + OffsetOf(col, row);
}

void WriteAt(std::string_view s, int row, int col, std::uint8_t attr) noexcept {
  Cell* base = WriteTarget();
  const long start = OffsetOf(col, row);
  for (std::size_t i = 0; i < s.size(); ++i)
    if (Cell* c = At(base, start + static_cast<long>(i))) *c = Cell{static_cast<std::uint8_t>(s[i]), attr};
}

void WriteDown(std::string_view s, int row, int col, std::uint8_t attr) noexcept {
  // The column is the same for the whole run, so one test settles it; rows are tested cell by
  // cell, and a run from row 0 shows from its second byte.
  if (col < 1 || col > ScreenWidth) return;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (Cell* c = CellAt(col, row + static_cast<int>(i))) *c = Cell{static_cast<std::uint8_t>(s[i]), attr};
}

void WriteCtrlAt(std::string_view s, int row, int col, std::uint8_t attr, std::uint8_t ctrlAttr) noexcept {
  Cell* base = WriteTarget();
  const long start = OffsetOf(col, row);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(s[i]);
    // Byte 1 becomes 65, 'A', and byte 31 becomes 95, '_'.
    if (Cell* c = At(base, start + static_cast<long>(i)))
      *c = ch < 32 ? Cell{static_cast<std::uint8_t>(ch + 64), ctrlAttr} : Cell{ch, attr};
  }
}

void RepeatAt(int n, std::uint8_t ch, int row, int col, std::uint8_t attr) noexcept {
  Cell* base = WriteTarget();
  const long start = OffsetOf(col, row);
  for (int i = 0; i < n; ++i)
    if (Cell* c = At(base, start + i)) *c = Cell{ch, attr};
}

void SetAttrAt(int n, int row, int col, std::uint8_t attr) noexcept {
  Cell* base = WriteTarget();
  const long start = OffsetOf(col, row);
  for (int i = 0; i < n; ++i)
    if (Cell* c = At(base, start + i)) c->Attr = attr;
}

void ClearRect(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) noexcept {
  if (!ClipRect(x1, y1, x2, y2)) return;
  // Clipping has put each (x, y) on the screen, so CellAt cannot give null here.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) *CellAt(x, y) = Cell{ch, attr};
}

// A null pointer or n below 1 copies nothing; otherwise the caller must pass ranges that both hold
// n cells.
void MoveCells(const Cell* from, Cell* to, int n) noexcept {
  if (n <= 0 || from == nullptr || to == nullptr) return;
  std::memmove(static_cast<void*>(to), from, sizeof(Cell) * static_cast<std::size_t>(n));
}

namespace {
void Scroll(int x1, int y1, int x2, int y2, int n, bool up) noexcept {
  if (!ClipRect(x1, y1, x2, y2)) return;
  Cell* screen = ScreenCells();
  const int height = y2 - y1 + 1;
  const int width = x2 - x1 + 1;
  const Cell blank{' ', CurrentTextAttr};
  // With n = height no row is left to copy, and the blanking loop covers the whole rectangle.
  if (n <= 0 || n >= height || height == 1) n = height;
  auto row = [&](int y) { return screen + OffsetOf(x1, y); };
  if (up) {
    // Top down, so each row is read before it is overwritten: for rows 1 to 5 and n = 2, row 3
    // goes to 1, 4 to 2 and 5 to 3, then 4 and 5 are blanked.
    for (int y = y1; y + n <= y2; ++y) MoveCells(row(y + n), row(y), width);
    for (int y = y2 - n + 1; y <= y2; ++y)
      for (int i = 0; i < width; ++i) row(y)[i] = blank;
  } else {
    // Bottom up for the same reason: with n = 1, going down would copy row 1 over row 2 before row
    // 2 had moved.
    for (int y = y2; y - n >= y1; --y) MoveCells(row(y - n), row(y), width);
    for (int y = y1; y < y1 + n; ++y)
      for (int i = 0; i < width; ++i) row(y)[i] = blank;
  }
}
}  // namespace

void ScrollUp(int x1, int y1, int x2, int y2, int n) noexcept { Scroll(x1, y1, x2, y2, n, true); }
void ScrollDown(int x1, int y1, int x2, int y2, int n) noexcept { Scroll(x1, y1, x2, y2, n, false); }
