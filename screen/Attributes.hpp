// Text attribute arithmetic: high nibble background (bit 7 blink), low
// nibble foreground.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

// attr := (attr AND 0x70) OR n; n >= 16 becomes (n AND 0x0F) OR 0x80.
void SetForeground(std::uint8_t n) noexcept;
// attr := (attr AND 0x8F) OR ((n AND 7) shl 4).
void SetBackground(std::uint8_t n) noexcept;
// The monochrome attribute for a pair: `mono` itself, or when it is 0xFF the
// one derived from `color`.
std::uint8_t MonoFor(std::uint8_t color, std::uint8_t mono) noexcept;
// The member of `pair` for the display in use (UseColorAttrs).
std::uint8_t ChooseAttr(ColorPair pair) noexcept;
