// The expected screens, built from their parts (banner, centred lines, gauge,
// frame) so that each row is exactly 80 columns wide.
#include "ExpectedScreens.hpp"

#include <cstdio>

namespace {

std::string Repeat(const char* glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// `text` centred in 80 columns: (80 - length) div 2 blanks before it.
std::string Centred(const std::string& text) {
  int before = (80 - static_cast<int>(text.size())) / 2;
  return Blanks(before) + text + Blanks(80 - before - static_cast<int>(text.size()));
}

std::vector<std::string> Banner() {
  std::string title = " Pelorin - Trevask File Descriptor  v1.0";
  return {
      "┌" + Repeat("─", 78) + "┐",
      "│" + title + Blanks(78 - static_cast<int>(title.size())) + "│",
      "└" + Repeat("─", 78) + "┘",
  };
}

// PC colour number (0-7) to the ANSI colour a terminal calls by that name.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool ShowsForeground(const TermCell& c, int pc) {
  if (c.fg.kind != TermColor::Indexed) return false;
  int base = kAnsiOf[pc & 7];
  if (pc < 8) return c.fg.index == base && !c.bold;
  return c.fg.index == base + 8 || (c.fg.index == base && c.bold);
}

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

}  // namespace

std::vector<std::string> ScreenOneRows() {
  std::vector<std::string> rows = Banner();
  rows.resize(25, Blanks(80));
  rows[6] = Centred("Enter the Short (60 character) description for this file.");
  rows[9] = "<length gauge>    [1...|....|....|....|....|....|....|....|....|....|....|...60]";
  rows[10] = "      Short Desc : " + Blanks(61);
  return rows;
}

std::string EmptyMemoStatusLine() {
  return " Line: 1      Column: 1      0%  Insert: On   Indent: On   Word wrap: On        ";
}

std::vector<std::string> ScreenTwoRows() {
  std::vector<std::string> rows = Banner();
  rows.resize(25, Blanks(80));
  rows[5] = Centred("Press ESCAPE to save and exit");
  rows[7] = "╒" + Repeat("═", 22) + " Extended (long) file description " + Repeat("═", 22) + "╕";
  for (int r = 9; r <= 23; ++r) rows[r - 1] = "│" + Blanks(78) + "│";
  rows[23] = "╘" + Repeat("═", 78) + "╛";
  rows[24] = EmptyMemoStatusLine();
  return rows;
}

bool PcShows(const TermCell& cell, std::uint8_t attr) {
  return !cell.reverse && !cell.blink && ShowsForeground(cell, attr & 0x0F) && ShowsBackground(cell, (attr >> 4) & 7);
}

std::string DescribeCell(const TermCell& cell) {
  std::string out = "fg " + ColorName(cell.fg) + " bg " + ColorName(cell.bg);
  if (cell.bold) out += " bold";
  if (cell.underline) out += " underline";
  if (cell.blink) out += " blink";
  if (cell.reverse) out += " reverse";
  return out;
}

std::string CheckAttr(const PtySession& s, int row, int col1, int col2, std::uint8_t attr) {
  for (int col = col1; col <= col2; ++col) {
    TermCell c = s.Cell(row, col);
    if (!PcShows(c, attr)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "row %d col %d: want attribute 0x%02X, shown as ", row, col, attr);
      return buf + DescribeCell(c);
    }
  }
  return "";
}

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

bool StartFiledesc(PtySession& s, const TempDir& dir, const PtyOptions& extra) {
  PtyOptions o = extra;
  o.dir = dir.Path();
  if (!s.Start(o)) return false;
  return s.WaitForText("Pelorin - Trevask") && s.WaitSettled();
}

bool StartInTheMemo(PtySession& s, const TempDir& dir, const PtyOptions& extra) {
  if (!StartFiledesc(s, dir, extra) || !s.WaitForText("Short Desc")) return false;
  s.Type("{Esc}");
  return s.WaitForText("Extended (long) file description") && s.WaitSettled();
}

bool StartFiledescInTmux(TmuxSession& t, const TempDir& dir, const char* term) {
  TmuxOptions o;
  o.dir = dir.Path();
  o.term = term;
  return t.Start(o) && t.WaitForText("Short Desc");
}
