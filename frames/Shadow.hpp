// A shadow beside a frame: a rectangle of cells that is written with one
// character, or whose attributes only are changed (Ch = 0xFF), while the
// frame is shown, and whose covered cells are saved and put back.
//
// The rectangle is Width x Height cells from anchor + (DX, DY), where the
// anchor is a corner of the frame (1-based, absolute) named by Side:
// fpTop or fpLeft -> (X1, Y1), fpRight -> (X2, Y1), fpBottom -> (X1, Y2)
// (any other value counts as (X1, Y1)). When drawn it is clipped to the
// frame's position limits. The saved cells are kept row by row for the
// clipped rectangle in Saved.
#pragma once

#include <cstdint>

#include "base/ObjectList.hpp"
#include "frames/FrameArea.hpp"
#include "frames/FrameChars.hpp"

class Shadow : public ListNode {
 public:
  Shadow() noexcept = default;

  // Stores the record and takes storage for Width x Height cells; fails with
  // ConstructionStatus 8 when it cannot be had.
  bool Init(std::uint8_t ch, ColorPair colors, FramePos side, std::int16_t dx, std::int16_t dy, int width,
            int height) noexcept;
  // Releases the cell storage (it does not put the cells back).
  void Done(bool dispose = false) noexcept override;

  // The unclipped rectangle on the frame `frame`; empty (X2 < X1) when the
  // shadow has no cells.
  ScreenRect RectOn(const ScreenRect& frame) const noexcept;
  // Saves the cells under the shadow clipped to `limits`, then writes it. A
  // shadow already drawn is put back first, so drawing twice saves the
  // screen, not the shadow.
  void Draw(const ScreenRect& frame, const ScreenRect& limits) noexcept;
  // Puts the saved cells back; nothing when the shadow is not drawn.
  void Erase() noexcept;
  // Changes the size to width x height, taking new storage when the number
  // of cells grows beyond the storage. False when it cannot be had; the
  // shadow is then unchanged.
  bool Resize(int width, int height) noexcept;
  bool IsDrawn() const noexcept { return Drawn; }

  std::uint8_t Ch = 0xFF;
  ColorPair Colors{};
  FramePos Side = fpRight;
  std::int16_t DX = 0;
  std::int16_t DY = 0;
  int Width = 0;
  int Height = 0;

  // Cell storage: Capacity cells; while Drawn, SavedRect's cells row by row.
  Cell* Saved = nullptr;
  std::size_t Capacity = 0;
  ScreenRect SavedRect{};
  bool Drawn = false;
};
