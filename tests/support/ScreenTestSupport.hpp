// Unit-test support: a fixture with every global reset and the screen
// services started over a MemoryHost, and the golden form of the screen.
//
// Golden form: one line per row, the 80 characters of the row (bytes below
// 0x20 or above 0x7E shown as '.', except that the code page 437 box
// characters are shown as + - |), then '|' after the last column; the
// cursor is marked by '^' on a line of its own under its row. Attributes are
// compared separately, as two hex digits per cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Allocator.hpp"
#include "screen/MemoryHost.hpp"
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
// The attribute of one cell.
unsigned AttrAt(int col, int row);
// The byte of one cell.
unsigned CharAt(int col, int row);
// The whole screen in golden form, with the cursor line.
std::string GoldenScreen();
// The PC key words of a key script (tests/support/KeyScript.hpp); a script
// that does not parse fails the test.
std::vector<KeyWord> ScriptKeyWords(std::string_view script);
// Scripts the keys of `script` into `host`, after the keys already scripted.
void TypeKeys(MemoryHost& host, std::string_view script);

// Compares the screen with expected rows (1-based from `firstRow`), each an
// 80-character string; reports row, expected and actual for each mismatch.
::testing::AssertionResult ScreenRowsAre(int firstRow, const std::vector<std::string>& rows);
