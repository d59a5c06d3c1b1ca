// Cell writes into the WriteTarget. Columns and rows are 1-based and
// absolute. Writes along a row are linear, as in video memory: a run that
// passes the right edge of a row goes on at the start of the next row, and
// a column beyond the edge (or before column 1) addresses a cell of the
// next (or previous) row. Only cells before the first or after the last
// cell of the screen are skipped. WriteDown, ClearRect, the scrolls and
// CellAt work on real cells of the screen only.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"

// s from (col, row) rightwards in attr; goes on at the start of the next
// row past the right edge.
void WriteAt(std::string_view s, int row, int col, std::uint8_t attr) noexcept;
// s from (col, row) downwards in attr; cells below the screen are skipped.
void WriteDown(std::string_view s, int row, int col, std::uint8_t attr) noexcept;
// Like WriteAt, but bytes below 32 are shown as byte + 64 in ctrlAttr.
void WriteCtrlAt(std::string_view s, int row, int col, std::uint8_t attr, std::uint8_t ctrlAttr) noexcept;
// n copies of ch from (col, row) in attr, linear like WriteAt.
void RepeatAt(int n, std::uint8_t ch, int row, int col, std::uint8_t attr) noexcept;
// Sets the attribute of n cells from (col, row), linear like WriteAt.
void SetAttrAt(int n, int row, int col, std::uint8_t attr) noexcept;
// Fills the rectangle with ch in attr, clipped to the screen.
void ClearRect(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) noexcept;
// Copies n cells, overlap-safe, between the screen and memory.
void MoveCells(const Cell* from, Cell* to, int n) noexcept;
// The cell at (col, row) of the write target, or null outside the screen.
Cell* CellAt(int col, int row) noexcept;
// Scroll the rectangle of the physical screen n rows up (down), blanking the
// rows that come free in CurrentTextAttr; all of it when n = 0, n is at
// least the height, or the rectangle is one row.
void ScrollUp(int x1, int y1, int x2, int y2, int n) noexcept;
void ScrollDown(int x1, int y1, int x2, int y2, int n) noexcept;
