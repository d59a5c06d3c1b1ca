// Tests of the scroll-bar arithmetic, bar and slider drawing, and the
// frame's handling of its bars (slots, drawing, moving with SetRect).
#include "frames/ScrollBar.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "frames/WindowFrame.hpp"
#include "screen/Cells.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

const ScrollBarChars kChars{'#', '.', '<', '>'};
constexpr ColorPair kSlider{0x70, 0x70}, kTrack{0x17, 0x07}, kArrows{0x1F, 0x0F};

// A horizontal bar on row 5 with arrows in columns 10 and 21 and the track
// 11..20.
void MakeBar(ScrollBar& b, std::int32_t lo, std::int32_t hi, bool vertical = false, int fixed = 5, int first = 10,
             int last = 21) {
  b.Init(vertical, fixed, first, last, lo, hi, kChars, kSlider, kTrack, kArrows);
}

TEST(ScrollBarArithmetic, SliderCellAndValueAtCell) {
  const struct {
    std::int32_t lo, hi;
    std::int32_t value;
    int cell;  // SliderCell(value)
    int k;
    std::int32_t valueAt;  // ValueAtCell(k)
  } cases[] = {
      {.lo = 0, .hi = 100, .value = 0, .cell = 11, .k = 11, .valueAt = 0},
      {.lo = 0, .hi = 100, .value = 50, .cell = 15, .k = 15, .valueAt = 44},
      {.lo = 0, .hi = 100, .value = 99, .cell = 19, .k = 19, .valueAt = 88},
      {.lo = 0, .hi = 100, .value = 100, .cell = 20, .k = 20, .valueAt = 100},
      {.lo = 0, .hi = 100, .value = -5, .cell = 11, .k = 5, .valueAt = 0},      // clamped below
      {.lo = 0, .hi = 100, .value = 200, .cell = 20, .k = 30, .valueAt = 100},  // clamped above
      {.lo = -50, .hi = 50, .value = 0, .cell = 15, .k = 12, .valueAt = -39},
      {.lo = 7, .hi = 7, .value = 1000, .cell = 11, .k = 15, .valueAt = 7},  // empty range: the first track cell
      {.lo = 9, .hi = 3, .value = 5, .cell = 11, .k = 11, .valueAt = 9},     // maximum below minimum
      // The whole 32-bit span: the products must not overflow.
      {.lo = INT_MIN, .hi = INT_MAX, .value = 0, .cell = 15, .k = 20, .valueAt = INT_MAX},
      {.lo = INT_MIN, .hi = INT_MAX, .value = INT_MAX, .cell = 20, .k = 11, .valueAt = INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " v " << c.value << " k " << c.k);
    ScrollBar b;
    MakeBar(b, c.lo, c.hi);
    EXPECT_EQ(b.SliderCell(c.value), c.cell);
    EXPECT_EQ(b.ValueAtCell(c.k), c.valueAt);
  }
  // A bar without track cells gives its minimum everywhere.
  ScrollBar tiny;
  MakeBar(tiny, 10, 20, false, 5, 10, 12);
  EXPECT_EQ(tiny.ValueAtCell(11), 10);
  EXPECT_EQ(tiny.ValueAtCell(40), 10);
}

class ScrollBarTest : public ScreenTest {};

TEST_F(ScrollBarTest, DrawWritesArrowsTrackAndTheSliderOnceAValueIsSet) {
  ScrollBar b;
  MakeBar(b, 0, 100);
  b.Draw();
  EXPECT_EQ(RowText(5, 9, 22), " <..........> ");
  EXPECT_EQ(AttrAt(10, 5), 0x1Fu);
  EXPECT_EQ(AttrAt(11, 5), 0x17u);
  EXPECT_FALSE(b.SliderShown());

  b.SetSliderQuiet(50);  // stored, not written
  EXPECT_EQ(RowText(5, 9, 22), " <..........> ");
  EXPECT_TRUE(b.ValueSet());
  b.Draw();
  EXPECT_EQ(RowText(5, 9, 22), " <....#.....> ");
  EXPECT_EQ(AttrAt(15, 5), 0x70u);
  EXPECT_TRUE(b.SliderShown());
}

TEST_F(ScrollBarTest, VerticalBarRunsDownItsColumn) {
  ScrollBar b;
  MakeBar(b, 0, 4, true, 30, 3, 9);
  b.SetSliderQuiet(4);
  b.Draw();
  const std::string want = "<....#>";  // rows 3..9: arrows on 3 and 9, slider on 8
  for (int row = 3; row <= 9; ++row) EXPECT_EQ(CharAt(30, row), static_cast<unsigned>(want[row - 3])) << row;
  EXPECT_EQ(CharAt(30, 10), static_cast<unsigned>(' '));
  EXPECT_EQ(CharAt(31, 3), static_cast<unsigned>(' '));
}

TEST_F(ScrollBarTest, SetSliderRewritesOnlyTheCellsThatChange) {
  ScrollBar b;
  MakeBar(b, 0, 100);
  b.Draw();
  b.SetSlider(50);
  EXPECT_EQ(RowText(5, 10, 21), "<....#.....>");
  b.SetSlider(100);
  EXPECT_EQ(RowText(5, 10, 21), "<.........#>");
  EXPECT_EQ(b.Value, 100);
  EXPECT_EQ(b.Slider, 20);

  // Same cell while shown: nothing is written (a marker stays).
  RepeatAt(1, '@', 5, 20, 0x07);
  b.SetSlider(99 + 1);
  EXPECT_EQ(CharAt(20, 5), static_cast<unsigned>('@'));

  // After ForgetSlider the slider is written again and the old cell, which
  // the caller has overwritten, is left alone.
  RepeatAt(1, '@', 5, 20, 0x07);
  b.ForgetSlider();
  b.SetSlider(0);
  EXPECT_EQ(RowText(5, 10, 21), "<#........@>");
}

