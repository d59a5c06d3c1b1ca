/*
 * Turns a picture of the screen into the text form of a golden file and back, and compares two
 * pictures. The text holds the rows with a caret line under the cursor's row, an empty line, a key
 * of letters for the attributes, and one letter per cell. GoldenReport ties it together: it takes
 * the result of ReadGolden, which parses the file with ParseGoldenForm, asks PictureDifferences
 * for what differs, and either describes that or, when updating, has GoldenForm's text written
 * over the file. The key read from a file travels along in Golden, so that the rewritten text
 * keeps the letters it had.
 */
#include "tests/support/GoldenForm.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#ifndef FILEDESC_GOLDEN_DIR
// A relative path, so without a definition from the build the files are looked for under the
// working directory.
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
  // Built on the first call and kept for the whole run, which lets CellGlyph hand out views into
  // it. The index is the cell byte, so each row of the table has to hold exactly 16 glyphs: one
  // too few would shift those after it.
  static const std::vector<std::string> glyphs = [] {
    std::vector<std::string> all;
    for (const char* row : kGlyphRows) {
      for (const char* p = row; *p != 0;) {
        // A glyph is its first byte and the UTF-8 continuation bytes (10xxxxxx) after it: the
        // smiley of 0x01 is E2 98 BA, so n grows to 3. The terminating NUL is no continuation byte
        // and ends the scan.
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
    // Unlike a literal, the view need not end in a NUL, so the scan checks the length before each
    // byte.
    std::size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(line.substr(i, n));
    i += n;
  }
  return out;
}

// The order counts twice: free letters are handed out in it, and the key is sorted by it. Its 62
// characters are the limit beyond which the form turns to hex.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kKey = "attributes:";
constexpr std::string_view kHexKey = "attributes (hex):";

// An attribute's two characters: its hex digits, "--" or "??".
std::string Hex(CellAttr a) {
  // Tested before IsPc, so that the terminal's own colours keep a mark of their own.
  if (a == kTerminalColours) return "--";
  if (!a.IsPc()) return "??";
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", a.value);
  return buf;
}

// The attribute of two characters of the form; false when they are none.
bool ParseHex(std::string_view two, CellAttr& a) {
  if (two == "--" || two == "??") {
    a = two == "--" ? kTerminalColours : kNoPcAttribute;
    return true;
  }
  // Both characters are checked first because strtoul by itself would take a blank or a sign, and
  // would give 0 for text that is no number.
  if (two.size() != 2 || !std::isxdigit(static_cast<unsigned char>(two[0])) ||
      !std::isxdigit(static_cast<unsigned char>(two[1])))
    return false;
  // strtoul needs a terminated string, which a view into the line is not; "1F" gives 31.
  a = static_cast<unsigned>(std::strtoul(std::string(two).c_str(), nullptr, 16));
  return true;
}

// Splits `text` into lines (the last line end optional).
std::vector<std::string_view> Lines(std::string_view text) {
  // The lines are views into the text, which has to outlive them. "a\n\nb" gives "a", "" and "b";
  // "a\n" gives one line, and an empty text none.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without this the npos + 1 below would wrap to 0, remove nothing and loop for ever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The letters of the attributes of `p`: those of `declared` for the
// attributes it still has, the first free letters for the others in order
// of appearance; in the order of kLetters. Empty when there are more
// attributes than letters.
GoldenKey LettersFor(const ScreenPicture& p, const GoldenKey& declared) {
  std::vector<CellAttr> used;
  for (const auto& row : p.attrs)
    for (CellAttr a : row)
      if (std::find(used.begin(), used.end(), a) == used.end()) used.push_back(a);
  if (used.size() > kLetters.size()) return {};
  GoldenKey key;
  // With a=1F b=70 declared and 70 and 07 on the screen, b=70 stays, a is free again as 1F is
  // gone, and 07 takes it: the key becomes a=07 b=70.
  for (const auto& [letter, attr] : declared)
    if (std::find(used.begin(), used.end(), attr) != used.end()) key.emplace_back(letter, attr);
  // Captures the key by reference, so letters given out in the loop below count as taken at once.
  const auto has = [&key](auto pred) { return std::any_of(key.begin(), key.end(), pred); };
  for (CellAttr a : used) {
    if (has([a](const auto& entry) { return entry.second == a; })) continue;
    for (char l : kLetters)
      if (!has([l](const auto& entry) { return entry.first == l; })) {
        key.emplace_back(l, a);
        break;
      }
  }
  std::sort(key.begin(), key.end(),
            [](const auto& x, const auto& y) { return kLetters.find(x.first) < kLetters.find(y.first); });
  return key;
}

// Reads the key line after "attributes:"; false with the reason.
bool ParseKey(std::string_view rest, GoldenKey& key, std::string& error) {
  // Each entry is five characters, a space, the letter, "=" and two for the attribute, as in "
  // a=1F b=70". The length is tested before the characters are indexed. On failure the key may
  // hold the entries read so far.
  while (!rest.empty()) {
    CellAttr attr;
    if (rest.size() < 5 || rest[0] != ' ' || rest[2] != '=' || !ParseHex(rest.substr(3, 2), attr)) {
      error = "the key of the attributes is malformed";
      return false;
    }
    const char letter = rest[1];
    // Letters and attributes must pair one to one: GoldenForm writes every letter whose attribute
    // matches a cell, so an attribute given twice would make its row too wide.
    for (const auto& [l, a] : key)
      if (l == letter || a == attr) {
        error = "the key of the attributes gives " + std::string(l == letter ? "a letter" : "an attribute") + " twice";
        return false;
      }
    if (kLetters.find(letter) == std::string_view::npos) {
      error = std::string("'") + letter + "' cannot be a letter of the key";
      return false;
    }
    key.emplace_back(letter, attr);
    rest.remove_prefix(5);
  }
  return true;
}

// Writes `text` to `path` whole: into a file of this process beside it,
// then renamed over it, so that checks of other processes reading or
// writing it meanwhile see the old file or a new one.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  // The process number keeps two writers from sharing a temporary file, and the same directory
  // keeps the rename within one file system.
  const std::string temporary = path + ".new." + std::to_string(::getpid());
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    f << text;
    // Flushing brings out an error of the buffered write here, before the old file is replaced.
    // The end of the block closes the file ahead of the rename.
    if (!f.flush()) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) error = "cannot rename " + temporary + ": " + ec.message();
  return !ec;
}

}  // namespace

