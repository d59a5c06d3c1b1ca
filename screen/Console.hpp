// Console output at the cursor inside the OutputWindow, on the physical
// screen, in CurrentTextAttr. CR, LF, BS and BEL act; output wraps at the
// window's right edge and the window scrolls up at its bottom, so a
// character written in the last column moves the cursor to the next row.
#pragma once

#include <cstdint>
#include <string_view>

struct OutputWindowRect {
  int X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;  // 1-based inclusive
};
extern OutputWindowRect OutputWindow;

// Sets the output window; ignored when invalid. Homes the cursor.
void SetOutputWindow(int x1, int y1, int x2, int y2) noexcept;
// Fills the output window with blanks in CurrentTextAttr and homes the cursor.
void ClearOutputWindow() noexcept;
// Writes s at the cursor; a cursor outside the output window starts at the
// window's nearest cell.
void WriteText(std::string_view s) noexcept;
// Writes s and a line end (CR LF).
void WriteLine(std::string_view s = {}) noexcept;
