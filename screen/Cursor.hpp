// The hardware cursor: a position (1-based column and row, absolute) and a
// raw shape (start scan line << 8 | end scan line; 0x2000 = hidden).
#pragma once

#include <cstdint>

enum CursorKind : std::uint8_t { ckNormal = 0, ckInsert = 1, ckBlock = 2, ckHidden = 3, ckOther = 4 };

struct CursorState {
  std::uint16_t Pos = 0x0101;  // low byte column, high byte row, 1-based
  std::uint16_t Shape = 0x0607;
};

// The cursor kinds the editors show for insert mode, overtype mode and while
// a literal key is awaited.
extern std::uint8_t InsertCursorType;
extern std::uint8_t OvertypeCursorType;
extern std::uint8_t LiteralCursorType;

void CursorTo(int col, int row) noexcept;
int CursorColumn() noexcept;
int CursorRow() noexcept;
// 0 normal, 1 insert, 2 block, anything else hidden.
void SetCursorKind(int kind) noexcept;
// The kind of the present shape; 4 for any other shape.
int GetCursorKind() noexcept;
// The raw shape that SetCursorKind gives `kind` on this display.
std::uint16_t ShapeOfKind(int kind) noexcept;
// Chooses the scan lines of the kinds for the display (ReinitScreen calls
// it): a monochrome display has 14-line cells (normal 11-12, insert 9-12,
// block 0-12), 43 rows or more mean 8-line cells (5-7, 3-7, 0-7), any other
// display 6-7, 5-7, 0-7.
void SetCursorShapesFor(bool monochrome, int rows) noexcept;
CursorState GetCursorState() noexcept;
void SetCursorState(CursorState state) noexcept;
std::uint16_t CursorShape() noexcept;
void SetCursorShape(std::uint16_t shape) noexcept;
