// The golden form of a screen, in which the tests of every level write and
// print whole screens: the memory host's in the unit tests, the terminal's
// in the end-to-end tests, and the screens of tests/golden/ that both
// compare with (the README quotes two of them).
//
// The form: the rows, each its cells as the terminal shows them (code page
// 437 as UTF-8 glyphs) and a '|' after the last column; under the row of
// the cursor a line of blanks and a '^' in the cursor's column (no such
// line while the cursor is hidden). Then an empty line, the key of the
// attributes ("attributes: a=31 b=07 ...", each letter an attribute in hex)
// and the rows again, one letter per cell and a '|' after the last column.
// The key is the file's own declaration: a golden file that is written
// again keeps the letters it declares for the attributes still on the
// screen, and an attribute new to it takes the first letter free, so that a
// changed colour changes the key and that colour's cells, not every letter
// after it. A screen of more than 62 attributes gives them as two hex
// digits per cell instead, after "attributes (hex):". Rows and columns are
// 1-based; a screen is 80x25 or 80x24, a terminal too small for them
// whatever size it is.
//
// An attribute is a PC text attribute (high nibble background, low nibble
// foreground), or one of two that only a terminal shows: "--" its own
// colours, none set (the notice of a terminal too small), and "??" a
// rendition that is neither (reverse, colours the PC has not).
//
// UPDATE_GOLDEN=1 in the environment makes every golden check write what
// it saw into the golden file, in the file's key, instead of failing: the
// way to make a new golden file, or to take a changed screen once its
// differences are read and meant.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Types.hpp"

// A cell's attribute in a picture. It is made from a PC attribute where one
// is expected, and prints in hex ("0x2F") in test failures, not as the
// character its byte would be.
struct CellAttr {
  std::uint16_t value = 0x07;
  constexpr CellAttr() = default;
  constexpr CellAttr(unsigned pc) : value(static_cast<std::uint16_t>(pc)) {}
  friend bool operator==(CellAttr, CellAttr) = default;
  constexpr bool IsPc() const { return value <= 0xFF; }
};
// The terminal's own colours, none set: "--".
inline constexpr CellAttr kTerminalColours{0x100};
// A rendition that is no PC attribute and not the terminal's own: "??".
inline constexpr CellAttr kNoPcAttribute{0x101};

// How gtest prints attributes and cells: 0x2F; '│' in 0x1F.
void PrintTo(CellAttr attr, std::ostream* out);
void PrintTo(const Cell& cell, std::ostream* out);

// A whole screen: what each cell shows, its attribute, and the cursor.
struct ScreenPicture {
  std::vector<std::string> rows;             // one UTF-8 glyph per cell
  std::vector<std::vector<CellAttr>> attrs;  // per row, per cell
  int cursorCol = 0, cursorRow = 0;          // 0: no cursor line (hidden)
};

// The letters of a golden file's attributes, as its key declares them.
using GoldenKey = std::vector<std::pair<char, CellAttr>>;

// The glyph of a code page 437 byte, as the terminal shows the cell (UTF-8).
std::string_view CellGlyph(std::uint8_t byte);

// The golden form of `picture`, its attributes lettered by `declared`
// where it has them (the rest take the first free letters, in order of
// appearance).
std::string GoldenForm(const ScreenPicture& picture, const GoldenKey& declared = {});
// Reads a picture in golden form, and the key it declares into `declared`;
// false (and why in `error`) when `text` is not in it.
bool ParseGoldenForm(std::string_view text, ScreenPicture& picture, std::string& error, GoldenKey* declared = nullptr);

// The picture of tests/golden/<name>.txt. A golden file that is missing or
// not in golden form is a mistake of the tests: the process ends with the
// reason on standard error.
ScreenPicture GoldenFile(std::string_view name);
// The path of tests/golden/<name>.txt.
std::string GoldenFilePath(std::string_view name);

// A golden file as a check reads it: the picture and key, or why not.
struct Golden {
  bool found = false;
  ScreenPicture picture;
  GoldenKey key;
  std::string error;  // when not found: missing, or not in golden form
};
Golden ReadGolden(std::string_view name);
// Whether UPDATE_GOLDEN=1 is in the environment.
bool UpdatingGolden();

// The differences of `actual` from `expected`: each row whose cells differ
// (expected and actual), the cursor, and each row whose attributes differ;
// empty when the two are the same.
std::string PictureDifferences(const ScreenPicture& expected, const ScreenPicture& actual);
// The one report of every golden check: empty when `actual` is `golden`'s
// picture (tests/golden/<name>.txt); otherwise the differences, `notes`,
// and `actual` in golden form in the file's key, ready to read or paste.
// With UPDATE_GOLDEN=1 it writes `actual` into the file instead (a missing
// file too) and is empty, unless the file cannot be written.
std::string GoldenReport(std::string_view name, const Golden& golden, const ScreenPicture& actual,
                         std::string_view notes = {});
