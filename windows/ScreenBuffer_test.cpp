// Tests of the off-screen screen copy: size limits and memory failure, the
// redirection of cell writes, and the four copies with their blank fill.
#include "windows/ScreenBuffer.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "windows/TextWindow.hpp"
#include "windows/WindowErrors.hpp"

namespace {

class ScreenBufferTest : public ScreenTest {
 protected:
  void TearDown() override {
    buf.Done();
    ScreenTest::TearDown();
  }
  // Writes a distinct character and attribute into every screen cell.
  static void PaintScreen() {
    for (int y = 1; y <= ScreenHeight; ++y)
      for (int x = 1; x <= ScreenWidth; ++x)
        *CellAt(x, y) = Cell{static_cast<std::uint8_t>('A' + (x + y) % 26), static_cast<std::uint8_t>(y)};
  }
  ScreenBuffer buf;
};

TEST_F(ScreenBufferTest, SizeLimitsAndMemoryFailure) {
  struct Case {
    std::uint16_t rows, cols;
    bool ok;
    ErrorCode status;
    std::uint16_t size;
  };
  const Case cases[] = {
      {.rows = 25, .cols = 80, .ok = true, .status = 0, .size = 4000},     // the ordinary screen: 4000 bytes
      {.rows = 1, .cols = 32753, .ok = true, .status = 0, .size = 65506},  // the largest size accepted
      {.rows = 1, .cols = 32754, .ok = false, .status = 8100, .size = 0},  // 65508 bytes: too large
      {.rows = 256, .cols = 256, .ok = false, .status = 8100, .size = 0},  // 131072 bytes, which would wrap in 16 bits
      {.rows = 0, .cols = 80, .ok = false, .status = 8100, .size = 0},     // no rows
      {.rows = 25, .cols = 0, .ok = false, .status = 8100, .size = 0},     // no columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.cols);
    ConstructionStatus = 1234;
    EXPECT_EQ(buf.Init(c.rows, c.cols), c.ok);
    EXPECT_EQ(ConstructionStatus, c.status);
    EXPECT_EQ(buf.Size, c.size);
    EXPECT_EQ(buf.IsAllocated(), c.ok);
    buf.Done();
    EXPECT_EQ(alloc_control::Outstanding(), 0);
  }

  alloc_control::FailAfter(1);
  EXPECT_FALSE(buf.Init(25, 80));
  EXPECT_EQ(ConstructionStatus, 8);
  EXPECT_FALSE(buf.IsAllocated());
  EXPECT_EQ(buf.Base, nullptr);
  buf.Done();
  buf.Done();  // twice is harmless
  EXPECT_EQ(alloc_control::Outstanding(), 0);
}

TEST_F(ScreenBufferTest, InitFillsBlanksInTheTextAttributeAndAlignsTheCells) {
  CurrentTextAttr = 0x4E;
  ASSERT_TRUE(buf.Init(25, 80));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buf.Base) % 16, 0u);
  // The cells lie inside the block with its 15 bytes of slack.
  const auto* block = static_cast<const std::uint8_t*>(buf.Cells);
  const auto* first = reinterpret_cast<const std::uint8_t*>(buf.Base);
  EXPECT_GE(first, block);
  EXPECT_LE(first + buf.Size, block + buf.Size + 15);
  for (std::uint16_t r = 1; r <= 25; ++r)
    for (std::uint16_t c = 1; c <= 80; ++c) ASSERT_EQ(*buf.CellOf(r, c), (Cell{' ', 0x4E}));
  EXPECT_EQ(buf.CellOf(26, 1), nullptr);
  EXPECT_EQ(buf.CellOf(1, 81), nullptr);
  EXPECT_EQ(buf.CellOf(0, 1), nullptr);
}

TEST_F(ScreenBufferTest, RedirectSendsCellWritesIntoTheBufferUntilUnredirect) {
  ASSERT_TRUE(buf.Init(ScreenHeight, ScreenWidth));
  PaintScreen();
  buf.GrabFromScreen(1, 1);
  const std::string row3 = RowText(3);

  ASSERT_TRUE(buf.Redirect());
  EXPECT_FALSE(OnPhysicalScreen);
  EXPECT_EQ(WriteTarget(), buf.Base);
  WriteAt("hidden", 3, 5, 0x70);
  EXPECT_EQ(RowText(3), row3) << "the display must not change while redirected";
  EXPECT_EQ(buf.CellOf(3, 5)->Ch, 'h');
  EXPECT_EQ(CellAttr(buf.CellOf(3, 5)->Attr), 0x70);

  buf.Unredirect();
  EXPECT_TRUE(OnPhysicalScreen);
  EXPECT_EQ(WriteTarget(), ScreenCells());
  buf.PutToScreen(1, 1);
  EXPECT_EQ(RowText(3, 5, 10), "hidden");
  EXPECT_EQ(AttrAt(5, 3), 0x70u);
  EXPECT_EQ(RowText(3, 1, 4), row3.substr(0, 4));

  // Done of a redirected buffer gives the target back before the memory.
  ASSERT_TRUE(buf.Redirect());
  buf.Done();
  EXPECT_TRUE(OnPhysicalScreen);
  EXPECT_EQ(WriteTarget(), ScreenCells());
}

