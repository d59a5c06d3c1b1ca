// The PC attribute to curses look mapping; numbering in ColorMap.hpp.
#include "terminal/ColorMap.hpp"

#include <curses.h>

namespace {

constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int normalPairs = 56;
constexpr int brightPairs = 64;

// The pair of normal foreground fg (0..7) on bg (0..7), fg != bg.
short NormalPair(int fg, int bg) noexcept { return static_cast<short>(1 + bg * 7 + (fg < bg ? fg : fg - 1)); }
// The pair of bright foreground fg (8..15) on bg (0..7).
short BrightPair(int fg, int bg) noexcept { return static_cast<short>(1 + normalPairs + bg * 8 + (fg - 8)); }

}  // namespace

short CursesColorOfPc(int pc) noexcept {
  pc &= 0x0F;
  return static_cast<short>(pc < 8 ? pcToCurses[pc] : 8 + pcToCurses[pc - 8]);
}

int PairCount(ColorMode mode) noexcept {
  if (!mode.color) return 0;
  return mode.brightPairs ? normalPairs + brightPairs : normalPairs;
}

bool PairColors(ColorMode mode, int pair, short& fg, short& bg) noexcept {
  if (pair < 1 || pair > PairCount(mode)) return false;
  int i = pair - 1;
  if (i < normalPairs) {
    const int b = i / 7;
    int f = i % 7;
    if (f >= b) ++f;
    fg = CursesColorOfPc(f);
    bg = CursesColorOfPc(b);
  } else {
    i -= normalPairs;
    fg = CursesColorOfPc(8 + i % 8);
    bg = CursesColorOfPc(i / 8);
  }
  return true;
}

CursesLook LookOfAttribute(std::uint8_t attr, ColorMode mode) noexcept {
  CursesLook look;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if ((attr & 0x80) != 0) look.attrs |= A_BLINK;

  if (!mode.color) {
    if (bg != 0) {
      look.attrs |= A_REVERSE;
      if ((fg & 8) != 0) look.attrs |= A_BOLD;
    } else if (fg == 0) {
      look.blank = true;
    } else {
      if ((fg & 7) == 1) look.attrs |= A_UNDERLINE;
      if ((fg & 8) != 0 && fg != 8) look.attrs |= A_BOLD;
    }
    return look;
  }

  if (fg < 8) {
    if (fg == bg) {
      // Foreground as background: only the background shows.
      look.blank = true;
      look.pair = NormalPair(bg == 7 ? 0 : 7, bg);
    } else {
      look.pair = NormalPair(fg, bg);
    }
  } else if (mode.brightPairs) {
    look.pair = BrightPair(fg, bg);
  } else if ((fg & 7) != bg) {
    look.pair = NormalPair(fg & 7, bg);
    look.attrs |= A_BOLD;
  } else {
    // Bright fg over its own dark colour (dark grey on black, for one) with
    // no pair for it: the text must stay readable, so take the contrasting
    // normal colour instead.
    look.pair = NormalPair(bg == 7 ? 0 : 7, bg);
  }
  return look;
}
