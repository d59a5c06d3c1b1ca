// The screen state. The physical screen is a fixed array big enough for the
// largest display the services accept; only the first ScreenWidth x
// ScreenHeight cells are in use.
#include "screen/Screen.hpp"

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"

std::uint16_t ScreenWidth = 80;
std::uint16_t ScreenHeight = 25;
std::uint8_t CurrentTextAttr = 0x07;
bool UseColorAttrs = true;
bool FindShadowBuffer = false;

namespace {
Cell physical[MaxScreenCells];
Cell* target = nullptr;
Host* host = nullptr;
}  // namespace

Cell* ScreenCells() noexcept { return physical; }
Cell* WriteTarget() noexcept { return target != nullptr ? target : physical; }
void SetWriteTarget(Cell* t) noexcept { target = t; }
Host* CurrentHost() noexcept { return host; }

void ReinitScreen() noexcept {
  if (host == nullptr) return;
  int w = host->Width();
  int h = host->Height();
  if (w < 1 || h < 1) {
    w = 80;
    h = 25;
  }
  // A host larger than the array is used as far as the array holds it, and
  // told so: it must never read (or be written) past the array.
  if (w > MaxScreenWidth) w = MaxScreenWidth;
  if (h > MaxScreenCells / w) h = MaxScreenCells / w;
  ScreenWidth = static_cast<std::uint16_t>(w);
  ScreenHeight = static_cast<std::uint16_t>(h);
  host->UseSize(ScreenWidth, ScreenHeight);
  UseColorAttrs = host->HasColor();
  // The cursor's scan lines depend on the display: no colour stands for the
  // monochrome adapter.
  SetCursorShapesFor(!UseColorAttrs, ScreenHeight);
}

bool AwaitScreenSize(std::uint16_t width, std::uint16_t height) noexcept {
  return host == nullptr || host->AwaitSize(width, height);
}

void StartScreen(Host* h) noexcept {
  host = h;
  target = nullptr;
  ReinitScreen();
  for (Cell& c : physical) c = Cell{' ', 0x07};
  OutputWindow = OutputWindowRect{1, 1, ScreenWidth, ScreenHeight};
  SetCursorState(CursorState{0x0101, ShapeOfKind(ckNormal)});
  // The attribute of the cell under the cursor, blink bit cleared.
  CurrentTextAttr = physical[0].Attr & 0x7F;
  MousePresent = false;
}

void FlushScreen() noexcept {
  if (host == nullptr) return;
  host->Present(physical, CursorColumn(), CursorRow(), CursorShape());
}

void RepaintScreen() noexcept {
  if (host != nullptr) host->Repaint();
}