void PrintTo(CellAttr attr, std::ostream* out) { *out << (attr.IsPc() ? "0x" : "") << Hex(attr); }

void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "'" << CellGlyph(cell.Ch) << "' in ";
  PrintTo(CellAttr(cell.Attr), out);
}

std::string_view CellGlyph(std::uint8_t byte) { return Glyphs()[byte]; }

std::string GoldenForm(const ScreenPicture& p, const GoldenKey& declared) {
  std::string out;
  for (std::size_t r = 0; r < p.rows.size(); ++r) {
    out += p.rows[r] + "|\n";
    // The cursor's row and column count from 1, and row 0 means a hidden cursor, which matches no
    // row here. Column 5 gives four spaces and the caret.
    if (static_cast<int>(r) + 1 == p.cursorRow)
      out += std::string(static_cast<std::size_t>(p.cursorCol > 0 ? p.cursorCol - 1 : 0), ' ') + "^\n";
  }
  const GoldenKey key = LettersFor(p, declared);
  // LettersFor gives an empty key both for too many attributes and for none at all; the second
  // case keeps the plain key line.
  const bool hex = key.empty() && !p.attrs.empty();
  out += "\n";
  if (hex) {
    out += kHexKey;
  } else {
    out += kKey;
    for (const auto& [letter, attr] : key) out += std::string(" ") + letter + "=" + Hex(attr);
  }
  out += "\n";
  for (const auto& row : p.attrs) {
    for (CellAttr a : row) {
      if (hex) {
        out += Hex(a);
        continue;
      }
      for (const auto& [letter, attr] : key)
        if (attr == a) out += letter;
    }
    out += "|\n";
  }
  return out;
}

// Reads what GoldenForm writes. On false the picture may be partly filled and the declared key is
// left untouched.
bool ParseGoldenForm(std::string_view text, ScreenPicture& p, std::string& error, GoldenKey* declared) {
  p = ScreenPicture{};
  const std::vector<std::string_view> lines = Lines(text);
  std::size_t i = 0;
  std::size_t width = 0;
  // The rows, each with its cursor line, up to the empty line.
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    // Just the last character decides, so a row may itself contain "|" or "^". The loop lets no
    // empty line in, which back() relies on.
    if (line.back() != '|') {
      const std::size_t caret = line.find('^');
      if (caret == std::string_view::npos || line.find_first_not_of(' ') != caret || caret + 1 != line.size() ||
          p.rows.empty() || p.cursorRow != 0) {
        error = "line " + std::to_string(i + 1) + " is neither a row nor the cursor line";
        return false;
      }
      // The caret line comes after its row has been added, so the number of rows so far is the
      // cursor's row counted from 1.
      p.cursorRow = static_cast<int>(p.rows.size());
      p.cursorCol = static_cast<int>(caret) + 1;
      continue;
    }
    std::vector<std::string> glyphs = SplitGlyphs(line.substr(0, line.size() - 1));
    // The first row sets the width that the other rows and the attribute rows must have.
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
  // The index stands on the empty line after the rows, and the step moves it to the key line.
  const std::string_view keyLine = lines[++i];
  const bool hex = keyLine == kHexKey;
  GoldenKey key;
  if (!hex) {
    if (keyLine.substr(0, kKey.size()) != kKey) {
      error = "no key of the attributes after the rows";
      return false;
    }
    if (!ParseKey(keyLine.substr(kKey.size()), key, error)) return false;
  }
  for (++i; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    // The closing "|" is not a cell: "1F70|" is two cells in hex, "ab|" two by letters.
    const std::size_t cells = hex ? (line.size() - 1) / 2 : line.size() - 1;
    if (line.back() != '|' || cells != width) {
      error = "attribute row " + std::to_string(p.attrs.size() + 1) + " is not " + std::to_string(width) + " cells";
      return false;
    }
    std::vector<CellAttr> row;
    for (std::size_t c = 0; c < cells; ++c) {
      CellAttr a;
      bool known = false;
      if (hex) {
        known = ParseHex(line.substr(2 * c, 2), a);
      } else {
        for (const auto& [letter, attr] : key)
          if (letter == line[c]) {
            a = attr;
            known = true;
          }
      }
      if (!known) {
        error = "attribute row " + std::to_string(p.attrs.size() + 1) + " column " + std::to_string(c + 1) + ": '" +
                std::string(line.substr(hex ? 2 * c : c, hex ? 2 : 1)) + "' is not " +
                (hex ? "an attribute" : "in the key");
        return false;
      }
      row.push_back(a);
    }
    p.attrs.push_back(row);
  }
  if (p.attrs.size() != p.rows.size()) {
    error = std::to_string(p.attrs.size()) + " attribute rows for " + std::to_string(p.rows.size()) + " rows";
    return false;
  }
  // Set once the whole form has been accepted; empty for a form in hex.
  if (declared != nullptr) *declared = key;
  return true;
}

