// The golden form of a screen, in which the tests of every level write and
// print whole screens: the memory host's in the unit tests, the terminal's
// in the end-to-end tests, and the two screens of tests/golden/ that both
// compare with (and the README quotes).
//
// The form: the 25 rows, each its 80 cells as the terminal shows them (code
// page 437 as UTF-8 glyphs) and a '|' after the last column; under the row
// of the cursor a line of blanks and a '^' in the cursor's column. Then an
// empty line, the key of the attributes ("attributes: a=31 b=07 ...", each
// letter a PC attribute in hex, in order of first appearance) and the 25
// rows again, one letter per cell and a '|' after the last column. A screen
// of more than 62 attributes gives them as two hex digits per cell instead,
// after "attributes (hex):". Rows and columns are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole screen: what each cell shows, its attribute, and the cursor.
struct ScreenPicture {
  std::vector<std::string> rows;                 // one UTF-8 glyph per cell
  std::vector<std::vector<std::uint8_t>> attrs;  // per row, per cell
  int cursorCol = 0, cursorRow = 0;              // 0: no cursor line
};

// The glyph of a code page 437 byte, as the terminal shows the cell (UTF-8).
std::string_view CellGlyph(std::uint8_t byte);

// The golden form of `picture`.
std::string GoldenForm(const ScreenPicture& picture);
// Reads a picture in golden form; false (and why in `error`) when `text` is
// not in it.
bool ParseGoldenForm(std::string_view text, ScreenPicture& picture, std::string& error);

// The picture of tests/golden/<name>.txt. A golden file that is missing or
// not in golden form is a mistake of the tests: the process ends with the
// reason on standard error.
ScreenPicture GoldenFile(std::string_view name);
// The path of tests/golden/<name>.txt.
std::string GoldenFilePath(std::string_view name);

// The differences of `actual` from `expected`: each row whose cells differ
// (expected and actual), the cursor, and each row whose attributes differ;
// empty when the two are the same.
std::string PictureDifferences(const ScreenPicture& expected, const ScreenPicture& actual);
