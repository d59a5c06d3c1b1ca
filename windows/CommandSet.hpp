// A set of the command codes 0 to 255, as 256 bits (code c is bit c mod 8
// of byte c div 8). Codes above 255 are never members.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

struct CommandSet {
  std::uint8_t Bits[32] = {};

  bool Contains(CommandCode c) const noexcept { return c <= 255 && (Bits[c >> 3] & (1u << (c & 7))) != 0; }
  void Add(CommandCode c) noexcept {
    if (c <= 255) Bits[c >> 3] = static_cast<std::uint8_t>(Bits[c >> 3] | (1u << (c & 7)));
  }
  void Remove(CommandCode c) noexcept {
    if (c <= 255) Bits[c >> 3] = static_cast<std::uint8_t>(Bits[c >> 3] & ~(1u << (c & 7)));
  }
};
