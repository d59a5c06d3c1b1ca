/*
 * Turns a whole screen into text and back, and reports where two screens differ. GoldenForm writes
 * the text; ParseGoldenForm reads it back into a ScreenPicture, refusing text whose rows, key or
 * widths do not agree. GoldenFile loads a stored screen through that parser and ends the process
 * when it fails, so its callers get a picture that was parsed to the end. PictureDifferences works
 * on the pictures themselves, so the letters chosen for attributes do not affect a comparison.
 */
#include "tests/support/GoldenForm.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#ifndef FILEDESC_GOLDEN_DIR
// Used when the build does not define the directory; being relative, it is found only from a
// matching working directory.
#define FILEDESC_GOLDEN_DIR "tests/golden"
#endif

namespace {

// The glyphs of the 256 cell bytes, 16 to a row: the terminal host's
// table (a blank for 0, the PC's graphic glyphs for the control bytes).
// clang-format off
constexpr const char* kGlyphRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",  // 0x00
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  // 0x10
    " !\"#$%&'()*+,-./",  // 0x20
    "0123456789:;<=>?",  // 0x30
    "@ABCDEFGHIJKLMNO",  // 0x40
    "PQRSTUVWXYZ[\\]^_",  // 0x50
    "`abcdefghijklmno",  // 0x60
    "pqrstuvwxyz{|}~⌂",  // 0x70
    "ÇüéâäàåçêëèïîìÄÅ",  // 0x80
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  // 0x90
    "áíóúñÑªº¿⌐¬½¼¡«»",  // 0xA0
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",  // 0xB0
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",  // 0xC0
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  // 0xD0
    "αßΓπΣσµτΦΘΩδ∞φε∩",  // 0xE0
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // 0xF0
};
// clang-format on

// The glyphs one by one, split from kGlyphRows once.
const std::vector<std::string>& Glyphs() {
  // Built on the first call and kept until the process ends, which keeps the views CellGlyph
  // returns valid.
  static const std::vector<std::string> glyphs = [] {
    std::vector<std::string> all;
    for (const char* row : kGlyphRows) {
      for (const char* p = row; *p != 0;) {
        // Counts the lead byte plus the continuation bytes (10xxxxxx) after it: "☺" is E2 98 BA,
        // so n becomes 3. The string's closing zero is no continuation byte and stops the count.
        std::size_t n = 1;
        while ((static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
        all.emplace_back(p, n);
        p += n;
      }
    }
    return all;
  }();
  return glyphs;
}

// The glyphs of one line of UTF-8 text.
std::vector<std::string> SplitGlyphs(std::string_view line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    // As in Glyphs, but bounded by the line's length, since a string_view need not end in a zero
    // byte.
    std::size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(line.substr(i, n));
    i += n;
  }
  return out;
}

// The order letters are handed out in; its length, 62, is what makes GoldenForm change to hex.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kKey = "attributes:";
constexpr std::string_view kHexKey = "attributes (hex):";

std::string Hex(std::uint8_t v) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// Splits `text` into lines (the last line end optional).
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into `text`, which must outlive them. "a\n\nb\n" gives "a", "" and "b": inner
  // empty lines are kept because they separate the parts of the form.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string_view CellGlyph(std::uint8_t byte) { return Glyphs()[byte]; }

std::string GoldenForm(const ScreenPicture& p) {
  std::string out;
  for (std::size_t r = 0; r < p.rows.size(); ++r) {
    out += p.rows[r] + "|\n";
    // cursorRow counts from 1 and r from 0, so a cursorRow of 0 matches no row and no cursor line
    // is written. Column 5 gives four blanks and then the '^'.
    if (static_cast<int>(r) + 1 == p.cursorRow)
      out += std::string(static_cast<std::size_t>(p.cursorCol > 0 ? p.cursorCol - 1 : 0), ' ') + "^\n";
  }
  // The attributes, in order of first appearance.
  std::map<std::uint8_t, char> letter;
  std::string key;
  for (const auto& row : p.attrs)
    for (std::uint8_t a : row)
      if (!letter.contains(a) && letter.size() < kLetters.size()) {
        // The map's size is the index of the next free letter, so the first attribute found gets
        // index 0, 'a', and the second 'b'.
        const char l = kLetters[letter.size()];
        letter[a] = l;
        key += std::string(key.empty() ? "" : " ") + l + "=" + Hex(a);
      }
  // An attribute is left without a letter only when all 62 are taken; from the 63rd distinct one
  // on, the whole screen goes to hex rather than mixing the two notations.
  bool hex = false;
  for (const auto& row : p.attrs)
    for (std::uint8_t a : row) hex = hex || !letter.contains(a);
  out += "\n";
  out += hex ? std::string(kHexKey) : std::string(kKey) + " " + key;
  out += "\n";
  for (const auto& row : p.attrs) {
    for (std::uint8_t a : row) out += hex ? Hex(a) : std::string(1, letter[a]);
    out += "|\n";
  }
  return out;
}

bool ParseGoldenForm(std::string_view text, ScreenPicture& p, std::string& error) {
  // Clears what an earlier parse left. After a failure the picture holds the part read so far.
  p = ScreenPicture{};
  const std::vector<std::string_view> lines = Lines(text);
  std::size_t i = 0;
  std::size_t width = 0;
  // The rows, each with its cursor line, up to the empty line.
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    // The closing '|' tells a row from the cursor line. A cursor line must be blanks and one final
    // '^', stand below a row, and be the only one.
    if (line.back() != '|') {
      const std::size_t caret = line.find('^');
      if (caret == std::string_view::npos || line.find_first_not_of(' ') != caret || caret + 1 != line.size() ||
          p.rows.empty() || p.cursorRow != 0) {
        error = "line " + std::to_string(i + 1) + " is neither a row nor the cursor line";
        return false;
      }
      // The row above is already stored, so the count of rows is its 1-based number.
      p.cursorRow = static_cast<int>(p.rows.size());
      p.cursorCol = static_cast<int>(caret) + 1;
      continue;
    }
    std::vector<std::string> glyphs = SplitGlyphs(line.substr(0, line.size() - 1));
    // The first row sets the width for all later rows and for the attributes. It is counted in
    // glyphs, as bytes per cell vary.
    if (width == 0) width = glyphs.size();
    if (glyphs.size() != width) {
      error = "row " + std::to_string(p.rows.size() + 1) + " is " + std::to_string(glyphs.size()) +
              " cells wide, not " + std::to_string(width);
      return false;
    }
    std::string row;
    for (const std::string& g : glyphs) row += g;
    p.rows.push_back(row);
  }
  // The key of the attributes and their rows.
  if (i + 1 >= lines.size()) {
    error = "no attributes after the rows";
    return false;
  }
  // Steps from the empty line, where the row loop stopped, to the key.
  const std::string_view keyLine = lines[++i];
  const bool hex = keyLine == kHexKey;
  std::map<char, std::uint8_t> attrOf;
  if (!hex) {
    if (keyLine.substr(0, kKey.size()) != kKey) {
      error = "no key of the attributes after the rows";
      return false;
    }
    std::string_view rest = keyLine.substr(kKey.size());
    while (!rest.empty()) {
      // Each entry takes five characters with its leading blank, such as " a=31".
      if (rest.size() < 5 || rest[0] != ' ' || rest[2] != '=') {
        error = "the key of the attributes is malformed";
        return false;
      }
      attrOf[rest[1]] = static_cast<std::uint8_t>(std::strtoul(std::string(rest.substr(3, 2)).c_str(), nullptr, 16));
      rest.remove_prefix(5);
    }
  }
  for (++i; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    // Leaves out the closing '|': 80 cells are a line of 81 characters with letters, or 161 in
    // hex.
    const std::size_t cells = hex ? (line.size() - 1) / 2 : line.size() - 1;
    if (line.back() != '|' || cells != width) {
      error = "attribute row " + std::to_string(p.attrs.size() + 1) + " is not " + std::to_string(width) + " cells";
      return false;
    }
    std::vector<std::uint8_t> row;
    for (std::size_t c = 0; c < cells; ++c) {
      if (hex) {
        row.push_back(static_cast<std::uint8_t>(std::strtoul(std::string(line.substr(2 * c, 2)).c_str(), nullptr, 16)));
      } else if (attrOf.contains(line[c])) {
        row.push_back(attrOf[line[c]]);
      } else {
        error = std::string("attribute letter '") + line[c] + "' is not in the key";
        return false;
      }
    }
    p.attrs.push_back(row);
  }
  // Each row was checked for width only, so a missing or surplus attribute row shows up here.
  if (p.attrs.size() != p.rows.size()) {
    error = std::to_string(p.attrs.size()) + " attribute rows for " + std::to_string(p.rows.size()) + " rows";
    return false;
  }
  return true;
}

