// Tests of the screen services' start: the size taken from the host (never
// more than the screen array holds, and the host told what is used) and the
// cursor shapes of the display kinds.
#include "screen/Screen.hpp"

#include <gtest/gtest.h>

#include "screen/Cursor.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
using ScreenStartTest = ScreenTest;

// The services use as much of the host as the array holds and tell the host
// that size, so that presenting the screen reads only the array (the sanitizer
// build catches a read past it).
TEST_F(ScreenStartTest, TheSizeUsedIsWhatTheArrayHoldsAndTheHostIsTold) {
  struct Case {
    std::uint16_t width, height;
    int usedWidth, usedHeight;
  };
  const Case cases[] = {
      {80, 25, 80, 25}, {132, 60, 132, 60}, {200, 50, 132, 50}, {80, 200, 80, 99}, {40, 10, 40, 10}, {0, 0, 80, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    MemoryHost big(c.width, c.height, true);
    StartScreen(&big);
    EXPECT_EQ(ScreenWidth, c.usedWidth);
    EXPECT_EQ(ScreenHeight, c.usedHeight);
    EXPECT_EQ(big.Width(), c.usedWidth);
    EXPECT_EQ(big.Height(), c.usedHeight);
    // The last cell of the screen in use reaches the host.
    ScreenCells()[c.usedWidth * c.usedHeight - 1] = Cell{'z', 0x1E};
    FlushScreen();
    ASSERT_EQ(big.shown.size(), static_cast<std::size_t>(c.usedWidth * c.usedHeight));
    EXPECT_EQ(big.shown.back().Ch, 'z');
  }
}

// The cursor kinds take the scan lines of the display: 14-line cells on the
// monochrome display, 8-line cells of 43 and 50 rows, the 25-row colour
// shapes otherwise; each maps back to its kind (the terminal cursor style
// of each: terminal/CursorStyle_test.cpp).
TEST_F(ScreenStartTest, CursorShapesFollowTheDisplay) {
  struct Case {
    const char* display;
    std::uint16_t rows;
    bool color;
    std::uint16_t normal, insert, block;
  };
  const Case cases[] = {
      {.display = "colour, 25 rows", .rows = 25, .color = true, .normal = 0x0607, .insert = 0x0507, .block = 0x0007},
      {.display = "monochrome", .rows = 25, .color = false, .normal = 0x0B0C, .insert = 0x090C, .block = 0x000C},
      {.display = "43 rows", .rows = 43, .color = true, .normal = 0x0507, .insert = 0x0307, .block = 0x0007},
      {.display = "50 rows", .rows = 50, .color = true, .normal = 0x0507, .insert = 0x0307, .block = 0x0007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    MemoryHost display(80, c.rows, c.color);
    StartScreen(&display);
    EXPECT_EQ(CursorShape(), c.normal) << "the start shape is the normal kind's";
    const std::uint16_t expected[3] = {c.normal, c.insert, c.block};
    for (int kind = 0; kind < 3; ++kind) {
      SetCursorKind(kind);
      EXPECT_EQ(CursorShape(), expected[kind]) << kind;
      EXPECT_EQ(ShapeOfKind(kind), expected[kind]) << kind;
      EXPECT_EQ(GetCursorKind(), kind);
    }
    SetCursorKind(ckHidden);
    EXPECT_EQ(CursorShape(), 0x2000);
    EXPECT_EQ(GetCursorKind(), ckHidden);
  }
}

}  // namespace
