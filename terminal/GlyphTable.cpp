// The glyph and look tables; what they hold is in GlyphTable.hpp.
#include "terminal/GlyphTable.hpp"

#include <curses.h>

#include <cstring>

#include "terminal/Cp437.hpp"

namespace {

// The character that the terminal's line-drawing set shows for the VT100
// letter `acs`, from the acsc pairs; 0 when it has none.
char AcsCharOf(const char* acsc, char acs) noexcept {
  if (acsc == nullptr) return 0;
  // Stepping by two stays within the string because both characters of a pair were just found
  // non-null; an unpaired last character ends the search.
  for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2)
    if (p[0] == acs) return p[1] > 0x20 && p[1] < 0x7F ? p[1] : '\0';
  return 0;
}

// The single box lines and the VT100 line-drawing letters that show them.
struct BoxLine {
  char32_t u;
  char letter;
};
constexpr BoxLine boxLines[] = {
    {U'\u2500', 'q'}, {U'\u2502', 'x'}, {U'\u250C', 'l'}, {U'\u2510', 'k'}, {U'\u2514', 'm'}, {U'\u2518', 'j'},
    {U'\u251C', 't'}, {U'\u2524', 'u'}, {U'\u252C', 'w'}, {U'\u2534', 'v'}, {U'\u253C', 'n'},
};

}  // namespace

char GlyphTable::BoxLetterOf(char32_t u) noexcept {
  for (const BoxLine& b : boxLines)
    if (b.u == u) return b.letter;
  return 0;
}

void GlyphTable::Build(bool utf8, ColorMode mode, const TermCaps& caps) noexcept {
  for (int a = 0; a < 256; ++a) {
    const CursesLook l = LookOfAttribute(static_cast<std::uint8_t>(a), mode);
    Look& look = looks_[a];
    // The flags below are only ever added, so a second Build needs this reset to drop the old
    // ones.
    look = Look{};
    if ((l.attrs & A_BOLD) != 0) look.flags |= fBold;
    if ((l.attrs & A_BLINK) != 0) look.flags |= fBlink;
    if ((l.attrs & A_REVERSE) != 0) look.flags |= fReverse;
    if ((l.attrs & A_UNDERLINE) != 0) look.flags |= fUnderline;
    look.blank = l.blank;
    // Without colour, or when PairColors fails, fg and bg stay -1.
    if (mode.color) {
      short fg = 0, bg = 0;
      if (PairColors(mode, l.pair, fg, bg)) {
        look.fg = fg;
        look.bg = bg;
      }
    }
  }
  const bool acsUsable = caps.smacs != nullptr && caps.rmacs != nullptr;
  // Testing acsUsable first keeps null strings from strlen. One-byte switches (SO and SI) total 2
  // and pass; ESC ( 0 with ESC ( B totals 6 and fails.
  const bool boxesFromSet = utf8 && acsUsable && caps.lineSetInUtf8 && caps.rep == nullptr &&
                            std::strlen(caps.smacs) + std::strlen(caps.rmacs) <= 2;
  lineSet_ = false;
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[b];
    g = Glyph{};
    const Cp437Fallback f = Cp437FallbackOf(static_cast<std::uint8_t>(b));
    g.len = static_cast<std::uint8_t>(Cp437TextOf(static_cast<std::uint8_t>(b), utf8, g.bytes));
    char letter = acsUsable ? f.acs : '\0';
    // A letter that is only the nearest form, as for a double line, differs from BoxLetterOf's 0,
    // so that byte keeps its UTF-8 text.
    if (utf8 && (!boxesFromSet || BoxLetterOf(Cp437ToUnicode(static_cast<std::uint8_t>(b))) != letter)) letter = '\0';
    const char shown = letter != '\0' ? AcsCharOf(caps.acsc, letter) : '\0';
    if (shown != '\0') {
      // Without a symbol the text written above stands. With one, later bytes may remain from a
      // three-byte glyph, so len must become 1.
      g.bytes[0] = shown;
      g.len = 1;
      g.acs = true;
      lineSet_ = true;
    }
  }
}
