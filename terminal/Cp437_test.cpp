// The code page 437 table: the glyphs that matter most on this system's
// screens, the round trip through Unicode, and the non-UTF-8 fallbacks.
#include "terminal/Cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

// Tests the code page functions in two ways: chosen bytes with their exact expected results, and
// sweeps over the byte range for rules that hold throughout. Both are needed, since two swapped
// glyphs could still be distinct and round-trip, and only the chosen cases would notice. The
// functions are called directly and the tests share no state.
TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t b;
    char32_t u;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'},   {0x0A, U'◙'}, {0x0D, U'♪'}, {0x10, U'►'},
      {0x11, U'◄'}, {0x18, U'↑'}, {0x1B, U'←'}, {0x1C, U'∟'}, {0x1F, U'▼'},   {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},
      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x81, U'ü'}, {0x82, U'é'}, {0x8E, U'Ä'},   {0x99, U'Ö'}, {0x9A, U'Ü'}, {0x9E, U'₧'},
      {0xA5, U'Ñ'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xBF, U'┐'},   {0xC0, U'└'}, {0xC4, U'─'}, {0xC5, U'┼'},
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xD9, U'┘'}, {0xDA, U'┌'}, {0xDB, U'█'},   {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE3, U'π'},
      {0xE6, U'µ'}, {0xF8, U'°'}, {0xFD, U'²'}, {0xFE, U'■'}, {0xFF, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(std::uint32_t(Cp437ToUnicode(c.b)), std::uint32_t(c.u)) << "byte " << int(c.b);
}

TEST(Cp437, NoByteShowsAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::uint32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_GE(u, 0x20u) << b;
    // 0x7F to 0x9F are DEL and the C1 controls; with the lower bound of 0x20 this rules out the
    // control characters at both ends.
    EXPECT_FALSE(u >= 0x7F && u <= 0x9F) << b;
  }
}

TEST(Cp437, EveryByteButNulRoundTripsAndGlyphsAreDistinct) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0x00 shows the same blank as 0x20 and would count as a duplicate.
  for (int b = 1; b < 256; ++b) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(u).second) << "duplicate glyph for byte " << b;
    EXPECT_EQ(UnicodeToCp437(u), b);
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);  // NUL's blank reads back as the space
}

TEST(Cp437, ReverseMapAcceptsLookAlikesAndRefusesTheRest) {
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
  EXPECT_EQ(UnicodeToCp437(U'μ'), 0xE6);
  EXPECT_EQ(UnicodeToCp437(0x2126), 0xEA);
  // The last three are control characters and must not pass as bytes of the same number: byte 0x1B
  // is the left arrow, while code point 0x1B is Escape.
  for (char32_t u : {U'€', U'ł', U'中', char32_t(0x1F600), char32_t(0x00), char32_t(0x1B), char32_t(0x85)})
    EXPECT_EQ(UnicodeToCp437(u), -1) << std::hex << std::uint32_t(u);
}

TEST(Cp437, FallbackDrawsLinesWithTheAlternateSetOrAscii) {
  struct Case {
    std::uint8_t b;
    char acs, ascii;
  };
  // Single and double lines share a letter, as 0xC4 and 0xCD do with 'q'. The '0' expected for
  // 0xDB is the character zero, a real ACS letter, unlike the plain 0 that means none.
  const Case cases[] = {
      {'A', 0, 'A'},    {0x00, 0, ' '},   {0xFF, 0, ' '},   {0xC4, 'q', '-'}, {0xCD, 'q', '-'}, {0xB3, 'x', '|'},
      {0xBA, 'x', '|'}, {0xDA, 'l', '+'}, {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'}, {0xD9, 'j', '+'},
      {0xBC, 'j', '+'}, {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC5, 'n', '+'}, {0xB1, 'a', '#'}, {0xDB, '0', '#'},
      {0x18, '-', '^'}, {0x82, 0, '?'},   {0x01, 0, '?'},   {0x7F, 0, '?'},
  };
  for (const Case& c : cases) {
    const Cp437Fallback f = Cp437FallbackOf(c.b);
    EXPECT_EQ(f.acs, c.acs) << "byte " << int(c.b);
    EXPECT_EQ(f.ascii, c.ascii) << "byte " << int(c.b);
  }
  // The ASCII form must be printable even for bytes with an ACS letter, because GlyphTable::Build
  // stores it first and keeps it when the terminal lacks the symbol.
  for (int b = 0; b < 256; ++b) {
    const char a = Cp437FallbackOf(static_cast<std::uint8_t>(b)).ascii;
    EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << b;
  }
}

}  // namespace
