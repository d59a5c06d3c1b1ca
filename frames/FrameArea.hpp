// The rectangle part of a window frame: where the frame lies and the limits
// the window keeps in step with its own.
//
// All coordinates are 1-based absolute screen columns and rows; rectangles
// are inclusive. The frame never reads the size limits itself; the position
// limits are the clipping rectangle of its shadows.
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"

// An inclusive rectangle of screen cells: left column, top row, right
// column, bottom row.
struct ScreenRect {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class FrameArea : public BaseObject {
 public:
  FrameArea() noexcept = default;

  // The outer rectangle.
  ScreenRect GetRect() const noexcept { return {X1, Y1, X2, Y2}; }
  // Stores the size limits (the window calls this when its own change).
  void SetSizeLimits(std::uint8_t minWidth, std::uint8_t minHeight, std::uint8_t maxWidth,
                     std::uint8_t maxHeight) noexcept;
  // Stores the position limits, which clip the shadows.
  void SetPosLimits(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept;

  std::uint16_t X1 = 1, Y1 = 1, X2 = 1, Y2 = 1;
  std::uint16_t MinWidth = 1, MinHeight = 1, MaxWidth = 1, MaxHeight = 1;
  std::uint16_t LimitX1 = 1, LimitY1 = 1, LimitX2 = 1, LimitY2 = 1;
};
