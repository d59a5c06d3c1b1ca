// Tests of shadows: save and restore of the covered cells, attribute-only
// and character shadows, clipping to the frame's position limits, resizing
// with SetRect, and the memory failures.
#include "frames/Shadow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames/WindowFrame.hpp"
#include "screen/Cells.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

std::vector<Cell> Snapshot() { return std::vector<Cell>(ScreenCells(), ScreenCells() + ScreenWidth * ScreenHeight); }

class ShadowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    held = alloc_control::Outstanding();
    // A patterned screen, so that a wrong restore shows.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        RepeatAt(1, static_cast<std::uint8_t>('A' + (row + col) % 26), row, col,
                 static_cast<std::uint8_t>(0x10 + (col % 7)));
    frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  }
  void TearDown() override {
    frame.Done();
    EXPECT_EQ(alloc_control::Outstanding(), held);
    ScreenTest::TearDown();
  }
  // The usual pair: two columns right of the frame, one row down; one row
  // under it, two columns in.
  void AddDropShadow(std::uint8_t ch = 0xFF) {
    frame.AddShadow(NewNode<Shadow>(ch, ColorPair{0x08, 0x07}, fpRight, std::int16_t{1}, std::int16_t{1}, 2, 8));
    frame.AddShadow(NewNode<Shadow>(ch, ColorPair{0x08, 0x07}, fpBottom, std::int16_t{2}, std::int16_t{1}, 30, 1));
  }
  WindowFrame frame;
  long held = 0;
};

TEST_F(ShadowTest, AttributeShadowChangesOnlyAttributesAndEraseRestoresEveryCell) {
  AddDropShadow();
  const std::vector<Cell> before = Snapshot();
  frame.DrawShadows();
  for (int row = 6; row <= 13; ++row)
    for (int col = 41; col <= 42; ++col) {
      EXPECT_EQ(AttrAt(col, row), 0x08u) << col << "," << row;
      EXPECT_EQ(CharAt(col, row), before[(row - 1) * 80 + col - 1].Ch);
    }
  EXPECT_EQ(AttrAt(13, 13), 0x08u);
  EXPECT_EQ(AttrAt(12, 13), before[12 * 80 + 11].Attr);  // left of the bottom shadow
  EXPECT_EQ(AttrAt(43, 6), before[5 * 80 + 42].Attr);    // right of the side shadow
  frame.EraseShadows();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShadowTest, CharacterShadowDrawnTwiceStillGivesBackTheScreen) {
  AddDropShadow(0xB0);
  const std::vector<Cell> before = Snapshot();
  frame.Draw();
  EXPECT_EQ(CharAt(41, 6), 0xB0u);
  frame.DrawShadows();  // again, without an erase in between
  frame.EraseShadows();
  frame.EraseShadows();  // a second erase has nothing to put back
  std::vector<Cell> after = Snapshot();
  // Only the frame itself remains different from the screen before.
  for (int row = 5; row <= 12; ++row)
    for (int col = 11; col <= 40; ++col) after[(row - 1) * 80 + col - 1] = before[(row - 1) * 80 + col - 1];
  EXPECT_EQ(after, before);
}

TEST_F(ShadowTest, DrawNoShadowsLeavesShadowsOff) {
  AddDropShadow(0xB0);
  frame.DrawNoShadows();
  EXPECT_NE(CharAt(41, 6), 0xB0u);
}

TEST_F(ShadowTest, ShadowsAreClippedToThePositionLimits) {
  AddDropShadow(0xB0);
  frame.SetPosLimits(1, 1, 41, 12);
  const std::vector<Cell> before = Snapshot();
  frame.DrawShadows();
  EXPECT_EQ(CharAt(41, 6), 0xB0u);
  EXPECT_EQ(CharAt(41, 12), 0xB0u);
  EXPECT_EQ(CharAt(42, 6), before[5 * 80 + 41].Ch);    // beyond LimitX2
  EXPECT_EQ(CharAt(41, 13), before[12 * 80 + 40].Ch);  // beyond LimitY2
  EXPECT_EQ(CharAt(20, 13), before[12 * 80 + 19].Ch);  // the bottom shadow is clipped away
  frame.EraseShadows();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShadowTest, ShadowsOffTheScreenAreCutAtItsEdge) {
  frame.SetRect(51, 18, 80, 25);
  frame.SetPosLimits(1, 1, 200, 200);  // limits wider than the screen
  AddDropShadow(0xB0);
  const std::vector<Cell> before = Snapshot();
  frame.DrawShadows();
  EXPECT_EQ(Snapshot()[18 * 80].Ch, before[18 * 80].Ch);  // nothing wrapped to column 1
  frame.EraseShadows();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShadowTest, SetRectResizesShadowsWithTheirSide) {
  AddDropShadow(0xB0);
  frame.SetRect(5, 3, 54, 14);  // 20 wider, 4 taller
  const auto* right = static_cast<const Shadow*>(frame.Shadows.First());
  const auto* bottom = static_cast<const Shadow*>(frame.Shadows.Last());
  EXPECT_EQ(right->Width, 2);
  EXPECT_EQ(right->Height, 12);
  EXPECT_EQ(bottom->Width, 50);
  EXPECT_EQ(bottom->Height, 1);
  EXPECT_EQ(frame.PeekError(), 0);
  const std::vector<Cell> before = Snapshot();
  frame.DrawShadows();
  EXPECT_EQ(CharAt(55, 4), 0xB0u);
  EXPECT_EQ(CharAt(56, 15), 0xB0u);
  EXPECT_EQ(CharAt(7, 15), 0xB0u);
  frame.EraseShadows();
  EXPECT_EQ(Snapshot(), before);
}

// A shadow resized while on the screen still gives back what it covered.
TEST_F(ShadowTest, ShadowResizedWhileDrawnStillRestores) {
  AddDropShadow(0xB0);
  const std::vector<Cell> before = Snapshot();
  frame.DrawShadows();
  frame.SetRect(11, 5, 30, 8);  // smaller: new, smaller storage
  frame.EraseShadows();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShadowTest, MissingMemoryFailsConstructionOrRecordsEightInSetRect) {
  alloc_control::FailAfter(2);  // the cell storage after the object
  EXPECT_EQ(NewNode<Shadow>(std::uint8_t{0xB0}, ColorPair{}, fpRight, std::int16_t{1}, std::int16_t{1}, 2, 8), nullptr);
  alloc_control::Reset();
  EXPECT_EQ(ConstructionStatus, 8);
  EXPECT_EQ(alloc_control::Outstanding(), held);

  AddDropShadow();
  alloc_control::FailAfter(1);
  frame.SetRect(5, 3, 54, 14);
  alloc_control::Reset();
  EXPECT_EQ(frame.TakeError(), 8);
  const auto* right = static_cast<const Shadow*>(frame.Shadows.First());
  const auto* bottom = static_cast<const Shadow*>(frame.Shadows.Last());
  EXPECT_EQ(right->Height, 8);   // unchanged by the failure
  EXPECT_EQ(bottom->Width, 30);  // not reached
}

}  // namespace
