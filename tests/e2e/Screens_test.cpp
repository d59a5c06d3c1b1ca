// Both screens as the user's terminal shows them, cell by cell: characters,
// colours, the cursor, and the alternate screen.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"

namespace {

// Row ranges of one attribute on a screen.
struct AttrSpan {
  int row, col1, col2;
  std::uint8_t attr;
};

void ExpectSpans(const PtySession& s, const std::vector<AttrSpan>& spans) {
  for (const AttrSpan& span : spans) {
    std::string diff = CheckAttr(s, span.row, span.col1, span.col2, span.attr);
    EXPECT_EQ(diff, "");
  }
}

// Background of every cell of the rows the screens leave empty.
void ExpectBlackRows(const PtySession& s, std::initializer_list<int> rows) {
  for (int row : rows) {
    for (int col = 1; col <= 80; ++col) {
      TermCell c = s.Cell(row, col);
      ASSERT_TRUE(c.bg.IsIndex(0)) << "row " << row << " col " << col << ": " << DescribeCell(c);
    }
  }
}

TEST(Screens, ScreenOneBeforeAnyKey) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  EXPECT_EQ(CheckRows(s, ScreenOneRows()), "");
  ExpectSpans(s, {{1, 1, 80, 0x31}, {2, 1, 80, 0x31}, {3, 1, 80, 0x31},
                  {7, 1, 80, 0x4E},
                  {10, 1, 80, 0x0B},
                  {11, 1, 19, 0x30}, {11, 20, 80, 0x31}});
  ExpectBlackRows(s, {4, 5, 6, 8, 9, 12, 13, 20, 25});
  // The cursor waits in the first field position.
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 20);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.AltScreen());
  EXPECT_TRUE(FileExists(dir.File(kShortFile)) == false) << "Short_D.txt is written only when the field is left";
}

TEST(Screens, ScreenTwoAfterEscapeInTheField) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  EXPECT_EQ(CheckRows(s, ScreenTwoRows()), "");
  ExpectSpans(s, {{1, 1, 80, 0x31}, {2, 1, 80, 0x31}, {3, 1, 80, 0x31},
                  {6, 1, 80, 0x4E},
                  {8, 1, 23, 0x1B}, {8, 24, 57, 0x2F}, {8, 58, 80, 0x1B},
                  {9, 1, 80, 0x1B}, {16, 1, 80, 0x1B}, {23, 1, 80, 0x1B},
                  {24, 1, 80, 0x1B},
                  {25, 1, 80, 0x1F}});
  ExpectBlackRows(s, {4, 5, 7});
  // The memo's cursor is at line 1, column 1 of the text area.
  EXPECT_EQ(s.CursorRow(), 9);
  EXPECT_EQ(s.CursorCol(), 2);
  EXPECT_TRUE(s.CursorVisible());
  // The short description is already written when screen 2 shows.
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
}

}  // namespace
