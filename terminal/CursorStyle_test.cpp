// Cursor shapes of every display kind become the terminal's cursor styles.
#include "terminal/CursorStyle.hpp"

#include <gtest/gtest.h>

#include "screen/Cursor.hpp"

namespace {

TEST(CursorStyle, ShapesOfTheCursorKinds) {
  struct Case {
    std::uint16_t shape;
    TermCursor expected;
  };
  const Case cases[] = {
      {ShapeOfKind(ckNormal), TermCursor::Underline}, {ShapeOfKind(ckInsert), TermCursor::Bar},
      {ShapeOfKind(ckBlock), TermCursor::Block},      {ShapeOfKind(ckHidden), TermCursor::Hidden},
      {0x0B0C, TermCursor::Underline},                {0x090C, TermCursor::Bar},  // monochrome adapter
      {0x000C, TermCursor::Block},                    {0x0307, TermCursor::Bar},  // 43/50 rows
      {0x2607, TermCursor::Hidden},
  };
  for (const Case& c : cases) EXPECT_EQ(TermCursorOfShape(c.shape), c.expected) << std::hex << c.shape;
  EXPECT_EQ(CursorStyleParameter(TermCursor::Underline), 3);
  EXPECT_EQ(CursorStyleParameter(TermCursor::Bar), 5);
  EXPECT_EQ(CursorStyleParameter(TermCursor::Block), 1);
}

}  // namespace
