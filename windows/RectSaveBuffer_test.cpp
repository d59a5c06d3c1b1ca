/*
 * Checks that a saved rectangle goes back to the screen cell for cell, and that cell memory is
 * released only when the buffer owns it. The tests compare the screen with a snapshot taken
 * beforehand, and the count of outstanding allocations before and after a step. Forced allocation
 * failures show that Init leaves the buffer without memory, while SetRect keeps the rectangle and
 * copy it had.
 */
#include "windows/RectSaveBuffer.hpp"

#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/WindowErrors.hpp"

namespace {
using RectSaveBufferTest = WindowTest;

TEST_F(RectSaveBufferTest, RefusesZeroAndInvertedRectanglesWithoutAllocating) {
  struct Case {
    std::uint8_t x1, y1, x2, y2;
  };
  // Each coordinate is zero once, then x and y are inverted once each.
  const Case cases[] = {{0, 1, 5, 5}, {1, 0, 5, 5}, {1, 1, 0, 5}, {1, 1, 5, 0}, {6, 1, 5, 5}, {1, 6, 5, 5}};
  const long before = alloc_control::Outstanding();
  for (const Case& c : cases) {
    RectSaveBuffer withMemory, borrowed;
    EXPECT_FALSE(withMemory.Init(c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(ConstructionStatus, errBadRect);
    // Null cells are allowed here, so the rectangle alone causes the refusal.
    EXPECT_FALSE(borrowed.Init(c.x1, c.y1, c.x2, c.y2, nullptr));
    EXPECT_EQ(ConstructionStatus, errBadRect);
    EXPECT_FALSE(withMemory.HasMemory());
  }
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(RectSaveBufferTest, MemoryFailureGivesStatus8AndLeavesNothing) {
  const long before = alloc_control::Outstanding();
  RectSaveBuffer b;
  alloc_control::FailAfter(1);
  EXPECT_FALSE(b.Init(1, 1, 10, 10));
  EXPECT_EQ(ConstructionStatus, errNoMemory);
  EXPECT_FALSE(b.HasMemory());
  EXPECT_EQ(alloc_control::Outstanding(), before);
  // Owned is still 0 after the failed Init, so Done releases nothing.
  b.Done();
}

TEST_F(RectSaveBufferTest, SaveAndRestorePutBackExactlyTheRectangle) {
  FillPattern();
  const auto original = Snapshot();
  RectSaveBuffer b;
  ASSERT_TRUE(b.Init(3, 4, 10, 6));
  // Columns 3 to 10 by rows 4 to 6: 8 x 3 = 24 cells.
  EXPECT_EQ(b.CellCount(), 24);
  EXPECT_EQ(b.Owned, 1);
  b.SaveScreen();
  ClearRect(1, 1, 80, 25, 'x', 0x07);
  b.RestoreScreen();
  // Inside the rectangle the pattern is back; outside it, the x's stay.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const Cell expected =
          col >= 3 && col <= 10 && row >= 4 && row <= 6 ? original[(row - 1) * 80 + col - 1] : Cell{'x', 0x07};
      ASSERT_EQ(*CellAt(col, row), expected) << col << "," << row;
    }
  const long before = alloc_control::Outstanding();
  b.Done();
  EXPECT_EQ(alloc_control::Outstanding(), before - 1);
  // The first Done cleared Owned, so this one has nothing to release.
  b.Done();  // safe twice
}

TEST_F(RectSaveBufferTest, RectangleReachingPastTheScreenCopiesOnlyTheScreenPart) {
  FillPattern();
  const auto original = Snapshot();
  RectSaveBuffer b;
  // Memory is taken for all 16 x 8 = 128 cells, but only columns 75 to 80 of rows 23 to 25 are
  // copied.
  ASSERT_TRUE(b.Init(75, 23, 90, 30));
  b.SaveScreen();
  ClearRect(1, 1, 80, 25, ' ', 0x07);
  b.RestoreScreen();
  EXPECT_EQ(*CellAt(80, 25), original[80 * 25 - 1]);
  EXPECT_EQ(*CellAt(75, 23), original[22 * 80 + 74]);
  EXPECT_EQ(*CellAt(74, 23), (Cell{' ', 0x07}));
  b.Done();
}

TEST_F(RectSaveBufferTest, BorrowedMemoryIsNeverReleased) {
  Cell cells[4];
  RectSaveBuffer b;
  const long before = alloc_control::Outstanding();
  ASSERT_TRUE(b.Init(1, 1, 2, 2, cells));
  EXPECT_EQ(b.Owned, 0);
  b.Fill('z', 0x1F);
  // The last of the 2 x 2 cells, so Fill reached the end of the array.
  EXPECT_EQ(cells[3], (Cell{'z', 0x1F}));
  b.Done();
  EXPECT_EQ(b.Cells, nullptr);
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(RectSaveBufferTest, SetRectResizesTheMemoryOrKeepsTheOldOnFailure) {
  RectSaveBuffer b;
  ASSERT_TRUE(b.Init(1, 1, 4, 4));
  b.SetValid(1);

  // The same shape elsewhere keeps the memory and the saved copy.
  Cell* memory = b.Cells;
  // Still 4 x 4, so neither the cell count nor the width changes.
  EXPECT_TRUE(b.SetRect(11, 11, 14, 14));
  EXPECT_EQ(b.Cells, memory);
  EXPECT_TRUE(b.IsValid());

  // Another size cannot be had: the buffer records 8 and stays as it was.
  alloc_control::FailAfter(1);
  // 100 cells instead of 16 need new memory, which is requested before the old is released.
  EXPECT_FALSE(b.SetRect(1, 1, 10, 10));
  alloc_control::Reset();
  // TakeError also clears the code, which a later successful SetRect would not do.
  EXPECT_EQ(b.TakeError(), errNoMemory);
  std::uint8_t x1, y1, x2, y2;
  b.GetRect(x1, y1, x2, y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{11, 11, 14, 14}));
  EXPECT_TRUE(b.IsValid());

  // Another size: new memory, and the old copy no longer counts.
  EXPECT_TRUE(b.SetRect(1, 1, 10, 10));
  EXPECT_EQ(b.CellCount(), 100);
  EXPECT_FALSE(b.IsValid());
  b.Done();
}
}  // namespace
