#include "tests/support/ScreenTestSupport.hpp"

#include <cstdio>

#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/KeyScript.hpp"
#include "tests/support/ResetForTests.hpp"

void ScreenTest::SetUp() {
  ResetAllForTests();
  StartScreen(&host);
}

void ScreenTest::TearDown() { ResetAllForTests(); }

std::string RowText(int row, int col1, int col2) {
  std::string s;
  const Cell* cells = ScreenCells();
  for (int c = col1; c <= col2; ++c) s.push_back(static_cast<char>(cells[(row - 1) * ScreenWidth + (c - 1)].Ch));
  return s;
}

std::string RowText(int row) { return RowText(row, 1, ScreenWidth); }

std::string RowAttrs(int row) {
  std::string s;
  char buf[3];
  const Cell* cells = ScreenCells();
  for (int c = 0; c < ScreenWidth; ++c) {
    std::snprintf(buf, sizeof buf, "%02X", cells[(row - 1) * ScreenWidth + c].Attr);
    s += buf;
  }
  return s;
}

unsigned AttrAt(int col, int row) { return ScreenCells()[(row - 1) * ScreenWidth + (col - 1)].Attr; }
unsigned CharAt(int col, int row) { return ScreenCells()[(row - 1) * ScreenWidth + (col - 1)].Ch; }

std::vector<KeyWord> ScriptKeyWords(std::string_view script) {
  std::vector<KeyWord> words;
  std::string error;
  if (!KeyWordsOf(script, words, error)) ADD_FAILURE() << error << " in \"" << script << "\"";
  return words;
}

void TypeKeys(MemoryHost& host, std::string_view script) {
  for (KeyWord k : ScriptKeyWords(script)) host.Keys({k});
}

namespace {
char Shown(unsigned char b) {
  switch (b) {
    case 0xC4: case 0xCD: return '-';
    case 0xB3: case 0xBA: return '|';
    case 0xDA: case 0xBF: case 0xC0: case 0xD9: case 0xD5: case 0xB8: case 0xD4: case 0xBE: return '+';
    default: return b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
  }
}
}  // namespace

std::string GoldenScreen() {
  std::string out;
  for (int r = 1; r <= ScreenHeight; ++r) {
    for (char c : RowText(r)) out.push_back(Shown(static_cast<unsigned char>(c)));
    out += "|\n";
    if (r == CursorRow()) out += std::string(static_cast<std::size_t>(CursorColumn() > 0 ? CursorColumn() - 1 : 0), ' ') + "^\n";
  }
  return out;
}

::testing::AssertionResult ScreenRowsAre(int firstRow, const std::vector<std::string>& rows) {
  std::string report;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    const std::string actual = RowText(row);
    if (actual != rows[i]) report += "row " + std::to_string(row) + "\n  expected: [" + rows[i] + "]\n  actual:   [" + actual + "]\n";
  }
  if (report.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report << GoldenScreen();
}
