/*
 * Sets up the screen services over a host in memory for each test and turns cell arrays into text
 * or pictures that tests compare. Cells lie row by row in one array while callers count rows and
 * columns from 1, so the lookups subtract 1 from both. PictureOfCells is the common step:
 * ScreenNow feeds it the physical screen, PictureHost the frame its host last showed. Key scripts
 * become key words in ScriptKeyWords, and TypeKeys passes them to a host.
 */
#include "tests/support/ScreenTestSupport.hpp"

#include <cstdio>

#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/KeyScript.hpp"
#include "tests/support/ResetForTests.hpp"

namespace {
// A cursor shape with bit 13 set is hidden (0x2000), on the terminal as on
// the PC.
constexpr std::uint16_t kHiddenShapeBit = 0x2000;
}  // namespace

void ScreenTest::SetUp() {
  // The reset comes first because it also drops the host; after StartScreen it would undo the
  // start.
  ResetAllForTests();
  StartScreen(&host);
}

// Runs before the fixture's members are destroyed, so the screen services let go of `host` while
// it still exists.
void ScreenTest::TearDown() { ResetAllForTests(); }

std::string RowText(int row, int col1, int col2) {
  std::string s;
  const Cell* cells = ScreenCells();
  // Both ends are included. With a width of 80, row 2 and column 3 read cell 1 * 80 + 2 = 82.
  for (int c = col1; c <= col2; ++c) s.push_back(static_cast<char>(cells[(row - 1) * ScreenWidth + (c - 1)].Ch));
  return s;
}

std::string RowText(int row) { return RowText(row, 1, ScreenWidth); }

std::string RowAttrs(int row) {
  std::string s;
  // Two hex digits and the closing NUL.
  char buf[3];
  const Cell* cells = ScreenCells();
  for (int c = 0; c < ScreenWidth; ++c) {
    std::snprintf(buf, sizeof buf, "%02X", cells[(row - 1) * ScreenWidth + c].Attr);
    s += buf;
  }
  return s;
}

CellAttr AttrAt(int col, int row) { return ScreenCells()[(row - 1) * ScreenWidth + (col - 1)].Attr; }
unsigned CharAt(int col, int row) { return ScreenCells()[(row - 1) * ScreenWidth + (col - 1)].Ch; }

std::vector<KeyWord> ScriptKeyWords(std::string_view script) {
  std::vector<KeyWord> words;
  std::string error;
  // The failure is recorded without ending the test, so the caller goes on with whatever words
  // were filled in.
  if (!KeyWordsOf(script, words, error)) ADD_FAILURE() << error << " in \"" << script << "\"";
  return words;
}

void TypeKeys(MemoryHost& host, std::string_view script) {
  for (KeyWord k : ScriptKeyWords(script)) host.Keys({k});
}

ScreenPicture PictureOfCells(const Cell* cells, int col, int row, std::uint16_t shape) {
  ScreenPicture p;
  for (int r = 0; r < ScreenHeight; ++r) {
    std::string text;
    std::vector<CellAttr> attrs;
    for (int c = 0; c < ScreenWidth; ++c) {
      const Cell& cell = cells[r * ScreenWidth + c];
      text += CellGlyph(cell.Ch);
      attrs.push_back(cell.Attr);
    }
    p.rows.push_back(text);
    p.attrs.push_back(attrs);
  }
  // Otherwise both cursor fields stay 0, which the golden form takes as no cursor line.
  if ((shape & kHiddenShapeBit) == 0 && row >= 1 && row <= ScreenHeight && col >= 1 && col <= ScreenWidth) {
    p.cursorRow = row;
    p.cursorCol = col;
  }
  return p;
}

ScreenPicture PictureRows(ScreenPicture picture, int first, int last) {
  // Needs 1 <= first and last <= the number of rows. The braces build a new vector before the old
  // one is replaced, so the iterators stay valid while they are read.
  picture.rows = {picture.rows.begin() + first - 1, picture.rows.begin() + last};
  picture.attrs = {picture.attrs.begin() + first - 1, picture.attrs.begin() + last};
  const bool on = picture.cursorRow >= first && picture.cursorRow <= last;
  // Rows are renumbered from 1: with first 3 and last 5, a cursor on row 4 moves to row 2.
  picture.cursorRow = on ? picture.cursorRow - first + 1 : 0;
  picture.cursorCol = on ? picture.cursorCol : 0;
  return picture;
}

ScreenPicture ScreenNow() { return PictureOfCells(ScreenCells(), CursorColumn(), CursorRow(), CursorShape()); }

std::string GoldenScreen() { return GoldenForm(ScreenNow()); }

::testing::AssertionResult PictureIsGolden(const ScreenPicture& picture, std::string_view name) {
  const std::string report = GoldenReport(name, ReadGolden(name), picture);
  if (report.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report;
}

KeyWord PictureHost::ReadKey() noexcept {
  // Taken before the read, so a step whose text has just appeared can supply the key for this same
  // wait.
  pictures.push_back(PictureOfCells(shown.data(), shown_col, shown_row, shown_shape));
  // At most one step per wait, even if the next step's text is on the screen too.
  if (!steps_.empty() && PictureShows(pictures.back(), steps_.front().first)) {
    TypeKeys(*this, steps_.front().second);
    steps_.erase(steps_.begin());
  }
  return MemoryHost::ReadKey();
}

void PictureHost::TypeWhenShown(std::string_view text, std::string_view script) { steps_.emplace_back(text, script); }

bool PictureShows(const ScreenPicture& picture, std::string_view text) {
  for (const std::string& row : picture.rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

int PictureHost::FirstShowing(std::string_view text) const {
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (PictureShows(pictures[i], text)) return static_cast<int>(i);
  return -1;
}

::testing::AssertionResult ScreenRowsAre(int firstRow, const std::vector<std::string>& rows) {
  std::string report;
  // Goes through all rows before failing, so one report holds every mismatch.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    const std::string actual = RowText(row);
    if (actual != rows[i])
      report += "row " + std::to_string(row) + "\n  expected: [" + rows[i] + "]\n  actual:   [" + actual + "]\n";
  }
  if (report.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report << GoldenScreen();
}
