// The mouse. This host has no mouse driver, so MousePresent is false; the
// visibility bookkeeping still works, so that drawing code can bracket its
// writes with MouseHideSaving and MouseRestore.
#pragma once

#include <cstdint>

enum MouseKey : std::uint16_t {
  mkLeft = 0xEF00,
  mkRight = 0xEE00,
  mkLeftRight = 0xED00,
  mkMiddle = 0xEC00,
  mkLeftMiddle = 0xEB00,
  mkRightMiddle = 0xEA00,
  mkAllButtons = 0xE900,
};

struct MouseRect {
  int X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;
};

extern bool MousePresent;
void MouseShow() noexcept;
void MouseHide() noexcept;
bool MouseVisible() noexcept;
// Hides the pointer and tells whether it was shown.
bool MouseHideSaving() noexcept;
// Shows the pointer again when `wasShown`.
void MouseRestore(bool wasShown) noexcept;
// Confines the pointer to the rectangle (1-based).
void SetMouseWindow(int x1, int y1, int x2, int y2) noexcept;
MouseRect GetMouseWindow() noexcept;
// Column and row within the mouse window, and the buttons held.
void MouseWhere(int& col, int& row, int& buttons) noexcept;
// Moves the pointer (within the mouse window; ignored outside it).
void MouseMoveTo(int col, int row) noexcept;
// Installs the event handler that makes GetKeyOrButton report buttons.
void EnableMouseEvents() noexcept;
// For tests: the number of MouseHideSaving calls since start.
unsigned MouseHideCount() noexcept;
