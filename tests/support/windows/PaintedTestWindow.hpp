// Test support for the stack and child-window tests: a stacked window that
// paints its own interior, so that any cell a rearrangement puts back in the
// wrong place shows.
//
// Coordinates are absolute, 1-based screen columns and rows.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/ColorPalette.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/StackedWindow.hpp"

namespace painted_test {

// An interior, the letter it is painted with and its text attribute.
struct Place {
  int x1, y1, x2, y2;
  char letter;
  std::uint8_t attr;
};

// A window that paints its interior (its letter, and the row number at the
// start of every row) when it has OptRedrawsContents, and can check, while
// it paints, that the display has not changed since `watch` was taken. Its
// Frame is drawn in attr ^ 0x08, its AltFrame in 0x70.
class PaintedWindow : public StackedWindow {
 public:
  ~PaintedWindow() override { Done(); }
  bool Init(const Place& p, WindowOptions options) {
    letter = p.letter;
    if (!StackedWindow::Init(static_cast<std::uint8_t>(p.x1), static_cast<std::uint8_t>(p.y1),
                             static_cast<std::uint8_t>(p.x2), static_cast<std::uint8_t>(p.y2), DefaultColors, options))
      return false;
    SetTextColors(p.attr, 0xFF);
    Frame.SetFrameColor(p.attr ^ 0x08, 0xFF);
    AltFrame.SetFrameColor(0x70, 0x70);
    return true;
  }
  void DrawContents() noexcept override {
    ++painted;
    if (watch != nullptr && !DiffCells(*watch, Snapshot()).empty()) ++screenChangedWhilePainting;
    // A kept window shows what its ContentsBuffer gave back instead.
    if (HasOption(OptRedrawsContents)) {
      const std::uint8_t attr = ChooseAttr(TextColors);
      for (int y = Y1; y <= Y2; ++y) {
        RepeatAt(Width(), static_cast<std::uint8_t>(letter), y, X1, attr);
        WriteAt(std::to_string(y), y, X1, attr);
      }
    }
    StackedWindow::DrawContents();
  }
  void Deactivate() noexcept override { ++deactivated; }

  char letter = '?';
  int painted = 0;
  int deactivated = 0;
  int screenChangedWhilePainting = 0;
  const std::vector<Cell>* watch = nullptr;
};

// Test-owned windows are destroyed through Done, as the system's own are.
inline std::unique_ptr<PaintedWindow> Owned() {
  return std::unique_ptr<PaintedWindow>(new (std::nothrow) PaintedWindow());
}

inline constexpr WindowOptions Painted = OptFramed | OptRedrawsContents;
inline constexpr WindowOptions Kept = OptFramed | OptKeepContents | OptClearOnDraw;

}  // namespace painted_test
