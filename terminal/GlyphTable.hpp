// What a cell looks like on the terminal: for each of the 256 cell bytes
// the bytes that write it, and for each of the 256 attribute bytes its
// rendition. Chosen once, when the output is set up, from the locale, the
// colour mode and the terminal's line-drawing set.
//
// Every cell is one column wide: each cell byte has one glyph of width 1
// (its Unicode form in a UTF-8 locale, else a line-drawing symbol or a
// plain ASCII stand-in). No control byte is ever a glyph.
//
// In a UTF-8 locale a single box line (─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼) is written
// from the terminal's line-drawing set instead, one byte in place of three,
// where that set shows in UTF-8 (TermCaps), the set's switches in and out
// together are no longer than the two bytes that saves (so that even a lone
// symbol costs no more), and the terminal cannot repeat a glyph (rep), which
// makes a long line as short in UTF-8. The set's symbols for these are the
// same lines.
#pragma once

#include <cstdint>

#include "base/Types.hpp"
#include "terminal/ColorMap.hpp"
#include "terminal/TermCaps.hpp"

class GlyphTable {
 public:
  // Rendition flags.
  static constexpr std::uint8_t fBold = 1, fBlink = 2, fReverse = 4, fUnderline = 8;

  // How one attribute byte looks: terminal colour numbers (-1 the
  // terminal's own), the rendition flags, and whether its cells show
  // nothing but a blank.
  struct Look {
    short fg = -1, bg = -1;
    std::uint8_t flags = 0;
    bool blank = false;
  };
  // How one cell byte is written: its bytes, and whether they are a symbol
  // of the line-drawing set.
  struct Glyph {
    char bytes[4] = {' ', 0, 0, 0};
    std::uint8_t len = 1;
    bool acs = false;
  };

  // Builds both tables: `utf8` says whether the locale is UTF-8, `mode` how
  // attributes become colours, `caps` which line-drawing symbols the
  // terminal has (used only outside UTF-8).
  void Build(bool utf8, ColorMode mode, const TermCaps& caps) noexcept;

  const Look& LookOf(std::uint8_t attr) const noexcept { return looks_[attr]; }
  // The glyph a cell is written with: a blank where its attribute shows
  // nothing.
  const Glyph& GlyphOf(const Cell& c) const noexcept { return looks_[c.Attr].blank ? space_ : glyphs_[c.Ch]; }
  static bool IsPlainSpace(const Glyph& g) noexcept { return !g.acs && g.len == 1 && g.bytes[0] == ' '; }
  // Whether some glyph is a symbol of the line-drawing set.
  bool UsesLineSet() const noexcept { return lineSet_; }

  // The VT100 line-drawing letter of the single box line `u` (U+2500 and
  // the other ten above), 0 for any other character.
  static char BoxLetterOf(char32_t u) noexcept;

 private:
  Look looks_[256];
  Glyph glyphs_[256];
  Glyph space_;
  bool lineSet_ = false;
};
