// Cursor shapes to terminal cursor styles; the shape encoding is in CursorStyle.hpp.
#include "screen/CursorStyle.hpp"

TermCursor TermCursorOfShape(std::uint16_t shape) noexcept {
  if ((shape & 0x2000) != 0) return TermCursor::Hidden;
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  if (start == 0) return TermCursor::Block;
  if (end - start <= 1) return TermCursor::Underline;
  return TermCursor::Bar;
}

int CursorStyleParameter(TermCursor c) noexcept {
  switch (c) {
    case TermCursor::Underline: return 3;
    case TermCursor::Bar: return 5;
    case TermCursor::Block: return 1;
    case TermCursor::Hidden: break;
  }
  return 0;
}
