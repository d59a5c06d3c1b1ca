// Tests of the frame: set-up, the border, InnerRect, headers added through
// the frame, SetRect with header re-placing and edge-line rebuilding, the
// errors, and the system's own memo frame.
#include "frames/WindowFrame.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

class WindowFrameTest : public ScreenTest {
 protected:
  void TearDown() override {
    frame.Done();
    ScreenTest::TearDown();
  }
  WindowFrame frame;
};

const char* const kMemoTitle = " Extended (long) file description ";

TEST_F(WindowFrameTest, SystemFrameDrawsBorderAndCentredTitle) {
  frame.InitEmpty();
  ASSERT_TRUE(frame.Init(1, 8, 80, 24, DefaultFrameChars, DefaultColors));
  frame.PutHeader(kMemoTitle, hkTopCenter);
  ASSERT_EQ(frame.PeekError(), 0);
  frame.Draw();

  EXPECT_EQ(frame.InnerRect(), (ScreenRect{2, 9, 79, 23}));
  EXPECT_EQ(CharAt(1, 8), 0xD5u);
  EXPECT_EQ(CharAt(80, 8), 0xB8u);
  EXPECT_EQ(CharAt(1, 24), 0xD4u);
  EXPECT_EQ(CharAt(80, 24), 0xBEu);
  EXPECT_EQ(RowText(8, 2, 23), std::string(22, '\xCD'));
  EXPECT_EQ(RowText(8, 24, 57), kMemoTitle);
  EXPECT_EQ(RowText(8, 58, 79), std::string(22, '\xCD'));
  EXPECT_EQ(RowText(24, 2, 79), std::string(78, '\xCD'));
  for (int row = 9; row <= 23; ++row) {
    EXPECT_EQ(CharAt(1, row), 0xB3u) << row;
    EXPECT_EQ(CharAt(80, row), 0xB3u) << row;
    EXPECT_EQ(CharAt(2, row), static_cast<unsigned>(' ')) << "interior untouched, row " << row;
  }
  for (int col = 1; col <= 80; ++col) {
    const unsigned want = col >= 24 && col <= 57 ? 0x2F : 0x1B;
    EXPECT_EQ(AttrAt(col, 8), want) << col;
    EXPECT_EQ(AttrAt(col, 24), 0x1Bu) << col;
  }
  EXPECT_EQ(RowText(7), std::string(80, ' '));
  EXPECT_EQ(RowText(25), std::string(80, ' '));
}

}  // namespace
