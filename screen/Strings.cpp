/*
 * Builds padded and centred strings in fixed 255-byte values, and maps case by tables without
 * consulting the locale.
 */
#include "screen/Strings.hpp"

PString CharString(char ch, int n) noexcept {
  PString s;
  // Clamping first keeps memset inside Data and the length inside its byte.
  if (n < 0) n = 0;
  if (n > 255) n = 255;
  std::memset(s.Data, ch, static_cast<std::size_t>(n));
  s.Len = static_cast<std::uint8_t>(n);
  return s;
}

PString PadRight(std::string_view s, int width) noexcept {
  // A width above 255 pads only to 255; one more step would wrap Len to 0.
  PString r(s);
  while (r.Len < width && r.Len < 255) r.Data[r.Len++] = ' ';
  return r;
}

PString CenterText(std::string_view s, int width) noexcept {
  const int len = static_cast<int>(s.size());
  if (len >= width) return PString(s);
  // The division rounds down, so an odd blank goes right: "abc" in 8 gets 2 before and 3 after.
  PString r = CharString(' ', (width - len) / 2);
  r.Append(s);
  return PadRight(r, width);
}

namespace {
// Upper case of 0x80..0xA5 in code page 437.
constexpr std::uint8_t upperHigh[0x26] = {0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49,
                                          0x49, 0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99,
                                          0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5};
// Lower case: the upper-case letters among 0x80..0xA5 and their partners.
constexpr std::uint8_t lowerFrom[8] = {0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5};
// Paired with lowerFrom by index: 0x8E, at 1, gives 0x84.
constexpr std::uint8_t lowerTo[8] = {0x87, 0x84, 0x86, 0x82, 0x91, 0x94, 0x81, 0xA4};
}  // namespace

std::uint8_t ToUpper(std::uint8_t c) noexcept {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
  // Not always reversible: 0x83 becomes plain 0x41, which ToLower turns into 'a'.
  if (c >= 0x80 && c <= 0xA5) return upperHigh[c - 0x80];
  return c;
}

std::uint8_t ToLower(std::uint8_t c) noexcept {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 32);
  for (int i = 0; i < 8; ++i)
    if (lowerFrom[i] == c) return lowerTo[i];
  return c;
}
