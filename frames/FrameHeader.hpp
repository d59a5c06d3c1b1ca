// A text placed on a frame: a title, a status text, or an edge line.
//
// A header lies at an offset (DX, DY) from one corner of the frame (its
// Anchor): fpBottomLeft -> (X1, Y2), fpTopRight -> (X2, Y1), fpBottomRight
// -> (X2, Y2), every other place -> (X1, Y1). The frame rectangle is passed
// in by the owning frame (1-based, absolute); the header keeps only its
// offsets, so it follows the frame when the frame moves. Place computes the
// offsets for the aligned kinds; hkFixed keeps the offsets it was given and
// hkEdgeLine is a line of characters along side 4 to 7 named by Anchor.
//
// The text lives in storage owned by the header: a length byte followed by
// the characters, TextSpace bytes of room.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/ObjectList.hpp"
#include "frames/FrameArea.hpp"
#include "frames/FrameChars.hpp"

enum HeaderKind : std::uint8_t {
  hkFixed = 0,
  hkEdgeLine = 1,
  hkTopLeft = 2,
  hkTopCenter = 3,
  hkTopRight = 4,
  hkBottomLeft = 5,
  hkBottomCenter = 6,
  hkBottomRight = 7,
};

// Flag bit: the header is not drawn.
inline constexpr std::uint8_t HeaderHidden = 0x01;

class FrameHeader : public ListNode {
 public:
  FrameHeader() noexcept = default;

  // Copies `text` (at most 255 bytes) into storage of exactly its length
  // plus the length byte and stores the rest. Fails with ConstructionStatus
  // 8 when that storage cannot be had, leaving nothing allocated.
  bool Init(std::string_view text, std::uint8_t color, std::uint8_t mono, std::int16_t dx, std::int16_t dy,
            HeaderKind kind, FramePos anchor) noexcept;
  // Releases the text storage.
  void Done(bool dispose = false) noexcept override;
  // Draws the header on the frame (x1, y1)-(x2, y2).
  virtual void Draw(int x1, int y1, int x2, int y2, bool hasBorder) noexcept;
  // The cells the header covers on that frame, unclipped.
  virtual ScreenRect GetRect(int x1, int y1, int x2, int y2) const noexcept;
  // Computes DX and DY for the aligned kinds on that frame.
  virtual void Place(int x1, int y1, int x2, int y2, bool hasBorder) noexcept;

  // The offsets Place gives on that frame (DX, DY as they are for hkFixed
  // and hkEdgeLine), without storing them.
  void PlacedOffsets(int x1, int y1, int x2, int y2, bool hasBorder, int& dx, int& dy) const noexcept;
  // The cells Draw writes on that frame: a row or a column of them, cut
  // where Draw cuts the text; X2 < X1 when it writes none.
  ScreenRect DrawnRect(int x1, int y1, int x2, int y2, bool hasBorder) const noexcept;
  // The cells the header, shown, with the offsets dx, dy and a text of
  // `length`, would write on that frame.
  ScreenRect DrawnRectWith(int dx, int dy, int length, int x1, int y1, int x2, int y2, bool hasBorder) const noexcept;

  // Replaces the text and the offsets, taking larger storage when needed.
  // False when that storage cannot be had; the header then keeps its old
  // text and offsets.
  bool SetText(std::string_view text, std::int16_t dx, std::int16_t dy) noexcept;
  // True when HeaderHidden is set.
  bool IsHidden() const noexcept { return (Flags & HeaderHidden) != 0; }
  // The current text (empty when there is no storage).
  std::string_view TextView() const noexcept;
  // The anchor corner of the frame (x1, y1)-(x2, y2) the offsets count from.
  void AnchorCorner(int x1, int y1, int x2, int y2, int& ax, int& ay) const noexcept;

  // Length byte then the characters; null before Init or after Done.
  std::uint8_t* Text = nullptr;
  std::uint8_t TextSpace = 0;
  ColorPair Colors{};
  std::uint8_t Flags = 0;
  std::int16_t DX = 0;
  std::int16_t DY = 0;
  HeaderKind Kind = hkFixed;
  FramePos Anchor = fpTopLeft;
};
