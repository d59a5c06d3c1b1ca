/*
 * Writes text at a chosen cursor position, then reads cells, attributes and the cursor back to
 * check wrapping, control characters, scrolling and the limits of the output window. Setting a
 * window homes the cursor, so a test that wants another start calls CursorTo afterwards. The last
 * test covers the cursor's shapes and its saved state.
 */
#include "screen/Console.hpp"

#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
class ConsoleTest : public ScreenTest {};

TEST_F(ConsoleTest, TheEightiethCharacterMovesTheCursorToTheNextRow) {
  CursorTo(1, 7);
  WriteText(std::string(80, 'x'));
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 1);
  WriteLine();
  EXPECT_EQ(CursorRow(), 9);
}

TEST_F(ConsoleTest, ControlCharactersActAndTheWindowScrollsAtTheBottom) {
  CursorTo(1, 1);
  // The backspace moves without erasing, so "c" replaces "b"; after the CR, "d" replaces "a" and
  // leaves the cursor in column 2.
  WriteText("ab\bc\rd");
  EXPECT_EQ(RowText(1, 1, 3), "dc ");
  EXPECT_EQ(CursorColumn(), 2);
  WriteText("\a");
  EXPECT_EQ(host.beeps, 1u);
  CursorTo(1, 25);
  // The LF on row 25 scrolls "last" up to row 24, and the cursor stays on row 25.
  WriteText("last\r\nnext");
  EXPECT_EQ(RowText(24, 1, 4), "last");
  EXPECT_EQ(RowText(25, 1, 4), "next");
  EXPECT_EQ(CursorRow(), 25);
}

TEST_F(ConsoleTest, OutputStaysInsideTheOutputWindow) {
  SetOutputWindow(10, 5, 12, 6);
  EXPECT_EQ(CursorColumn(), 10);
  EXPECT_EQ(CursorRow(), 5);
  WriteText("abcdefgh");
  // Three columns a row, two rows: the "f" in the last cell scrolled the
  // window at once.
  EXPECT_EQ(RowText(5, 10, 12), "def");
  EXPECT_EQ(RowText(6, 10, 12), "gh ");
  EXPECT_EQ(CursorColumn(), 12);
  EXPECT_EQ(CharAt(13, 5), unsigned(' '));
  // Invalid windows are ignored.
  SetOutputWindow(5, 5, 4, 6);
  // Column 81 is past the screen; a rejected call returns before it changes the window or the
  // cursor.
  SetOutputWindow(1, 1, 81, 25);
  EXPECT_EQ(OutputWindow.X1, 10);
  CurrentTextAttr = 0x4E;
  ClearOutputWindow();
  EXPECT_EQ(RowText(5, 10, 12), "   ");
  EXPECT_EQ(AttrAt(10, 5), 0x4Eu);
  EXPECT_EQ(AttrAt(9, 5), 0x07u);
}

// A cursor placed outside the output window: the output starts at the
// window's nearest cell and nothing is written outside the window.
TEST_F(ConsoleTest, OutputWithTheCursorOutsideTheWindowStartsInsideIt) {
  struct Case {
    int col, row;
    int startCol, startRow;
  };
  // Each coordinate is clamped by itself: (30, 6) changes only its column, (15, 24) only its row.
  const Case cases[] = {{1, 1, 10, 5}, {30, 6, 20, 6}, {15, 24, 15, 8}, {5, 7, 10, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    // The count below expects a single 'a' on the whole screen, so one left by the previous case
    // would fail it.
    StartScreen(&host);
    SetOutputWindow(10, 5, 20, 8);
    CursorTo(c.col, c.row);
    WriteText("a");
    EXPECT_EQ(CharAt(c.startCol, c.startRow), unsigned('a'));
    int written = 0;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) written += CharAt(col, row) == 'a' ? 1 : 0;
    EXPECT_EQ(written, 1);
    EXPECT_GE(CursorColumn(), 10);
    EXPECT_LE(CursorColumn(), 20);
  }
}

TEST_F(ConsoleTest, CursorKindsAndState) {
  const int kinds[] = {0, 1, 2, 3, 7};
  // Kind 7 has no shape of its own and gets the hidden one, which reads back as 3.
  const int back[] = {0, 1, 2, 3, 3};
  for (int i = 0; i < 5; ++i) {
    SetCursorKind(kinds[i]);
    EXPECT_EQ(GetCursorKind(), back[i]);
  }
  SetCursorShape(0x0102);
  EXPECT_EQ(GetCursorKind(), 4);
  CursorTo(17, 9);
  const CursorState saved = GetCursorState();
  // Row 9 is the high byte and column 17, 0x11, the low byte.
  EXPECT_EQ(saved.Pos, 0x0911);
  CursorTo(1, 1);
  SetCursorKind(0);
  SetCursorState(saved);
  EXPECT_EQ(CursorColumn(), 17);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorShape(), 0x0102);
}
}  // namespace
