// A set of the values 0 to 255 as 256 bits, one bit per value (value v is
// bit v mod 8 of byte v div 8). Values above 255 are never members: adding
// or removing one changes nothing.
//
// Two names say what a set holds: a CharSet holds 8-bit characters (the
// dispatcher's AltLetters, the memo's WordDelimiters), a CommandSet command
// codes (a window's ExitCommands, the memo's ReadOnlyCommands).
#pragma once

#include <cstdint>
#include <string_view>

struct ByteSet {
  std::uint8_t Bits[32] = {};

  // True when `v` is in the set.
  constexpr bool Contains(unsigned v) const noexcept { return v <= 255 && ((Bits[v >> 3] >> (v & 7)) & 1u) != 0; }
  // Adds `v`.
  constexpr void Add(unsigned v) noexcept {
    if (v <= 255) Bits[v >> 3] = static_cast<std::uint8_t>(Bits[v >> 3] | (1u << (v & 7)));
  }
  // Adds every character of `chars`.
  constexpr void Add(std::string_view chars) noexcept {
    for (char c : chars) Add(static_cast<std::uint8_t>(c));
  }
  // Removes `v`.
  constexpr void Remove(unsigned v) noexcept {
    if (v <= 255) Bits[v >> 3] = static_cast<std::uint8_t>(Bits[v >> 3] & ~(1u << (v & 7)));
  }
};

using CharSet = ByteSet;
using CommandSet = ByteSet;