std::string GoldenFilePath(std::string_view name) {
  return std::string(FILEDESC_GOLDEN_DIR) + "/" + std::string(name) + ".txt";
}

Golden ReadGolden(std::string_view name) {
  Golden g;
  std::ifstream f(GoldenFilePath(name), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Reading through the buffer iterators leaves the stream's state alone, so this tells whether
  // the file could be opened. A malformed file gets its reason from the parser instead.
  if (!f) {
    g.error = "cannot be read";
  } else {
    g.found = ParseGoldenForm(text, g.picture, g.error, &g.key);
  }
  return g;
}

// For callers that cannot go on without the picture: a missing or malformed file ends the whole
// test process.
ScreenPicture GoldenFile(std::string_view name) {
  Golden g = ReadGolden(name);
  if (!g.found) {
    std::fprintf(stderr, "golden screen %s: %s\n", GoldenFilePath(name).c_str(), g.error.c_str());
    std::abort();
  }
  return g.picture;
}

bool UpdatingGolden() {
  const char* update = std::getenv("UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

std::string PictureDifferences(const ScreenPicture& expected, const ScreenPicture& actual) {
  std::string out;
  const std::size_t rows = std::max(expected.rows.size(), actual.rows.size());
  const auto at = [](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : "<none>"; };
  for (std::size_t r = 0; r < rows; ++r)
    if (at(expected.rows, r) != at(actual.rows, r))
      out += "row " + std::to_string(r + 1) + "\n  expected: |" + at(expected.rows, r) + "|\n  actual:   |" +
             at(actual.rows, r) + "|\n";
  const auto cursor = [](const ScreenPicture& p) {
    return p.cursorRow == 0 ? std::string("hidden")
                            : "row " + std::to_string(p.cursorRow) + " column " + std::to_string(p.cursorCol);
  };
  if (expected.cursorRow != actual.cursorRow || expected.cursorCol != actual.cursorCol)
    out += "cursor\n  expected: " + cursor(expected) + "\n  actual:   " + cursor(actual) + "\n";
  // Attributes are compared as their two characters, not as letters, so two files with different
  // keys but the same colours are equal.
  const auto attrs = [](const std::vector<std::vector<CellAttr>>& v, std::size_t i) {
    if (i >= v.size()) return std::string("<none>");
    std::string s;
    for (CellAttr a : v[i]) s += Hex(a);
    return s;
  };
  const std::size_t attrRows = std::max(expected.attrs.size(), actual.attrs.size());
  for (std::size_t r = 0; r < attrRows; ++r)
    if (attrs(expected.attrs, r) != attrs(actual.attrs, r))
      out += "attributes of row " + std::to_string(r + 1) + "\n  expected: " + attrs(expected.attrs, r) +
             "\n  actual:   " + attrs(actual.attrs, r) + "\n";
  return out;
}

// An empty result means the check passes, either because the screen matches or because the file
// has just been written.
std::string GoldenReport(std::string_view name, const Golden& golden, const ScreenPicture& actual,
                         std::string_view notes) {
  const std::string path = GoldenFilePath(name);
  const std::string differences = golden.found ? PictureDifferences(golden.picture, actual) : "";
  if (golden.found && differences.empty()) return "";
  // When the file could not be read or parsed its key is empty, and the letters start afresh from
  // "a".
  const std::string form = GoldenForm(actual, golden.key);
  // Reached only for a missing, malformed or differing file, so an update leaves matching files
  // unwritten. A failed write is reported and so fails the check.
  if (UpdatingGolden()) {
    std::string error;
    if (!WriteWhole(path, form, error)) return "UPDATE_GOLDEN: " + error + "\n";
    std::fprintf(stderr, "UPDATE_GOLDEN: wrote %s\n", path.c_str());
    return "";
  }
  std::string out =
      golden.found ? "the screen differs from " + path + ":\n" + differences
                   : "golden screen " + path + " " + golden.error + " (UPDATE_GOLDEN=1 writes the screen into it)\n";
  out += notes;
  out += "the screen in golden form:\n" + form;
  return out;
}
