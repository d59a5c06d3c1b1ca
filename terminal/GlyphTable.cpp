// The glyph and look tables; what they hold is in GlyphTable.hpp.
#include "terminal/GlyphTable.hpp"

#include <curses.h>

#include "terminal/Cp437.hpp"

namespace {

// The character that the terminal's line-drawing set shows for the VT100
// letter `acs`, from the acsc pairs; 0 when it has none.
char AcsCharOf(const char* acsc, char acs) noexcept {
  if (acsc == nullptr) return 0;
  for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2)
    if (p[0] == acs) return p[1] > 0x20 && p[1] < 0x7F ? p[1] : '\0';
  return 0;
}
}  // namespace

void GlyphTable::Build(bool utf8, ColorMode mode, const TermCaps& caps) noexcept {
  for (int a = 0; a < 256; ++a) {
    const CursesLook l = LookOfAttribute(static_cast<std::uint8_t>(a), mode);
    Look& look = looks_[a];
    look = Look{};
    if ((l.attrs & A_BOLD) != 0) look.flags |= fBold;
    if ((l.attrs & A_BLINK) != 0) look.flags |= fBlink;
    if ((l.attrs & A_REVERSE) != 0) look.flags |= fReverse;
    if ((l.attrs & A_UNDERLINE) != 0) look.flags |= fUnderline;
    look.blank = l.blank;
    if (mode.color) {
      short fg = 0, bg = 0;
      if (PairColors(mode, l.pair, fg, bg)) {
        look.fg = fg;
        look.bg = bg;
      }
    }
  }
  const bool acsUsable = !utf8 && caps.smacs != nullptr && caps.rmacs != nullptr;
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[b];
    g = Glyph{};
    const Cp437Fallback f = Cp437FallbackOf(static_cast<std::uint8_t>(b));
    g.len = static_cast<std::uint8_t>(Cp437TextOf(static_cast<std::uint8_t>(b), utf8, g.bytes));
    if (acsUsable && f.acs != 0) {
      const char shown = AcsCharOf(caps.acsc, f.acs);
      if (shown != 0) {
        g.bytes[0] = shown;
        g.acs = true;
      }
    }
  }
}
