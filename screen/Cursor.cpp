// The cursor lives in the screen services; the host shows it at the next
// flush. The shapes of the kinds depend on the display's character cell
// height (SetCursorShapesFor); a colour adapter in a 25-row mode until the
// services start.
#include "screen/Cursor.hpp"

std::uint8_t InsertCursorType = ckInsert;
std::uint8_t OvertypeCursorType = ckNormal;
std::uint8_t LiteralCursorType = ckBlock;

namespace {
int curCol = 1, curRow = 1;
std::uint16_t shape = 0x0607;
constexpr std::uint16_t colorShapes[3] = {0x0607, 0x0507, 0x0007};  // 8-line cells, 25 rows
constexpr std::uint16_t monoShapes[3] = {0x0B0C, 0x090C, 0x000C};   // 14-line cells
constexpr std::uint16_t tallShapes[3] = {0x0507, 0x0307, 0x0007};   // 43 or 50 rows
const std::uint16_t* shapes = colorShapes;
constexpr std::uint16_t hiddenShape = 0x2000;
}  // namespace

void CursorTo(int col, int row) noexcept {
  curCol = col;
  curRow = row;
}
int CursorColumn() noexcept { return curCol; }
int CursorRow() noexcept { return curRow; }

void SetCursorShapesFor(bool monochrome, int rows) noexcept {
  shapes = monochrome ? monoShapes : rows >= 43 ? tallShapes : colorShapes;
}

std::uint16_t ShapeOfKind(int kind) noexcept { return kind >= 0 && kind <= 2 ? shapes[kind] : hiddenShape; }
void SetCursorKind(int kind) noexcept { shape = ShapeOfKind(kind); }

int GetCursorKind() noexcept {
  for (int k = 0; k < 3; ++k)
    if (shape == shapes[k]) return k;
  return shape == hiddenShape ? ckHidden : ckOther;
}

CursorState GetCursorState() noexcept {
  return CursorState{static_cast<std::uint16_t>(((curRow & 0xFF) << 8) | (curCol & 0xFF)), shape};
}

void SetCursorState(CursorState state) noexcept {
  curCol = state.Pos & 0xFF;
  curRow = state.Pos >> 8;
  shape = state.Shape;
}

std::uint16_t CursorShape() noexcept { return shape; }
void SetCursorShape(std::uint16_t s) noexcept { shape = s; }
