// A mouse hot spot on a frame: a rectangle of cells with a kind number that
// the window's mouse hit test reports (5 = a scroll bar; 1 to 4 the arrows
// of a vertical and a horizontal bar; 6 and above defined by the owner).
//
// The rectangle is Width x Height cells from anchor + (DX, DY), where the
// anchor is a corner of the frame it is tested against (1-based, absolute):
// fpTopLeft, fpTop, fpLeft -> (X1, Y1); fpBottomLeft, fpBottom -> (X1, Y2);
// fpTopRight, fpRight -> (X2, Y1); fpBottomRight -> (X2, Y2).
#pragma once

#include <cstdint>

#include "base/ObjectList.hpp"
#include "frames/FrameChars.hpp"
#include "frames/FrameHeader.hpp"

class HotSpot : public ListNode {
 public:
  HotSpot() noexcept = default;

  // Stores the record. A `placement` of hkTopLeft..hkBottomRight makes the
  // frame's SetRect place the spot like a header of that kind, Width wide
  // and one row high; hkFixed (and hkEdgeLine) leave it to the size rules.
  bool Init(std::uint8_t kind, int width, int height, std::int16_t dx, std::int16_t dy, FramePos anchor,
            HeaderKind placement = hkFixed) noexcept;

  // The anchor corner of the frame (x1, y1)-(x2, y2).
  void AnchorCorner(int x1, int y1, int x2, int y2, int& ax, int& ay) const noexcept;
  // True, with `kind` set to the spot's kind, when (col, row) lies within
  // the spot on the frame (x1, y1)-(x2, y2); false and `kind` untouched
  // otherwise.
  bool HitTest(int col, int row, int x1, int y1, int x2, int y2, std::uint8_t& kind) const noexcept;
  // Follows the frame from old to new rectangle (see HotSpot.cpp).
  void FollowFrame(const ScreenRect& oldRect, const ScreenRect& newRect, bool hasBorder) noexcept;

  std::uint8_t Kind = 0;
  int Width = 0;
  int Height = 0;
  std::int16_t DX = 0;
  std::int16_t DY = 0;
  FramePos Anchor = fpTopLeft;
  HeaderKind Placement = hkFixed;
};
