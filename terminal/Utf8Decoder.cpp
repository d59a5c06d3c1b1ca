// UTF-8 decoding, one byte at a time; the rules are in Utf8Decoder.hpp.
#include "terminal/Utf8Decoder.hpp"

Utf8Decoder::Step Utf8Decoder::Feed(std::uint8_t b, char32_t& out) noexcept {
  if (need_ > 0) {
    if (b < low_ || b > high_) {
      need_ = 0;
      return Step::Retry;
    }
    value_ = (value_ << 6) | (b & 0x3Fu);
    low_ = 0x80;
    high_ = 0xBF;
    if (--need_ > 0) return Step::More;
    out = value_;
    return Step::Char;
  }
  if (b < 0x80) {
    out = b;
    return Step::Char;
  }
  low_ = 0x80;
  high_ = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need_ = 1;
    value_ = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need_ = 2;
    value_ = b & 0x0Fu;
    if (b == 0xE0) low_ = 0xA0;   // no overlong forms
    if (b == 0xED) high_ = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need_ = 3;
    value_ = b & 0x07u;
    if (b == 0xF0) low_ = 0x90;   // no overlong forms
    if (b == 0xF4) high_ = 0x8F;  // nothing above U+10FFFF
  } else {
    // A continuation byte with no lead, or a byte that never occurs in
    // UTF-8 (0xC0, 0xC1, 0xF5 and above).
    return Step::Invalid;
  }
  return Step::More;
}
