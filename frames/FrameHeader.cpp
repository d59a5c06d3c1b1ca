// Placing and drawing headers. Offsets are relative to the anchor corner;
// the rectangle passed in is the frame's outer rectangle (1-based, absolute).
#include "frames/FrameHeader.hpp"

#include <algorithm>
#include <cstring>

#include "base/Allocator.hpp"
#include "base/ErrorCodes.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"

namespace {
std::size_t Clamp255(std::size_t n) noexcept { return n > 255 ? 255 : n; }
}  // namespace

bool FrameHeader::Init(std::string_view text, std::uint8_t color, std::uint8_t mono, std::int16_t dx, std::int16_t dy,
                       HeaderKind kind, FramePos anchor) noexcept {
  ListNode::Init();
  Text = nullptr;
  TextSpace = 0;
  const std::size_t len = Clamp255(text.size());
  if (!AllocChecked(Text, len + 1)) {
    ConstructionStatus = errNoMemory;
    return false;
  }
  Text[0] = static_cast<std::uint8_t>(len);
  std::memcpy(Text + 1, text.data(), len);
  TextSpace = static_cast<std::uint8_t>(len);
  Colors = ColorPair{color, mono};
  Flags = 0;
  DX = dx;
  DY = dy;
  Kind = kind;
  Anchor = anchor;
  ConstructionStatus = 0;
  return true;
}

void FrameHeader::Done(bool dispose) noexcept {
  ReleaseChecked(Text, static_cast<std::size_t>(TextSpace) + 1);
  TextSpace = 0;
  ListNode::Done(dispose);
}

std::string_view FrameHeader::TextView() const noexcept {
  if (Text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(Text + 1), Text[0]);
}

void FrameHeader::AnchorCorner(int x1, int y1, int x2, int y2, int& ax, int& ay) const noexcept {
  ax = (Anchor == fpTopRight || Anchor == fpBottomRight) ? x2 : x1;
  ay = (Anchor == fpBottomLeft || Anchor == fpBottomRight) ? y2 : y1;
}

void FrameHeader::Place(int x1, int y1, int x2, int y2, bool hasBorder) noexcept {
  if (Kind == hkFixed || Kind == hkEdgeLine) return;
  int dx = DX, dy = DY;
  PlacedOffsets(x1, y1, x2, y2, hasBorder, dx, dy);
  DX = static_cast<std::int16_t>(dx);
  DY = static_cast<std::int16_t>(dy);
}

void FrameHeader::PlacedOffsets(int x1, int y1, int x2, int y2, bool hasBorder, int& dx, int& dy) const noexcept {
  dx = DX;
  dy = DY;
  if (Kind == hkFixed || Kind == hkEdgeLine) return;
  const int f = hasBorder ? 1 : 0;
  const int len = static_cast<int>(TextView().size());
  const int width = x2 - x1 + 1;
  dy = Kind <= hkTopRight ? 0 : y2 - y1;
  switch (Kind) {
    case hkTopLeft:
    case hkBottomLeft:
      dx = f;
      break;
    case hkTopCenter:
    case hkBottomCenter:
      // C++ division truncates toward zero, as the placement rule wants.
      dx = std::max(f, (width - 2 * f - len) / 2 + 1);
      break;
    default:  // the right kinds end one column left of x2
      dx = std::max(f, width - len - 1);
      break;
  }
}

ScreenRect FrameHeader::GetRect(int x1, int y1, int x2, int y2) const noexcept {
  int ax, ay;
  AnchorCorner(x1, y1, x2, y2, ax, ay);
  const int col = ax + DX;
  const int row = ay + DY;
  const int len = static_cast<int>(TextView().size());
  // A vertical edge line covers a column, not a row.
  if (Kind == hkEdgeLine && (Anchor == fpLeft || Anchor == fpRight)) return {col, row, col, row + len - 1};
  return {col, row, col + len - 1, row};
}

ScreenRect FrameHeader::DrawnRect(int x1, int y1, int x2, int y2, bool hasBorder) const noexcept {
  if (IsHidden()) return {1, 1, 0, 0};
  return DrawnRectWith(DX, DY, static_cast<int>(TextView().size()), x1, y1, x2, y2, hasBorder);
}

ScreenRect FrameHeader::DrawnRectWith(int dx, int dy, int length, int x1, int y1, int x2, int y2,
                                      bool hasBorder) const noexcept {
  constexpr ScreenRect none{1, 1, 0, 0};
  if (length <= 0) return none;
  int ax, ay;
  AnchorCorner(x1, y1, x2, y2, ax, ay);
  const int col = ax + dx;
  const int row = ay + dy;
  if (row < 1 || col < 1) return none;
  if (Kind == hkEdgeLine) {
    // A vertical line is written downwards; cells below the screen are
    // skipped. Other anchors name no side: nothing is drawn.
    if (Anchor == fpLeft || Anchor == fpRight) {
      if (col > ScreenWidth || row > ScreenHeight) return none;
      return {col, row, col, std::min(row + length - 1, static_cast<int>(ScreenHeight))};
    }
    if (Anchor != fpTop && Anchor != fpBottom) return none;
  }
  // Along a row, cut at the screen's right edge rather than wrapping onto
  // the next row, or, for an aligned header that starts on the frame, where
  // the frame's room ends.
  int room = ScreenWidth + 1 - col;
  if (Kind != hkFixed && Kind != hkEdgeLine && y1 <= row && row <= y2 && x1 <= col && col < x2)
    room = x2 - col + (hasBorder ? 0 : 1);
  if (room <= 0 || row > ScreenHeight) return none;
  return {col, row, col + std::min(room, length) - 1, row};
}

void FrameHeader::Draw(int x1, int y1, int x2, int y2, bool hasBorder) noexcept {
  const ScreenRect r = DrawnRect(x1, y1, x2, y2, hasBorder);
  if (r.X2 < r.X1) return;
  const std::uint8_t attr = ChooseAttr(Colors);
  const std::string_view text = TextView();
  const bool wasShown = MouseHideSaving();
  if (Kind == hkEdgeLine && (Anchor == fpLeft || Anchor == fpRight))
    WriteDown(text, r.Y1, r.X1, attr);
  else
    WriteAt(text.substr(0, static_cast<std::size_t>(r.X2 - r.X1 + 1)), r.Y1, r.X1, attr);
  MouseRestore(wasShown);
}

bool FrameHeader::SetText(std::string_view text, std::int16_t dx, std::int16_t dy) noexcept {
  const std::size_t len = Clamp255(text.size());
  if (Text == nullptr || len > TextSpace) {
    // Take the new storage before giving back the old, so that a failure
    // leaves the header with its old text and offsets.
    std::uint8_t* fresh = nullptr;
    if (!AllocChecked(fresh, len + 1)) return false;
    if (Text != nullptr) ReleaseChecked(Text, static_cast<std::size_t>(TextSpace) + 1);
    Text = fresh;
    TextSpace = static_cast<std::uint8_t>(len);
  }
  Text[0] = static_cast<std::uint8_t>(len);
  std::memmove(Text + 1, text.data(), len);
  DX = dx;
  DY = dy;
  return true;
}
