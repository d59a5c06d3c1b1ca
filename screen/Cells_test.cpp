#include "screen/Cells.hpp"

#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
class CellsTest : public ScreenTest {};

TEST_F(CellsTest, WritesRunOnLikeVideoMemoryAndStopAtTheScreenEnd) {
  WriteAt("abc", 1, 79, 0x1F);
  EXPECT_EQ(RowText(1, 79, 80), "ab");
  EXPECT_EQ(CharAt(1, 2), unsigned('c'));
  EXPECT_EQ(AttrAt(1, 2), 0x1Fu);
  // Nothing lands outside the screen, before or after it.
  WriteAt("xyz", 25, 79, 0x1F);
  EXPECT_EQ(RowText(25, 79, 80), "xy");
  WriteAt("hello", 0, 1, 0x1F);
  WriteAt("hello", -3, -400, 0x1F);
  RepeatAt(100000, '#', 25, 80, 0x70);
  EXPECT_EQ(CharAt(80, 25), unsigned('#'));
  SetAttrAt(5000, 25, 80, 0x4E);
  EXPECT_EQ(AttrAt(80, 25), 0x4Eu);
  WriteDown("abc", 24, 5, 0x07);
  EXPECT_EQ(CharAt(5, 24), unsigned('a'));
  EXPECT_EQ(CharAt(5, 25), unsigned('b'));
  WriteDown("abc", 1, 81, 0x07);
  EXPECT_EQ(CharAt(1, 2), unsigned('c'));
}

// A column beyond a row's edge addresses the neighbouring row's cell, as in
// video memory: column 0 is the last cell of the row above, column 81 the
// first of the row below.
TEST_F(CellsTest, ColumnsBeyondTheEdgeAddressTheNeighbouringRows) {
  WriteAt("x", 2, 0, 0x1F);
  EXPECT_EQ(CharAt(80, 1), unsigned('x'));
  WriteAt("y", 3, 81, 0x1F);
  EXPECT_EQ(CharAt(1, 4), unsigned('y'));
  RepeatAt(2, '#', 5, 0, 0x70);
  EXPECT_EQ(CharAt(80, 4), unsigned('#'));
  EXPECT_EQ(CharAt(1, 5), unsigned('#'));
  // WriteDown skips what lies off the screen.
  WriteDown("ab", 1, 0, 0x1F);
  EXPECT_EQ(CharAt(80, 1), unsigned('x'));
}

TEST_F(CellsTest, ControlCharactersShowAsLettersInTheirOwnColours) {
  WriteCtrlAt(std::string_view("a\x01\x1F z", 5), 3, 1, 0x1B, 0x1C);
  EXPECT_EQ(RowText(3, 1, 5), "aA_ z");
  EXPECT_EQ(AttrAt(1, 3), 0x1Bu);
  EXPECT_EQ(AttrAt(2, 3), 0x1Cu);
  EXPECT_EQ(AttrAt(3, 3), 0x1Cu);
  EXPECT_EQ(AttrAt(4, 3), 0x1Bu);
}

TEST_F(CellsTest, ClearRectIsClippedToTheScreen) {
  ClearRect(78, 24, 90, 30, '*', 0x20);
  EXPECT_EQ(RowText(25, 77, 80), " ***");
  EXPECT_EQ(AttrAt(80, 25), 0x20u);
  ClearRect(5, 5, 4, 4, '*', 0x20);  // empty: nothing
  EXPECT_EQ(CharAt(5, 5), unsigned(' '));
}

TEST_F(CellsTest, ScrollMovesRowsAndBlanksInTheTextAttribute) {
  for (int r = 1; r <= 5; ++r) WriteAt(std::string(1, char('0' + r)), r, 2, 0x07);
  CurrentTextAttr = 0x1E;
  ScrollUp(2, 1, 3, 5, 2);
  EXPECT_EQ(CharAt(2, 1), unsigned('3'));
  EXPECT_EQ(CharAt(2, 3), unsigned('5'));
  EXPECT_EQ(CharAt(2, 4), unsigned(' '));
  EXPECT_EQ(AttrAt(3, 5), 0x1Eu);
  ScrollDown(2, 1, 3, 5, 1);
  EXPECT_EQ(CharAt(2, 1), unsigned(' '));
  EXPECT_EQ(CharAt(2, 2), unsigned('3'));
  // n = 0, n at least the height, and a single row all blank everything.
  for (int n : {0, 5, 9}) {
    WriteAt("q", 3, 2, 0x07);
    ScrollUp(2, 1, 3, 5, n);
    EXPECT_EQ(CharAt(2, 3), unsigned(' ')) << n;
  }
  WriteAt("q", 3, 2, 0x07);
  ScrollDown(2, 3, 3, 3, 1);
  EXPECT_EQ(CharAt(2, 3), unsigned(' '));
  // Columns outside the rectangle are untouched.
  WriteAt("k", 2, 1, 0x07);
  ScrollUp(2, 1, 3, 5, 1);
  EXPECT_EQ(CharAt(1, 2), unsigned('k'));
}

TEST_F(CellsTest, WritesGoToTheInstalledTargetButScrollingUsesTheScreen) {
  static Cell offscreen[80 * 25];
  SetWriteTarget(offscreen);
  WriteAt("z", 1, 1, 0x07);
  EXPECT_EQ(offscreen[0].Ch, 'z');
  EXPECT_EQ(CharAt(1, 1), unsigned(' '));
  SetWriteTarget(nullptr);
  WriteAt("w", 1, 1, 0x07);
  EXPECT_EQ(CharAt(1, 1), unsigned('w'));
}
}  // namespace
