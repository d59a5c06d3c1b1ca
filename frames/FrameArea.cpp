/*
 * Both setters store their byte arguments as given, widened to 16-bit fields, and leave the
 * frame's own rectangle X1 to Y2 unchanged.
 */
#include "frames/FrameArea.hpp"

void FrameArea::SetSizeLimits(std::uint8_t minWidth, std::uint8_t minHeight, std::uint8_t maxWidth,
                              std::uint8_t maxHeight) noexcept {
  MinWidth = minWidth;
  MinHeight = minHeight;
  MaxWidth = maxWidth;
  MaxHeight = maxHeight;
}

void FrameArea::SetPosLimits(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept {
  LimitX1 = x1;
  LimitY1 = y1;
  LimitX2 = x2;
  LimitY2 = y2;
}
