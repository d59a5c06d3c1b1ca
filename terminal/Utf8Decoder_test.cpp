// The keyboard's UTF-8 decoding: every byte value amid text, the edges of
// the well-formed ranges, and sequences cut short.
#include "terminal/Utf8Decoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What a burst decodes to: "U+XXXX" for a character, "bad" for each unit
// given up, "cut" for a character still open at the end.
std::vector<std::string> Decode(const std::string& bytes) {
  std::vector<std::string> got;
  Utf8Decoder d;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char32_t c = 0;
    switch (d.Feed(static_cast<std::uint8_t>(bytes[i]), c)) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Char: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
        got.emplace_back(buf);
        break;
      }
      case Utf8Decoder::Step::Invalid:
        got.emplace_back("bad");
        break;
      case Utf8Decoder::Step::Retry:
        got.emplace_back("bad");
        --i;  // the byte is fed again
        break;
    }
  }
  if (d.Partial()) got.emplace_back("cut");
  return got;
}

using Units = std::vector<std::string>;

TEST(Utf8Decoder, EveryByteValueAmidTextLosesNothingAroundIt) {
  for (int b = 0; b < 256; ++b) {
    const std::string burst = std::string("a") + static_cast<char>(b) + "z";
    const Units got = Decode(burst);
    char mid[16];
    std::snprintf(mid, sizeof mid, "U+%04X", b);
    // ASCII is itself; any other byte alone is one unit given up.
    const Units expected = {"U+0061", b < 0x80 ? mid : "bad", "U+007A"};
    EXPECT_EQ(got, expected) << "byte " << b;
  }
}

TEST(Utf8Decoder, WellFormedAndMalformedSequences) {
  struct Case {
    const char* bytes;
    Units expected;
  };
  const Case cases[] = {
      {"\xC3\xA9", {"U+00E9"}},
      {"\xE2\x80\x9C\xE2\x80\xA6", {"U+201C", "U+2026"}},
      {"\xF0\x9F\x98\x80", {"U+1F600"}},
      {"\xC2\x80", {"U+0080"}},  // the first two-byte form
      {"\xDF\xBF", {"U+07FF"}},
      {"\xE0\xA0\x80", {"U+0800"}},
      {"\xED\x9F\xBF", {"U+D7FF"}},  // the last before the surrogates
      {"\xEE\x80\x80", {"U+E000"}},
      {"\xF4\x8F\xBF\xBF", {"U+10FFFF"}},
      // Latin-1 text sent to a UTF-8 terminal: each accented letter alone.
      {"caf\xE9 ok", {"U+0063", "U+0061", "U+0066", "bad", "U+0020", "U+006F", "U+006B"}},
      {"\xE9\xE8", {"bad", "cut"}},  // the second starts a character of its own
      // Overlong forms, surrogates and code points beyond the last.
      {"\xC0\xAF", {"bad", "bad"}},
      {"\xE0\x9F\xBF", {"bad", "bad", "bad"}},
      {"\xED\xA0\x80", {"bad", "bad", "bad"}},
      {"\xF0\x8F\xBF\xBF", {"bad", "bad", "bad", "bad"}},
      {"\xF4\x90\x80\x80", {"bad", "bad", "bad", "bad"}},
      // A sequence cut short by another character: the fragment is one
      // unit, the character after it is kept.
      {"\xE2\x80x", {"bad", "U+0078"}},
      {"\xE2\x80\xC3\xA9", {"bad", "U+00E9"}},
      {"\xF0\x9F\x98", {"cut"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.bytes;
}

}  // namespace