std::string GoldenFilePath(std::string_view name) {
  return std::string(FILEDESC_GOLDEN_DIR) + "/" + std::string(name) + ".txt";
}

ScreenPicture GoldenFile(std::string_view name) {
  const std::string path = GoldenFilePath(name);
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration. Stream buffer
  // iterators take every byte, blanks and line ends included.
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ScreenPicture p;
  std::string error;
  if (!f || !ParseGoldenForm(text, p, error)) {
    std::fprintf(stderr, "golden screen %s: %s\n", path.c_str(), f ? error.c_str() : "cannot be read");
    std::abort();
  }
  return p;
}

std::string PictureDifferences(const ScreenPicture& expected, const ScreenPicture& actual) {
  std::string out;
  const std::size_t rows = std::max(expected.rows.size(), actual.rows.size());
  const auto at = [](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : "<none>"; };
  for (std::size_t r = 0; r < rows; ++r)
    if (at(expected.rows, r) != at(actual.rows, r))
      out += "row " + std::to_string(r + 1) + "\n  expected: |" + at(expected.rows, r) + "|\n  actual:   |" +
             at(actual.rows, r) + "|\n";
  if (expected.cursorRow != actual.cursorRow || expected.cursorCol != actual.cursorCol)
    out += "cursor\n  expected: row " + std::to_string(expected.cursorRow) + " column " +
           std::to_string(expected.cursorCol) + "\n  actual:   row " + std::to_string(actual.cursorRow) + " column " +
           std::to_string(actual.cursorCol) + "\n";
  // Attributes are shown in hex, so 31 and 07 print as "3107" and the two sides can be compared
  // digit by digit.
  const auto attrs = [](const std::vector<std::vector<std::uint8_t>>& v, std::size_t i) {
    if (i >= v.size()) return std::string("<none>");
    std::string s;
    for (std::uint8_t a : v[i]) s += Hex(a);
    return s;
  };
  const std::size_t attrRows = std::max(expected.attrs.size(), actual.attrs.size());
  for (std::size_t r = 0; r < attrRows; ++r)
    if (attrs(expected.attrs, r) != attrs(actual.attrs, r))
      out += "attributes of row " + std::to_string(r + 1) + "\n  expected: " + attrs(expected.attrs, r) +
             "\n  actual:   " + attrs(actual.attrs, r) + "\n";
  return out;
}
