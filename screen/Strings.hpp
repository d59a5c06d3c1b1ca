// Counted strings of at most 255 bytes in code page 437, and the string
// services. Positions are 1-based where an operation speaks of positions.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// A counted string: a length and up to 255 bytes, no allocation.
struct PString {
  std::uint8_t Len = 0;
  char Data[255] = {};

  PString() noexcept = default;
  // Takes the first 255 bytes of s.
  PString(std::string_view s) noexcept { Assign(s); }
  PString(const char* s) noexcept { Assign(std::string_view(s)); }
  void Assign(std::string_view s) noexcept {
    Len = static_cast<std::uint8_t>(s.size() > 255 ? 255 : s.size());
    if (Len > 0) std::memcpy(Data, s.data(), Len);
  }
  std::string_view View() const noexcept { return std::string_view(Data, Len); }
  operator std::string_view() const noexcept { return View(); }
  std::uint8_t operator[](int i) const noexcept { return static_cast<std::uint8_t>(Data[i]); }
  // Appends as much of s as fits.
  void Append(std::string_view s) noexcept {
    const std::size_t room = 255u - Len;
    const std::size_t n = s.size() < room ? s.size() : room;
    if (n > 0) std::memcpy(Data + Len, s.data(), n);
    Len = static_cast<std::uint8_t>(Len + n);
  }
  friend bool operator==(const PString& a, const PString& b) noexcept { return a.View() == b.View(); }
};

// n copies of ch (n at most 255).
PString CharString(char ch, int n) noexcept;
// s padded with blanks on the right to `width` (never cut).
PString PadRight(std::string_view s, int width) noexcept;
// s with (width - length) div 2 blanks before it and the rest after it; s
// unchanged when it is not shorter than width.
PString CenterText(std::string_view s, int width) noexcept;
// Upper and lower case of one character: a..z / A..Z, and the accented
// letters 0x80..0xA5 by the code page 437 case map.
std::uint8_t ToUpper(std::uint8_t c) noexcept;
std::uint8_t ToLower(std::uint8_t c) noexcept;
