// Cursor shapes of every display kind become the terminal's cursor styles.
#include "terminal/CursorStyle.hpp"

#include <gtest/gtest.h>

#include "screen/Cursor.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

// Checks that cursor shapes reach the right terminal style by both routes in TermCursorOfShape: a
// match with a kind of the present display, or else a judgement by scan lines. The first test
// passes shapes straight in, such as 0x090C, a bar because 12 - 9 is more than 1. The second sets
// each kind on several displays and passes on what CursorShape returns.
TEST(CursorStyle, ShapesOfTheCursorKinds) {
  struct Case {
    std::uint16_t shape;
    TermCursor expected;
  };
  const Case cases[] = {
      {ShapeOfKind(ckNormal), TermCursor::Underline},
      {ShapeOfKind(ckInsert), TermCursor::Bar},
      {ShapeOfKind(ckBlock), TermCursor::Block},
      {ShapeOfKind(ckHidden), TermCursor::Hidden},
      {0x0B0C, TermCursor::Underline},
      {0x090C, TermCursor::Bar},  // monochrome adapter
      {0x000C, TermCursor::Block},
      {0x0307, TermCursor::Bar},  // 43/50 rows
      {0x2607, TermCursor::Hidden},
  };
  for (const Case& c : cases) EXPECT_EQ(TermCursorOfShape(c.shape), c.expected) << std::hex << c.shape;
  EXPECT_EQ(CursorStyleParameter(TermCursor::Underline), 3);
  EXPECT_EQ(CursorStyleParameter(TermCursor::Bar), 5);
  EXPECT_EQ(CursorStyleParameter(TermCursor::Block), 1);
}

// On every display the three visible kinds keep their terminal styles,
// whatever scan lines the display gives them.
class CursorStyleDisplayTest : public ScreenTest {
 protected:
  // Each display in the test below lives for one round of its loop, so the screen is started again
  // on the fixture's own host before the base class tears down.
  void TearDown() override {
    StartScreen(&host);
    ScreenTest::TearDown();
  }
};

TEST_F(CursorStyleDisplayTest, EachKindKeepsItsStyleOnEveryDisplay) {
  struct Case {
    const char* display;
    std::uint16_t rows;
    bool color;
  };
  const Case cases[] = {
      {"colour, 25 rows", 25, true}, {"monochrome", 25, false}, {"43 rows", 43, true}, {"50 rows", 50, true}};
  // Indexed by the kind number given to SetCursorKind, so the order matters.
  const TermCursor styles[3] = {TermCursor::Underline, TermCursor::Bar, TermCursor::Block};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    MemoryHost display(80, c.rows, c.color);
    StartScreen(&display);
    for (int kind = 0; kind < 3; ++kind) {
      SetCursorKind(kind);
      EXPECT_EQ(TermCursorOfShape(CursorShape()), styles[kind]) << kind;
    }
    SetCursorKind(ckHidden);
    EXPECT_EQ(TermCursorOfShape(CursorShape()), TermCursor::Hidden);
  }
}

}  // namespace