TEST_F(ScreenBufferTest, RedirectRefusesABufferThatIsNotTheScreensSize) {
  // Cell writes address ScreenWidth x ScreenHeight cells: a smaller buffer
  // must never become the target.
  ASSERT_TRUE(buf.Init(10, 40));
  EXPECT_FALSE(buf.Redirect());
  EXPECT_TRUE(OnPhysicalScreen);
  EXPECT_EQ(WriteTarget(), ScreenCells());
  buf.Done();
  EXPECT_FALSE(buf.Redirect());  // no cells at all
  EXPECT_EQ(WriteTarget(), ScreenCells());
}

TEST_F(ScreenBufferTest, GrabAndPutWindowAtAnOffset) {
  ASSERT_TRUE(buf.Init(25, 80));
  PaintScreen();
  SetOutputWindow(11, 6, 20, 8);  // 10 x 3 cells
  const std::string rows[3] = {RowText(6, 11, 20), RowText(7, 11, 20), RowText(8, 11, 20)};
  buf.GrabFromWindow(4, 30);
  EXPECT_EQ(buf.CellOf(4, 30)->Ch, CharAt(11, 6));
  EXPECT_EQ(buf.CellOf(6, 39)->Ch, CharAt(20, 8));
  EXPECT_EQ(buf.CellOf(6, 39)->Attr, AttrAt(20, 8));
  EXPECT_EQ(buf.CellOf(4, 29)->Ch, ' ') << "nothing left of the grabbed cells";

  // Put it back somewhere else: the same cells appear there.
  SetOutputWindow(41, 16, 50, 18);
  buf.PutToWindow(4, 30);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RowText(16 + i, 41, 50), rows[i]);
}

TEST_F(ScreenBufferTest, NarrowOrShortBufferLeavesBlanksInTheTextAttribute) {
  // A buffer of 4 columns and 2 rows put into a window of 6 x 4 cells:
  // 2 blank columns right of the copied cells and 2 blank rows below them.
  ASSERT_TRUE(buf.Init(2, 4));
  for (std::uint16_t r = 1; r <= 2; ++r)
    for (std::uint16_t c = 1; c <= 4; ++c) *buf.CellOf(r, c) = Cell{'x', 0x1F};
  PaintScreen();
  const std::string outside = RowText(10, 1, 20);
  SetOutputWindow(21, 11, 26, 14);
  CurrentTextAttr = 0x2A;
  buf.PutToWindow(1, 1);
  EXPECT_TRUE(ScreenRowsAre(11, {RowText(11, 1, 20) + "xxxx  " + RowText(11, 27, 80)}));
  for (int y = 11; y <= 14; ++y) {
    SCOPED_TRACE(y);
    for (int x = 21; x <= 26; ++x) {
      const bool copied = y <= 12 && x <= 24;
      EXPECT_EQ(CharAt(x, y), copied ? 'x' : ' ');
      EXPECT_EQ(AttrAt(x, y), copied ? 0x1Fu : 0x2Au);
    }
    EXPECT_NE(CharAt(20, y), ' ');
    EXPECT_NE(CharAt(27, y), ' ');
  }
  EXPECT_EQ(RowText(10, 1, 20), outside);
  EXPECT_NE(CharAt(21, 15), ' ');

  // Starting at buffer cell (2, 3) only a 2 x 1 corner is left to copy.
  buf.PutToWindow(2, 3);
  EXPECT_EQ(RowText(11, 21, 26), "xx    ");
  for (int y = 12; y <= 14; ++y) EXPECT_EQ(RowText(y, 21, 26), "      ");
}

TEST_F(ScreenBufferTest, PlacesOutsideTheBuffer) {
  ASSERT_TRUE(buf.Init(2, 4));
  PaintScreen();
  SetOutputWindow(21, 11, 26, 14);
  CurrentTextAttr = 0x2A;
  const std::string before = GoldenScreen();
  const std::string row15 = RowText(15);

  // Row or column 0: nothing at all, in either direction.
  buf.PutToWindow(0, 1);
  buf.PutToWindow(1, 0);
  buf.PutToScreen(0, 0);
  EXPECT_EQ(GoldenScreen(), before);
  buf.GrabFromWindow(0, 1);
  buf.GrabFromScreen(1, 0);
  EXPECT_EQ(buf.CellOf(1, 1)->Ch, ' ');

  // Beyond the buffer: a grab copies nothing, a put blanks the window.
  buf.GrabFromWindow(3, 1);
  buf.GrabFromWindow(1, 5);
  EXPECT_EQ(buf.CellOf(1, 1)->Ch, ' ');
  buf.PutToWindow(1, 5);
  for (int y = 11; y <= 14; ++y) EXPECT_EQ(RowText(y, 21, 26), "      ");
  EXPECT_EQ(AttrAt(26, 14), 0x2Au);
  EXPECT_EQ(RowText(15), row15) << "rows outside the window are untouched";
}

TEST_F(ScreenBufferTest, WholeScreenRoundTripIgnoresTheOutputWindow) {
  ASSERT_TRUE(buf.Init(ScreenHeight, ScreenWidth));
  PaintScreen();
  SetOutputWindow(30, 10, 40, 12);
  const std::string before = GoldenScreen();
  buf.GrabFromScreen(1, 1);
  ClearRect(1, 1, ScreenWidth, ScreenHeight, '.', 0x00);
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  buf.PutToScreen(1, 1);
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  EXPECT_EQ(GoldenScreen(), before);
  for (int y = 1; y <= ScreenHeight; ++y) EXPECT_EQ(AttrAt(80, y), static_cast<unsigned>(y));
  EXPECT_EQ(OutputWindow.X1, 30);
  EXPECT_EQ(OutputWindow.Y2, 12);
}

}  // namespace
