// The border drawn one cell outside a window's interior, with its headers
// and decorations.
//
// The frame's outer rectangle X1, Y1, X2, Y2 (FrameArea) is 1-based and
// absolute; the border is drawn on those cells. Headers are FrameHeader
// nodes in Headers, owned by the frame and drawn in list order after the
// border. The decorations are owned too: at most one ScrollBar per side, in
// ScrollBars[side - fpTop] for the sides fpTop..fpRight, and lists of
// Shadow and HotSpot nodes. The frame keeps no record of being on the
// screen; drawing paints over whatever is there.
//
// Failures after Init are recorded in LastError (8 = not enough memory) and
// collected by the window through TakeError / PeekError.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/ObjectList.hpp"
#include "frames/FrameArea.hpp"
#include "frames/FrameChars.hpp"
#include "frames/FrameHeader.hpp"
#include "frames/HotSpot.hpp"
#include "frames/ScrollBar.hpp"
#include "frames/Shadow.hpp"
#include "screen/ColorPalette.hpp"

class WindowFrame : public FrameArea {
 public:
  WindowFrame() noexcept = default;

  // Empties the three lists and the scroll-bar slots (destroying anything
  // they held) and sets LastError to 0. Never fails.
  void InitEmpty() noexcept;
  // InitEmpty, then stores the rectangle, the colours (pairs 2, 3, 4 of
  // `colors` as they stand) and the characters, and sets HasBorder, the
  // size limits and the position limits (the whole screen). The rectangle
  // is not validated. Never fails.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const FrameChars& chars,
            const ColorPalette& colors) noexcept;

  // Virtual operations, in slot order.
  // Destroys every header, shadow, hot spot and scroll bar.
  void Done(bool dispose = false) noexcept override;
  // FrameColors := (color, MonoFor(color, mono)).
  virtual void SetFrameColor(std::uint8_t color, std::uint8_t mono) noexcept;
  // Records an error.
  virtual void SetError(ErrorCode code) noexcept;
  // Returns LastError and clears it.
  virtual ErrorCode TakeError() noexcept;
  // Returns LastError.
  virtual ErrorCode PeekError() noexcept;
  // DrawNoShadows, then DrawShadows.
  virtual void Draw() noexcept;
  // The border, then the headers in list order, then the scroll bars.
  virtual void DrawNoShadows() noexcept;

  // The interior: the outer rectangle less each side that is drawn.
  ScreenRect InnerRect() const noexcept;
  // Adds a header in HeaderColors; see PutHeaderColored.
  void PutHeader(std::string_view text, HeaderKind kind) noexcept;
  // Builds a header anchored at (X1, Y1), places it and appends it; records
  // 8 and adds nothing when it cannot be built. Draws nothing.
  void PutHeaderColored(std::string_view text, HeaderKind kind, std::uint8_t color, std::uint8_t mono) noexcept;
  // Moves the frame: re-places the headers, rebuilds the edge lines to the
  // new side lengths and moves the decorations. Draws nothing. Records 8
  // and stops when new storage cannot be had.
  void SetRect(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept;

  // The cells the border and the headers are drawn on: the outer rectangle
  // united with every cell a header writes (hidden ones included, since a
  // header may be shown again while the frame is on the screen), within
  // the screen. The shadows save what they cover themselves.
  ScreenRect CoveredRect() const noexcept;
  // The same for the frame as SetRect would leave it at (x1, y1)-(x2, y2):
  // the headers placed again and the edge lines rebuilt there.
  ScreenRect CoveredRectAt(int x1, int y1, int x2, int y2) const noexcept;

  // Writes the shadows (saving what they cover), clipped to the position
  // limits.
  void DrawShadows() noexcept;
  // Puts back what the shadows covered.
  void EraseShadows() noexcept;
  // The scroll bar on side `side` (fpTop..fpRight), or null.
  ScrollBar* BarOn(std::uint8_t side) const noexcept;
  // Moves the slider of the bar on `side`; nothing when there is none.
  void SetSlider(std::uint8_t side, std::int32_t value) noexcept;
  // Stores the slider value of the bar on `side` without drawing.
  void SetSliderQuiet(std::uint8_t side, std::int32_t value) noexcept;
  // Marks the slider of the bar on `side` not shown.
  void ForgetSlider(std::uint8_t side) noexcept;
  // ForgetSlider on every side.
  void ForgetSliders() noexcept;
  // Gives the bar on `side` a new range.
  void SetBarRange(std::uint8_t side, std::int32_t low, std::int32_t high, bool redraw) noexcept;
  // The first hot spot in list order that contains (col, row), with `kind`
  // set to its kind; null and `kind` untouched when none does.
  HotSpot* HitHotSpot(int col, int row, std::uint8_t& kind) const noexcept;

  // Installs `bar` (allocated, e.g. by New<ScrollBar>) on side `side`,
  // destroying the bar there before; the frame owns it from now on. A side
  // outside fpTop..fpRight destroys `bar` instead.
  void SetScrollBar(std::uint8_t side, ScrollBar* bar) noexcept;
  // Appends a hot spot / a shadow the frame then owns (null is ignored).
  void AddHotSpot(HotSpot* spot) noexcept { HotSpots.Append(spot); }
  void AddShadow(Shadow* shadow) noexcept { Shadows.Append(shadow); }

  ColorPair FrameColors{};
  ColorPair HeaderColors{};
  ColorPair ExtraColors{};
  bool HasBorder = false;
  FrameChars Chars{};
  ErrorCode LastError = 0;
  ObjectList Headers;
  ScrollBar* ScrollBars[4] = {nullptr, nullptr, nullptr, nullptr};
  ObjectList Shadows;
  ObjectList HotSpots;

 private:
  // Destroys every header, shadow, hot spot and scroll bar (InitEmpty and
  // Done).
  void ReleaseParts() noexcept;
  // Rebuilds an edge-line header to the new rectangle; false when its new
  // storage cannot be had.
  bool RebuildEdgeLine(FrameHeader& h, const ScreenRect& oldRect) noexcept;
  // The length and offsets of an edge-line header rebuilt from the frame
  // `old` to `now`; false when its anchor names no side (it is then left
  // alone).
  static bool EdgeLineAt(const FrameHeader& h, const ScreenRect& old, const ScreenRect& now, int& length, int& dx,
                         int& dy) noexcept;
  // Moves the scroll bars, shadows and hot spots; false on lack of memory.
  bool MoveDecorations(const ScreenRect& oldRect) noexcept;
};
