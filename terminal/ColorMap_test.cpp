// The attribute look: PC colour order, bright foregrounds, blink, the
// monochrome looks, and the pair numbering the host sets up.
#include "terminal/ColorMap.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Checks the attribute looks, the pair numbering and the colour order against the curses
// constants, without starting a terminal. The colour tests turn an attribute byte into a look and
// then read the look's pair number back as two curses colours through ColorsOf, so they pin the
// colours seen and not the numbers of the pairs. The last test covers what the chosen cases can't:
// it walks through every pair and all 256 attributes in both colour modes. The three modes here
// are constants, so the tests can run in any order.
constexpr ColorMode color8{true, false};
constexpr ColorMode color16{true, true};
constexpr ColorMode mono{false, false};

std::pair<short, short> ColorsOf(ColorMode mode, short pair) {
  short fg = -1, bg = -1;
  // A refused pair leaves both colours at -1, which is no colour PairColors gives, so the caller's
  // comparison fails as well.
  EXPECT_TRUE(PairColors(mode, pair, fg, bg)) << pair;
  return {fg, bg};
}

TEST(ColorMap, PcColoursTakeTheTerminalsOrder) {
  const short expected[16] = {COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
                              COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
                              8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN,  8 + COLOR_CYAN,
                              8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesColorOfPc(pc), expected[pc]) << pc;
}

TEST(ColorMap, ScreenAttributesInColour) {
  struct Case {
    std::uint8_t attr;
    ColorMode mode;
    short fg, bg;
    std::uint32_t attrs;
  };
  // 0x4E is foreground 14 on background 4. With 8 colours it becomes pair 34 (1 + 4 * 7 + 5) with
  // A_BOLD; with 16 it becomes pair 95 (1 + 56 + 4 * 8 + 6), whose foreground is already bright,
  // so A_BOLD must be absent.
  const Case cases[] = {
      {0x07, color8, COLOR_WHITE, COLOR_BLACK, 0},      // normal text: real white on real black
      {0x31, color8, COLOR_BLUE, COLOR_CYAN, 0},        // banner: blue on cyan
      {0x4E, color8, COLOR_YELLOW, COLOR_RED, A_BOLD},  // prompt: yellow on red
      {0x4E, color16, 8 + COLOR_YELLOW, COLOR_RED, 0},
      {0x1B, color16, 8 + COLOR_CYAN, COLOR_BLUE, 0},  // memo text
      {0x1B, color8, COLOR_CYAN, COLOR_BLUE, A_BOLD},
      {0x60, color8, COLOR_BLACK, COLOR_YELLOW, 0},           // brown background
      {0x9F, color16, 8 + COLOR_WHITE, COLOR_BLUE, A_BLINK},  // bit 7 blinks
      {0x08, color16, 8 + COLOR_BLACK, COLOR_BLACK, 0},       // dark grey on black
      {0x08, color8, COLOR_WHITE, COLOR_BLACK, 0},            //   ... stays readable with 8 colours
  };
  for (const Case& c : cases) {
    const CursesLook look = LookOfAttribute(c.attr, c.mode);
    EXPECT_FALSE(look.blank) << std::hex << int(c.attr);
    EXPECT_EQ(look.attrs, c.attrs) << std::hex << int(c.attr);
    EXPECT_EQ(ColorsOf(c.mode, look.pair), std::make_pair(c.fg, c.bg)) << std::hex << int(c.attr);
  }
}

TEST(ColorMap, ForegroundLikeBackgroundIsABlankOfThatBackground) {
  for (int c = 0; c < 8; ++c) {
    const CursesLook look = LookOfAttribute(static_cast<std::uint8_t>(c << 4 | c), color8);
    EXPECT_TRUE(look.blank) << c;
    // Only the background is compared, because a blank shows no foreground; the look takes 7
    // there, or 0 when the background is 7.
    EXPECT_EQ(ColorsOf(color8, look.pair).second, CursesColorOfPc(c));
  }
}

TEST(ColorMap, MonochromeLooks) {
  struct Case {
    std::uint8_t attr;
    std::uint32_t attrs;
    bool blank;
  };
  // The background decides first: 0x31 has foreground 1 but background 3, so it is reversed and
  // not underlined.
  const Case cases[] = {
      {0x07, 0, false},
      {0x0F, A_BOLD, false},
      {0x70, A_REVERSE, false},
      {0x01, A_UNDERLINE, false},
      {0x09, A_UNDERLINE | A_BOLD, false},
      {0x87, A_BLINK, false},
      {0x00, 0, true},
      {0x1F, A_REVERSE | A_BOLD, false},  // the memo's status line in colour
      {0x31, A_REVERSE, false},           // the banner written in colour
      {0x0B, A_BOLD, false},
      {0x02, 0, false},
  };
  for (const Case& c : cases) {
    const CursesLook look = LookOfAttribute(c.attr, mono);
    EXPECT_EQ(look.attrs, c.attrs) << std::hex << int(c.attr);
    EXPECT_EQ(look.blank, c.blank) << std::hex << int(c.attr);
    EXPECT_EQ(look.pair, 0);
  }
  EXPECT_EQ(PairCount(mono), 0);
}

TEST(ColorMap, EveryPairIsUsedOnceAndEveryLookHasAPair) {
  for (ColorMode mode : {color8, color16}) {
    std::set<std::pair<short, short>> colours;
    for (int p = 1; p <= PairCount(mode); ++p)
      EXPECT_TRUE(colours.insert(ColorsOf(mode, static_cast<short>(p))).second);
    short fg, bg;
    EXPECT_FALSE(PairColors(mode, 0, fg, bg));
    EXPECT_FALSE(PairColors(mode, PairCount(mode) + 1, fg, bg));
    // The counter is an int because a std::uint8_t would wrap before reaching 256. Blank looks
    // count too: 0x00 must still name a real pair, here 7.
    for (int a = 0; a < 256; ++a) {
      const CursesLook look = LookOfAttribute(static_cast<std::uint8_t>(a), mode);
      EXPECT_GE(look.pair, 1) << a;
      EXPECT_LE(look.pair, PairCount(mode)) << a;
    }
  }
  EXPECT_EQ(PairCount(color8), 56);
  EXPECT_EQ(PairCount(color16), 120);
}

}  // namespace
