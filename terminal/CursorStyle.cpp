// Cursor shapes to terminal cursor styles; the shape encoding is in
// CursorStyle.hpp.
#include "terminal/CursorStyle.hpp"

#include "screen/Cursor.hpp"

TermCursor TermCursorOfShape(std::uint16_t shape) noexcept {
  if ((shape & 0x2000) != 0) return TermCursor::Hidden;
  // The shapes of the present display's kinds first: on a display of 43 or
  // 50 rows the normal cursor (5-7) has the lines of the 25-row insert one.
  if (shape == ShapeOfKind(ckNormal)) return TermCursor::Underline;
  if (shape == ShapeOfKind(ckInsert)) return TermCursor::Bar;
  if (shape == ShapeOfKind(ckBlock)) return TermCursor::Block;
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  if (start == 0) return TermCursor::Block;
  if (end - start <= 1) return TermCursor::Underline;
  return TermCursor::Bar;
}

int CursorStyleParameter(TermCursor c) noexcept {
  switch (c) {
    case TermCursor::Underline:
      return 3;
    case TermCursor::Bar:
      return 5;
    case TermCursor::Block:
      return 1;
    case TermCursor::Hidden:
      break;
  }
  return 0;
}
