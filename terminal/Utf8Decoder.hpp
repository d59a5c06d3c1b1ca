// UTF-8 decoding of the keyboard's bytes, one byte at a time.
//
// The terminal host reads the terminal's input as bytes and decodes it here
// itself, rather than through the terminal library's wide-character read,
// which gives up the rest of a burst at its first invalid byte. A
// malformed sequence (a stray continuation byte, a lead byte without its
// continuation bytes, an overlong form, a surrogate, a code point above
// U+10FFFF) is given up as one unit, and the byte that showed it wrong starts
// afresh, so that nothing before or after it is lost. Which sequences are
// well formed follows the Unicode standard's table of well-formed UTF-8 byte
// sequences (the second byte's range depends on the lead byte).
#pragma once

#include <cstdint>

class Utf8Decoder {
 public:
  enum class Step : std::uint8_t {
    More,     // the byte was taken; the character needs more bytes
    Char,     // a character is complete (out)
    Invalid,  // the bytes so far, this one included, form no character
    Retry,    // the bytes before this one form no character; feed this byte again
  };

  Step Feed(std::uint8_t b, char32_t& out) noexcept;
  // Whether a character has been started and not finished.
  bool Partial() const noexcept { return need_ > 0; }

 private:
  char32_t value_ = 0;
  int need_ = 0;                           // continuation bytes still to come
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
};
