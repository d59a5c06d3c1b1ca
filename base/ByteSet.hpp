// A set of 8-bit characters, one bit per character code (bit c % 8 of
// byte c / 8), as the dispatcher's AltLetters use it.
#pragma once

#include <cstdint>
#include <string_view>

struct CharSet {
  std::uint8_t Bits[32] = {};

  // True when character `c` is in the set.
  constexpr bool Has(std::uint8_t c) const noexcept { return (Bits[c >> 3] >> (c & 7)) & 1u; }
  // Adds character `c`.
  constexpr void Add(std::uint8_t c) noexcept { Bits[c >> 3] = static_cast<std::uint8_t>(Bits[c >> 3] | (1u << (c & 7))); }
  // Adds every character of `chars`.
  constexpr void Add(std::string_view chars) noexcept {
    for (char c : chars) Add(static_cast<std::uint8_t>(c));
  }
};
