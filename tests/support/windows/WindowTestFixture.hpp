// Test support for the window family: the fixture of the window tests (the
// screen fixture, which resets every global before and after each test),
// and helpers that fill the screen with a pattern, compare screens and take
// every window off it.
//
// Coordinates are 1-based absolute screen columns and rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "windows/StackedWindow.hpp"
#include "windows/WindowPile.hpp"

class WindowTest : public ScreenTest {};

// Writes a pattern in which neighbouring cells differ in character and
// attribute, so that any cell put back in the wrong place shows.
inline void FillPattern() {
  for (int row = 1; row <= ScreenHeight; ++row)
    for (int col = 1; col <= ScreenWidth; ++col)
      *CellAt(col, row) = Cell{static_cast<std::uint8_t>('!' + (col * 7 + row * 13) % 90),
                               static_cast<std::uint8_t>(1 + (col + row * 3) % 126)};
}

// A copy of the whole physical screen.
inline std::vector<Cell> Snapshot() {
  return std::vector<Cell>(ScreenCells(), ScreenCells() + ScreenWidth * ScreenHeight);
}

// The fixture of the tests that rearrange windows over a screen that must
// come back: the screen filled with FillPattern, the cursor in row 24 (in
// column `cursorColumn`, 7 unless a test sets another before SetUp) in the
// insert shape, and both kept from before the first window is drawn.
class PatternedWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FillPattern();
    CursorTo(cursorColumn, 24);
    SetCursorKind(ckInsert);
    original = Snapshot();
    originalCursor = GetCursorState();
  }
  int cursorColumn = 7;
  std::vector<Cell> original;
  CursorState originalCursor;
};

// The cells that differ between two snapshots, as "col,row" words.
inline std::string DiffCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (!(a[i] == b[i])) {
      out += std::to_string(i % ScreenWidth + 1) + "," + std::to_string(i / ScreenWidth + 1) + " ";
      if (out.size() > 200) break;
    }
  return out;
}

// Takes every window off the screen from the top of the pile down. A window
// left current without being drawn (its cover memory failed at a draw; an
// erase above may hand the current role back to it) is destroyed, which
// gives the screen context back. Fails when a window on top is not in
// front or an erase leaves its window on the pile.
inline ::testing::AssertionResult EraseAllWindows() {
  for (int steps = 0; steps < 4096; ++steps) {
    if (CurrentWindow != nullptr && !CurrentWindow->IsDrawn()) {
      CurrentWindow->Done();
      continue;
    }
    StackedWindow* top = TheWindowPile.TopWindow();
    if (top == nullptr) return ::testing::AssertionSuccess();
    if (!top->IsInFront()) return ::testing::AssertionFailure() << "the top window is not in front";
    const std::uint16_t count = TheWindowPile.Count;
    top->Erase();
    if (TheWindowPile.Count >= count) return ::testing::AssertionFailure() << "an erase left its window on the pile";
  }
  return ::testing::AssertionFailure() << "the pile never emptied";
}

// A picture of what changed between two snapshots of the screen, one line
// of ScreenWidth characters per row: '.' for a cell that did not change,
// and for one that did what `mark` makes of its new cell.
inline std::string ChangedCells(const std::vector<Cell>& before, const std::vector<Cell>& after,
                                const std::function<char(const Cell&)>& mark) {
  std::string out;
  for (int r = 0; r < ScreenHeight; ++r) {
    for (int c = 0; c < ScreenWidth; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * ScreenWidth + c);
      out += before[i] == after[i] ? '.' : mark(after[i]);
    }
    out += '\n';
  }
  return out;
}

// The rows of a picture, as ChangedCells writes them.
inline std::string Picture(std::initializer_list<std::string_view> rows) {
  std::string out;
  for (std::string_view row : rows) (out += row) += '\n';
  return out;
}

// The rows (1-based) that contain at least one differing cell.
inline std::vector<int> DiffRows(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  std::vector<int> rows;
  for (int r = 0; r < ScreenHeight; ++r)
    for (int c = 0; c < ScreenWidth; ++c)
      if (!(a[r * ScreenWidth + c] == b[r * ScreenWidth + c])) {
        rows.push_back(r + 1);
        break;
      }
  return rows;
}
