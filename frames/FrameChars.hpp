// Places on a frame and the characters a border is drawn with.
//
// A FramePos numbers the four corners and four sides of a frame; the mouse
// hit test of the windows reports the same numbers. FrameChars holds one
// character per FramePos, in FramePos order; 0xFF leaves that element
// undrawn.
#pragma once

#include <cstdint>

enum FramePos : std::uint8_t {
  fpTopLeft = 0,
  fpBottomLeft = 1,
  fpTopRight = 2,
  fpBottomRight = 3,
  fpTop = 4,
  fpBottom = 5,
  fpLeft = 6,
  fpRight = 7,
};

// The character of an element that is not drawn.
inline constexpr std::uint8_t NoFrameChar = 0xFF;

struct FrameChars {
  std::uint8_t Ch[8] = {NoFrameChar, NoFrameChar, NoFrameChar, NoFrameChar,
                        NoFrameChar, NoFrameChar, NoFrameChar, NoFrameChar};
  std::uint8_t operator[](int pos) const noexcept { return Ch[pos]; }
  std::uint8_t& operator[](int pos) noexcept { return Ch[pos]; }
  // True when the element at `pos` is drawn.
  bool Drawn(int pos) const noexcept { return Ch[pos] != NoFrameChar; }
  friend bool operator==(const FrameChars&, const FrameChars&) = default;
};

// Double horizontal and single vertical lines (code page 437).
extern const FrameChars DefaultFrameChars;
// Eight 0xFF: nothing drawn.
extern const FrameChars NoFrameChars;
