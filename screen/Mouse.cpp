// Mouse bookkeeping without a driver: visibility and confinement are kept,
// so that the window system's save and restore steps behave as written.
#include "screen/Mouse.hpp"

bool MousePresent = false;

namespace {
bool shown = false;
MouseRect window;
int mouseCol = 1, mouseRow = 1;
unsigned hides = 0;
}  // namespace

void MouseShow() noexcept { shown = true; }
void MouseHide() noexcept { shown = false; }
bool MouseVisible() noexcept { return shown; }

bool MouseHideSaving() noexcept {
  ++hides;
  const bool was = shown;
  shown = false;
  return was;
}

void MouseRestore(bool wasShown) noexcept {
  if (wasShown) shown = true;
}

void SetMouseWindow(int x1, int y1, int x2, int y2) noexcept { window = MouseRect{x1, y1, x2, y2}; }
MouseRect GetMouseWindow() noexcept { return window; }

void MouseWhere(int& col, int& row, int& buttons) noexcept {
  col = mouseCol;
  row = mouseRow;
  buttons = 0;
}

void MouseMoveTo(int col, int row) noexcept {
  if (col < 1 || row < 1 || col > window.X2 - window.X1 + 1 || row > window.Y2 - window.Y1 + 1) return;
  mouseCol = col;
  mouseRow = row;
}

void EnableMouseEvents() noexcept {}
unsigned MouseHideCount() noexcept { return hides; }
