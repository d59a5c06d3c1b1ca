// How the terminal shows the PC attributes, both ways, and the starts of a
// run.
#include "ExpectedScreens.hpp"

#include <cstdio>

namespace {

// PC colour number (0-7) to the ANSI colour a terminal calls by that name.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A bright PC colour has two accepted forms: PC 9 is base 4 plus 8, so index 12 passes, and so
// does index 4 in bold. PC 1 passes as index 4 only without bold, which would make it PC 9.
bool ShowsForeground(const TermCell& c, int pc) {
  if (c.fg.kind != TermColor::Indexed) return false;
  int base = kAnsiOf[pc & 7];
  if (pc < 8) return c.fg.index == base && !c.bold;
  return c.fg.index == base + 8 || (c.fg.index == base && c.bold);
}

// The table yields only 0-7, so a bright background (index 8-15) matches no PC attribute.
bool ShowsBackground(const TermCell& c, int pc) {
  return c.bg.kind == TermColor::Indexed && c.bg.index == kAnsiOf[pc & 7];
}

std::string ColorName(const TermColor& c) {
  char buf[32];
  switch (c.kind) {
    case TermColor::Default:
      return "default";
    case TermColor::Indexed:
      std::snprintf(buf, sizeof buf, "%d", c.index);
      return buf;
    case TermColor::Rgb:
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
      return buf;
  }
  return "?";
}

// Whether `cell` shows the PC attribute `attr`.
bool PcShows(const TermCell& cell, std::uint8_t attr, Blanks blanks) {
  // A space judged by its background skips the whole foreground test, bold included.
  const bool foreground = (blanks == Blanks::ByBackground && cell.ch == U' ') || ShowsForeground(cell, attr & 0x0F);
  // Bit 7 of the attribute is masked off: 0x9F and 0x1F both ask for background 1, and a blinking
  // cell matches neither.
  return !cell.reverse && !cell.blink && foreground && ShowsBackground(cell, (attr >> 4) & 7);
}

// The PC colour (0-7) of ANSI colour `ansi` (0-7).
int PcOfAnsi(int ansi) {
  for (int pc = 0; pc < 8; ++pc)
    if (kAnsiOf[pc] == ansi) return pc;
  // Reached only for a number outside 0-7; AttrShown masks or checks its indexes before calling.
  return 0;
}

// Whether `cell` is in the terminal's own colours, none set (a blank judged
// by its background: whatever its foreground).
bool ShowsTerminalColours(const TermCell& cell, bool byBackground) {
  return (byBackground || (cell.fg.kind == TermColor::Default && !cell.bold && !cell.underline)) &&
         cell.bg.kind == TermColor::Default && !cell.reverse && !cell.blink;
}

}  // namespace

std::vector<std::string> ScreenOneRows() { return GoldenFile("screen1").rows; }

std::string DescribeCell(const TermCell& cell) {
  std::string out = "fg " + ColorName(cell.fg) + " bg " + ColorName(cell.bg);
  if (cell.bold) out += " bold";
  if (cell.underline) out += " underline";
  if (cell.blink) out += " blink";
  if (cell.reverse) out += " reverse";
  return out;
}

// Compares only as many rows as are given, so screen rows below them go unchecked and an empty
// list passes.
std::string CheckRows(const PtySession& s, const std::vector<std::string>& rows) {
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    std::string got = s.Row(r);
    if (got != rows[static_cast<std::size_t>(r - 1)]) {
      return "row " + std::to_string(r) + "\n  want |" + rows[static_cast<std::size_t>(r - 1)] + "|\n  got  |" + got +
             "|\nscreen:\n" + s.ScreenText();
    }
  }
  return "";
}

bool Shows(const TermCell& cell, CellAttr attr, Blanks blanks) {
  if (attr.IsPc()) return PcShows(cell, static_cast<std::uint8_t>(attr.value), blanks);
  return attr == kTerminalColours && ShowsTerminalColours(cell, blanks == Blanks::ByBackground && cell.ch == U' ');
}

CellAttr AttrShown(const TermCell& cell, CellAttr expected, Blanks blanks) {
  const bool byBackground = blanks == Blanks::ByBackground && cell.ch == U' ';
  // Must precede the next test, which would turn a default background into kNoPcAttribute.
  if (ShowsTerminalColours(cell, byBackground)) return kTerminalColours;
  if (cell.reverse || cell.bg.kind != TermColor::Indexed || cell.bg.index > 7) return kNoPcAttribute;
  unsigned fg = 0;
  if (byBackground && expected.IsPc()) {
    // Borrowing the expected foreground leaves a comparison with `expected` to turn on background
    // and blink alone.
    fg = expected.value & 0x0F;
  } else if (cell.fg.kind == TermColor::Indexed && cell.fg.index < 16) {
    // Index 12 gives 12 & 7 = 4, PC 1, and the bright bit makes it 9; index 4 in bold gives 9 too.
    fg = static_cast<unsigned>(PcOfAnsi(cell.fg.index & 7)) | (cell.fg.index >= 8 || cell.bold ? 8 : 0);
  } else {
    return kNoPcAttribute;
  }
  // With foreground 9, ANSI background 4 becomes PC 1 and the result is 0x19, or 0x99 when
  // blinking.
  return (cell.blink ? 0x80u : 0u) | static_cast<unsigned>(PcOfAnsi(cell.bg.index)) << 4 | fg;
}

// `dir` replaces any directory set in `extra`.
bool StartFiledesc(PtySession& s, const TempDir& dir, const PtyOptions& extra) {
  PtyOptions o = extra;
  o.dir = dir.Path();
  if (!s.Start(o)) return false;
  return s.WaitForText("Pelorin - Trevask") && s.WaitSettled();
}

// Escape is typed only once the field's label is up, so that it reaches the field.
bool StartInTheMemo(PtySession& s, const TempDir& dir, const PtyOptions& extra) {
  if (!StartFiledesc(s, dir, extra) || !s.WaitForText("Short Desc")) return false;
  s.Type("{Esc}");
  return s.WaitForText("Extended (long) file description") && s.WaitSettled();
}

// Unlike the pty starts, this one does not call for the output to settle.
bool StartFiledescInTmux(TmuxSession& t, const TempDir& dir, const char* term) {
  TmuxOptions o;
  o.dir = dir.Path();
  o.term = term;
  return t.Start(o) && t.WaitForText("Short Desc");
}
