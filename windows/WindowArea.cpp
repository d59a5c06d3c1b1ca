// The rectangle level of the window family.
#include "windows/WindowArea.hpp"

#include "windows/WindowErrors.hpp"

bool WindowArea::Init(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2) noexcept {
  ConstructionStatus = 0;
  // Only inverted rectangles are refused, before the stored one is touched; x1 equal to x2 gives
  // width 1. Zero coordinates and the screen size are not checked here.
  if (x1 > x2 || y1 > y2) {
    ConstructionStatus = errBadRect;
    return false;
  }
  X1 = x1;
  X2 = x2;
  Y1 = y1;
  Y2 = y2;
  MinWidth = MinHeight = 1;
  MaxWidth = MaxHeight = 65535;
  LimitX1 = LimitY1 = 1;
  LimitX2 = LimitY2 = 65535;
  UnzoomedRect = ColumnsFirstRect{};
  return true;
}
