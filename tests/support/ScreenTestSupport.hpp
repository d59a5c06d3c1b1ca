// Unit-test support: a fixture with every global reset and the screen
// services started over a MemoryHost, a host that keeps what it showed at
// each wait for a key, key scripts typed into the host, and the screen in
// golden form (tests/support/GoldenForm.hpp) to compare and print whole
// screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Allocator.hpp"
#include "screen/MemoryHost.hpp"
#include "tests/support/GoldenForm.hpp"
#include "tests/support/ResetForTests.hpp"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MemoryHost host{80, 25, true};
};

// The characters of row `row` (1-based) of the physical screen, as bytes.
std::string RowText(int row);
// Columns col1..col2 of a row, as bytes.
std::string RowText(int row, int col1, int col2);
// The attributes of a row as two hex digits per cell.
std::string RowAttrs(int row);
// The attribute of one cell (it prints in hex).
CellAttr AttrAt(int col, int row);
// The byte of one cell.
unsigned CharAt(int col, int row);
// The picture of a frame of cells (ScreenWidth x ScreenHeight) with the
// cursor at `col`, `row` in `shape` (none when hidden, as the terminal hides
// it, or off the screen).
ScreenPicture PictureOfCells(const Cell* cells, int col, int row, std::uint16_t shape);
// Rows first..last (1-based) of `picture`, and its cursor where it stands
// on them.
ScreenPicture PictureRows(ScreenPicture picture, int first, int last);
// The picture of the physical screen and the cursor now.
ScreenPicture ScreenNow();
// The whole screen in golden form, ready to paste into a golden file.
std::string GoldenScreen();
// Compares `picture` with the golden screen tests/golden/<name>.txt; a
// failure reports each row, cursor and attribute row that differs, expected
// and actual, and the picture in golden form (GoldenReport; UPDATE_GOLDEN=1
// writes it instead).
::testing::AssertionResult PictureIsGolden(const ScreenPicture& picture, std::string_view name);

// Whether `text` (UTF-8) stands in one of the rows of `picture`.
bool PictureShows(const ScreenPicture& picture, std::string_view text);

// A MemoryHost that keeps the picture it showed at each wait for a key:
// pictures[i] is what the user saw when key i+1 was read.
class PictureHost : public MemoryHost {
 public:
  using MemoryHost::MemoryHost;
  KeyWord ReadKey() noexcept override;
  // Scripts the keys of `script` once a wait shows `text`, as a user types
  // after reading a message (which throws away the keys typed ahead of
  // it); each such step in turn, at a later wait than the one before.
  void TypeWhenShown(std::string_view text, std::string_view script);
  // The index of the first picture with `text` (UTF-8) in a row, or -1.
  int FirstShowing(std::string_view text) const;
  // The last picture, shown at the last wait for a key.
  const ScreenPicture& Last() const { return pictures.back(); }

  std::vector<ScreenPicture> pictures;

 private:
  std::vector<std::pair<std::string, std::string>> steps_;  // text, script; the next first
};
// The PC key words of a key script (tests/support/KeyScript.hpp); a script
// that does not parse fails the test.
std::vector<KeyWord> ScriptKeyWords(std::string_view script);
// Scripts the keys of `script` into `host`, after the keys already scripted.
void TypeKeys(MemoryHost& host, std::string_view script);

// Compares the screen with expected rows (1-based from `firstRow`), each an
// 80-character string; reports row, expected and actual for each mismatch.
::testing::AssertionResult ScreenRowsAre(int firstRow, const std::vector<std::string>& rows);