TEST_F(ScrollBarTest, SetBarRangeWithRedrawTakesTheSliderOff) {
  ScrollBar b;
  MakeBar(b, 0, 100);
  b.Draw();
  b.SetSlider(50);
  b.SetBarRange(0, 100, true);  // unchanged range: nothing happens
  EXPECT_EQ(RowText(5, 10, 21), "<....#.....>");
  EXPECT_TRUE(b.SliderShown());

  b.SetBarRange(0, 200, true);
  EXPECT_EQ(RowText(5, 10, 21), "<..........>");
  EXPECT_FALSE(b.SliderShown());
  EXPECT_EQ(b.Slider, 13);  // 50 of 0..200
  b.SetSlider(b.Value);
  EXPECT_EQ(RowText(5, 10, 21), "<..#.......>");

  b.SetBarRange(0, 50, false);  // without redraw nothing is written
  EXPECT_EQ(RowText(5, 10, 21), "<..#.......>");
  EXPECT_EQ(b.Slider, 20);
}

TEST_F(ScrollBarTest, BarsWithoutRoomDrawNoSlider) {
  ScrollBar none;
  MakeBar(none, 0, 10, false, 5, 10, 10);  // last <= first: nothing
  none.SetSliderQuiet(3);
  none.Draw();
  EXPECT_EQ(RowText(5), std::string(80, ' '));
  ScrollBar arrows;
  MakeBar(arrows, 0, 10, false, 6, 10, 11);  // arrows only
  arrows.SetSlider(3);
  arrows.Draw();
  EXPECT_EQ(RowText(6, 9, 12), " <> ");
  EXPECT_FALSE(arrows.SliderShown());
}

class FrameBarsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    held = alloc_control::Outstanding();
    frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  }
  void TearDown() override {
    frame.Done();
    EXPECT_EQ(alloc_control::Outstanding(), held);
    ScreenTest::TearDown();
  }
  ScrollBar* NewBar(bool vertical, int fixed, int first, int last) {
    return New<ScrollBar>(vertical, fixed, first, last, std::int32_t{0}, std::int32_t{100}, kChars, kSlider, kTrack,
                          kArrows);
  }
  WindowFrame frame;
  long held = 0;
};

TEST_F(FrameBarsTest, SlotsTakeOwnershipAndUnknownSidesAreIgnored) {
  frame.SetScrollBar(fpRight, NewBar(true, 40, 6, 11));
  frame.SetScrollBar(fpRight, NewBar(true, 40, 5, 12));     // replaces and frees the first
  frame.SetScrollBar(fpTopLeft, NewBar(false, 5, 12, 39));  // not a side: freed
  ASSERT_NE(frame.BarOn(fpRight), nullptr);
  EXPECT_EQ(frame.BarOn(fpRight)->First, 5);
  for (std::uint8_t side : {0, 3, 4, 5, 6, 8, 255}) EXPECT_EQ(frame.BarOn(side), nullptr) << static_cast<int>(side);
  // Operations on sides without a bar do nothing.
  frame.SetSlider(fpLeft, 5);
  frame.SetBarRange(fpTop, 1, 2, true);
  frame.SetSliderQuiet(9, 1);
  EXPECT_EQ(RowText(5), std::string(80, ' '));
}

TEST_F(FrameBarsTest, FrameDrawsItsBarsOverTheBorderAndForgetsSliders) {
  frame.SetScrollBar(fpRight, NewBar(true, 40, 6, 11));
  frame.SetSliderQuiet(fpRight, 100);
  frame.Draw();
  const std::string want = "\xB8<...#>\xBE";  // rows 5..12 of column 40
  for (int row = 5; row <= 12; ++row) EXPECT_EQ(CharAt(40, row), static_cast<unsigned char>(want[row - 5])) << row;
  EXPECT_TRUE(frame.BarOn(fpRight)->SliderShown());
  frame.ForgetSliders();
  EXPECT_FALSE(frame.BarOn(fpRight)->SliderShown());
  frame.SetSlider(fpRight, 0);
  EXPECT_EQ(CharAt(40, 7), static_cast<unsigned>('#'));
}

TEST_F(FrameBarsTest, SetRectMovesEachBarWithItsSide) {
  frame.SetScrollBar(fpTop, NewBar(false, 5, 12, 39));
  frame.SetScrollBar(fpBottom, NewBar(false, 12, 12, 39));
  frame.SetScrollBar(fpLeft, NewBar(true, 11, 6, 11));
  frame.SetScrollBar(fpRight, NewBar(true, 40, 6, 11));
  frame.SetSliderQuiet(fpRight, 100);
  frame.SetRect(5, 3, 54, 14);
  const struct {
    FramePos side;
    int fixed, first, last;
  } want[] = {{fpTop, 3, 6, 53}, {fpBottom, 14, 6, 53}, {fpLeft, 5, 4, 13}, {fpRight, 54, 4, 13}};
  for (const auto& w : want) {
    SCOPED_TRACE(static_cast<int>(w.side));
    const ScrollBar* b = frame.BarOn(w.side);
    EXPECT_EQ(b->Fixed, w.fixed);
    EXPECT_EQ(b->First, w.first);
    EXPECT_EQ(b->Last, w.last);
  }
  EXPECT_EQ(frame.BarOn(fpRight)->Slider, 12);  // recomputed for the longer track
}

}  // namespace
