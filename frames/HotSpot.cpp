// Hot-spot hit tests and how a hot spot follows its frame. Coordinates are
// 1-based absolute screen cells; offsets count from the anchor corner.
#include "frames/HotSpot.hpp"

#include <algorithm>

bool HotSpot::Init(std::uint8_t kind, int width, int height, std::int16_t dx, std::int16_t dy, FramePos anchor,
                   HeaderKind placement) noexcept {
  ListNode::Init();
  Kind = kind;
  Width = std::max(0, width);
  Height = std::max(0, height);
  DX = dx;
  DY = dy;
  Anchor = anchor;
  Placement = placement;
  return true;
}

void HotSpot::AnchorCorner(int x1, int y1, int x2, int y2, int& ax, int& ay) const noexcept {
  switch (Anchor) {
    case fpBottomLeft:
    case fpBottom:
      ax = x1, ay = y2;
      break;
    case fpTopRight:
    case fpRight:
      ax = x2, ay = y1;
      break;
    case fpBottomRight:
      ax = x2, ay = y2;
      break;
    default:
      ax = x1, ay = y1;
      break;
  }
}

bool HotSpot::HitTest(int col, int row, int x1, int y1, int x2, int y2, std::uint8_t& kind) const noexcept {
  int ax, ay;
  AnchorCorner(x1, y1, x2, y2, ax, ay);
  const int left = ax + DX;
  const int top = ay + DY;
  if (col < left || col >= left + Width || row < top || row >= top + Height) return false;
  kind = Kind;
  return true;
}

// A spot with a header placement is placed like a header of its width on
// the new rectangle (the header rules give offsets from (X1, Y1), which are
// turned into offsets from the spot's own anchor) and keeps its size. Any
// other spot on the top or bottom side widens by the change of width, one
// on the left or right side lengthens by the change of height, and one
// anchored on a corner keeps its size; its anchor carries it along.
void HotSpot::FollowFrame(const ScreenRect& oldRect, const ScreenRect& newRect, bool hasBorder) noexcept {
  if (Placement >= hkTopLeft && Placement <= hkBottomRight) {
    const int f = hasBorder ? 1 : 0;
    const int width = newRect.X2 - newRect.X1 + 1;
    int dx;
    if (Placement == hkTopLeft || Placement == hkBottomLeft)
      dx = f;
    else if (Placement == hkTopCenter || Placement == hkBottomCenter)
      dx = std::max(f, (width - 2 * f - Width) / 2 + 1);
    else
      dx = std::max(f, width - Width - 1);
    const int dy = Placement <= hkTopRight ? 0 : newRect.Y2 - newRect.Y1;
    int ax, ay;
    AnchorCorner(newRect.X1, newRect.Y1, newRect.X2, newRect.Y2, ax, ay);
    DX = static_cast<std::int16_t>(newRect.X1 + dx - ax);
    DY = static_cast<std::int16_t>(newRect.Y1 + dy - ay);
    Height = 1;
    return;
  }
  const int dWidth = (newRect.X2 - newRect.X1) - (oldRect.X2 - oldRect.X1);
  const int dHeight = (newRect.Y2 - newRect.Y1) - (oldRect.Y2 - oldRect.Y1);
  if (Anchor == fpTop || Anchor == fpBottom) Width = std::max(0, Width + dWidth);
  if (Anchor == fpLeft || Anchor == fpRight) Height = std::max(0, Height + dHeight);
}
