// The rectangle level of the window family: the interior, its size limits,
// the position limits of the frame, and the rectangle saved by Zoom.
//
// Coordinates are absolute, 1-based screen columns and rows; rectangles are
// inclusive. The interior is stored columns first (X1, X2, then Y1, Y2), while
// every operation takes its coordinates in the order X1, Y1, X2, Y2.
// Invariant after a successful Init: X1 <= X2 and Y1 <= Y2.
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"

// A rectangle stored columns first, as the interior is.
struct ColumnsFirstRect {
  std::uint16_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

class WindowArea : public BaseObject {
 public:
  WindowArea() noexcept = default;

  // Stores the interior and gives the limits their initial values; fails
  // with ConstructionStatus 8100 when X1 > X2 or Y1 > Y2.
  bool Init(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2) noexcept;

  // X2 - X1 + 1 and Y2 - Y1 + 1.
  std::uint16_t Width() const noexcept { return static_cast<std::uint16_t>(X2 - X1 + 1); }
  std::uint16_t Height() const noexcept { return static_cast<std::uint16_t>(Y2 - Y1 + 1); }

  std::uint16_t X1 = 1;
  std::uint16_t X2 = 1;
  std::uint16_t Y1 = 1;
  std::uint16_t Y2 = 1;
  std::uint16_t MinWidth = 1, MinHeight = 1;
  std::uint16_t MaxWidth = 65535, MaxHeight = 65535;
  std::uint16_t LimitX1 = 1, LimitY1 = 1, LimitX2 = 65535, LimitY2 = 65535;
  ColumnsFirstRect UnzoomedRect;
};
