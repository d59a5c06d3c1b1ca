// Tests of hot-spot hit tests by anchor, the frame's first-match search,
// and how hot spots follow the frame through SetRect.
#include "frames/HotSpot.hpp"

#include <gtest/gtest.h>

#include "frames/WindowFrame.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

// Frame (11,5)-(40,12).
constexpr int X1 = 11, Y1 = 5, X2 = 40, Y2 = 12;

TEST(HotSpotTest, HitTestCountsFromTheAnchorCorner) {
  const struct {
    FramePos anchor;
    int left, top;  // the spot's top-left cell: anchor + (1, -1)
  } cases[] = {
      {fpTopLeft, 12, 4}, {fpTop, 12, 4},      {fpLeft, 12, 4},  {fpBottomLeft, 12, 11},
      {fpBottom, 12, 11}, {fpTopRight, 41, 4}, {fpRight, 41, 4}, {fpBottomRight, 41, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    HotSpot spot;
    spot.Init(7, 3, 2, 1, -1, c.anchor);
    const struct {
      int dc, dr;
      bool hit;
    } probes[] = {{0, 0, true}, {2, 1, true}, {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 2, false}};
    for (const auto& p : probes) {
      std::uint8_t kind = 99;
      EXPECT_EQ(spot.HitTest(c.left + p.dc, c.top + p.dr, X1, Y1, X2, Y2, kind), p.hit) << p.dc << "," << p.dr;
      EXPECT_EQ(kind, p.hit ? 7 : 99);
    }
  }
}

TEST(HotSpotTest, EmptySpotIsNeverHit) {
  HotSpot spot;
  spot.Init(5, 0, 4, 0, 0, fpTopLeft);
  std::uint8_t kind = 0;
  EXPECT_FALSE(spot.HitTest(X1, Y1, X1, Y1, X2, Y2, kind));
}

class FrameHotSpotTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    held = alloc_control::Outstanding();
    frame.Init(X1, Y1, X2, Y2, DefaultFrameChars, DefaultColors);
  }
  void TearDown() override {
    frame.Done();
    EXPECT_EQ(alloc_control::Outstanding(), held);  // the frame freed its spots
    ScreenTest::TearDown();
  }
  HotSpot* Add(std::uint8_t kind, int w, int h, std::int16_t dx, std::int16_t dy, FramePos anchor,
               HeaderKind placement = hkFixed) {
    HotSpot* s = NewNode<HotSpot>(kind, w, h, dx, dy, anchor, placement);
    frame.AddHotSpot(s);
    return s;
  }
  WindowFrame frame;
  long held = 0;
};

TEST_F(FrameHotSpotTest, FirstSpotInListOrderWins) {
  HotSpot* bar = Add(5, 1, 6, 0, 1, fpRight);    // the right side below the corner
  HotSpot* arrow = Add(1, 1, 1, 0, 1, fpRight);  // overlaps the bar's first cell
  std::uint8_t kind = 0;
  EXPECT_EQ(frame.HitHotSpot(X2, Y1 + 1, kind), bar);
  EXPECT_EQ(kind, 5);
  kind = 0;
  EXPECT_EQ(frame.HitHotSpot(X2, Y1, kind), nullptr);
  EXPECT_EQ(kind, 0);
  (void)arrow;
}

TEST_F(FrameHotSpotTest, SetRectStretchesSideSpotsAndKeepsCornerSpots) {
  HotSpot* title = Add(8, 6, 3, 0, 0, fpTopLeft, hkTopCenter);  // first: wins over `top`
  HotSpot* top = Add(6, 28, 1, 1, 0, fpTop);
  HotSpot* right = Add(5, 1, 6, 0, 1, fpRight);
  HotSpot* corner = Add(7, 2, 2, -1, -1, fpBottomRight);
  frame.SetRect(5, 3, 54, 14);  // 20 columns wider, 4 rows taller
  EXPECT_EQ(top->Width, 48);
  EXPECT_EQ(right->Height, 10);
  EXPECT_EQ(corner->Width, 2);
  EXPECT_EQ(corner->Height, 2);
  // Placed like a centred header six wide, one row high.
  EXPECT_EQ(title->DX, 22);
  EXPECT_EQ(title->DY, 0);
  EXPECT_EQ(title->Height, 1);

  std::uint8_t kind = 0;
  EXPECT_EQ(frame.HitHotSpot(53, 14, kind), corner);  // follows the corner
  EXPECT_EQ(frame.HitHotSpot(54, 13, kind), right);   // the bottom of the longer side
  EXPECT_EQ(frame.HitHotSpot(53, 3, kind), top);
  EXPECT_EQ(frame.HitHotSpot(27, 3, kind), title);
  EXPECT_EQ(frame.HitHotSpot(33, 3, kind), top);
}

// A header-placed spot anchored on another corner keeps the header's
// position; its offsets are turned into offsets from its own anchor.
TEST_F(FrameHotSpotTest, PlacedSpotOnAnotherAnchorLandsWhereTheHeaderWould) {
  HotSpot* spot = Add(9, 4, 1, 0, 0, fpBottomRight, hkBottomRight);
  frame.SetRect(5, 3, 54, 14);
  std::uint8_t kind = 0;
  EXPECT_EQ(frame.HitHotSpot(50, 14, kind), spot);  // 4 wide, ending at X2 - 1
  EXPECT_EQ(frame.HitHotSpot(53, 14, kind), spot);
  EXPECT_EQ(frame.HitHotSpot(54, 14, kind), nullptr);
  EXPECT_EQ(frame.HitHotSpot(49, 14, kind), nullptr);
}

}  // namespace
