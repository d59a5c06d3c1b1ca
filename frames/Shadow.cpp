// Shadows: save the cells under the clipped rectangle, write the shadow, put
// the cells back. Coordinates are 1-based absolute screen cells.
#include "frames/Shadow.hpp"

#include <algorithm>

#include "base/Allocator.hpp"
#include "base/ErrorCodes.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"

// Negative sizes become 0 before the multiplication, so the cell count cannot wrap when it is
// turned into std::size_t. Capacity and Drawn are cleared before storage is requested and stay so
// if that fails.
bool Shadow::Init(std::uint8_t ch, ColorPair colors, FramePos side, std::int16_t dx, std::int16_t dy, int width,
                  int height) noexcept {
  ListNode::Init();
  Saved = nullptr;
  Capacity = 0;
  Drawn = false;
  Ch = ch;
  Colors = colors;
  Side = side;
  DX = dx;
  DY = dy;
  Width = std::max(0, width);
  Height = std::max(0, height);
  const std::size_t cells = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  if (!AllocChecked(Saved, cells * sizeof(Cell))) {
    ConstructionStatus = errNoMemory;
    return false;
  }
  Capacity = cells;
  ConstructionStatus = 0;
  return true;
}

void Shadow::Done(bool dispose) noexcept {
  // The byte count comes from Capacity, so this must run before Capacity is cleared.
  ReleaseChecked(Saved, Capacity * sizeof(Cell));
  Capacity = 0;
  Drawn = false;
  ListNode::Done(dispose);
}

// For a frame (11,5)-(40,12), fpRight with offsets (1,1) and size 2 x 8 gives the anchor (40,5)
// and the rectangle (41,6)-(42,13).
ScreenRect Shadow::RectOn(const ScreenRect& frame) const noexcept {
  int ax = frame.X1, ay = frame.Y1;
  if (Side == fpRight) ax = frame.X2;
  if (Side == fpBottom) ay = frame.Y2;
  const int left = ax + DX;
  const int top = ay + DY;
  return {left, top, left + Width - 1, top + Height - 1};
}

void Shadow::Draw(const ScreenRect& frame, const ScreenRect& limits) noexcept {
  // Must come first: the loops below overwrite Saved, and SavedRect is replaced after them.
  Erase();
  ScreenRect r = RectOn(frame);
  r.X1 = std::max(r.X1, limits.X1);
  r.Y1 = std::max(r.Y1, limits.Y1);
  r.X2 = std::min(r.X2, limits.X2);
  r.Y2 = std::min(r.Y2, limits.Y2);
  // Returns before the mouse is hidden, so hide and restore stay paired; Drawn is false by now.
  // Clipping only shrinks the rectangle, so its cells fit in Capacity.
  if (r.X1 > r.X2 || r.Y1 > r.Y2 || Saved == nullptr) return;
  const std::uint8_t attr = ChooseAttr(Colors);
  const bool wasShown = MouseHideSaving();
  Cell* out = Saved;
  for (int y = r.Y1; y <= r.Y2; ++y)
    for (int x = r.X1; x <= r.X2; ++x) {
      // Cells off the screen are saved as blanks and never written back.
      Cell* c = CellAt(x, y);
      *out++ = c != nullptr ? *c : Cell{};
      if (c == nullptr) continue;
      if (Ch == 0xFF)
        c->Attr = attr;
      else
        *c = Cell{Ch, attr};
    }
  MouseRestore(wasShown);
  SavedRect = r;
  Drawn = true;
}

// Walks SavedRect in the same row order as Draw. The read pointer also advances over cells off the
// screen, because Draw stored a blank for each.
void Shadow::Erase() noexcept {
  if (!Drawn) return;
  const bool wasShown = MouseHideSaving();
  const Cell* in = Saved;
  for (int y = SavedRect.Y1; y <= SavedRect.Y2; ++y)
    for (int x = SavedRect.X1; x <= SavedRect.X2; ++x, ++in)
      if (Cell* c = CellAt(x, y)) *c = *in;
  MouseRestore(wasShown);
  Drawn = false;
}

bool Shadow::Resize(int width, int height) noexcept {
  width = std::max(0, width);
  height = std::max(0, height);
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Any difference replaces the storage, smaller as well as larger.
  if (cells != Capacity) {
    // A shadow still on the screen keeps the cells it saved, so the new
    // storage must hold them as well.
    std::size_t need = cells;
    // A drawn 30 x 1 shadow resized to 20 x 1 keeps 30 cells, so 30 are allocated, not 20.
    std::size_t keep = 0;
    if (Drawn) {
      keep = static_cast<std::size_t>(SavedRect.X2 - SavedRect.X1 + 1) *
             static_cast<std::size_t>(SavedRect.Y2 - SavedRect.Y1 + 1);
      need = std::max(need, keep);
    }
    Cell* fresh = nullptr;
    // The old storage is released only after the new one is filled, so a failure here changes
    // nothing.
    if (!AllocChecked(fresh, need * sizeof(Cell))) return false;
    if (keep > 0) MoveCells(Saved, fresh, static_cast<int>(keep));
    ReleaseChecked(Saved, Capacity * sizeof(Cell));
    Saved = fresh;
    Capacity = need;
  }
  Width = width;
  Height = height;
  return true;
}
