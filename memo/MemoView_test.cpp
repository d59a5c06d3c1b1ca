// Unit tests of the memo's view: drawing lines, blank rows, horizontal
// offset and control characters, scrolling by moving the screen rectangle,
// following the cursor, what AfterCommand rewrites, the status call and the
// mouse.
//
// The memo's window is the system's: interior columns 2..79, rows 9..23.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames/HotSpot.hpp"
#include "keys/CommandCodes.hpp"
#include "screen/Cursor.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

constexpr int kTop = 9, kBottom = 23, kLeft = 2, kRight = 79;
const std::string kBlankRow(78, ' ');

// The interior of screen row `row`.
std::string Interior(int row) { return RowText(row, kLeft, kRight); }

// n lines "line 1" .. "line n".
std::string Numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + (i < n ? "\r\n" : "");
  return s;
}

std::string Padded(const std::string& s) { return (s + kBlankRow).substr(0, 78); }

TEST_F(MemoTest, RowsBelowAShortTextAreBlankInTheTextColour) {
  Make("one\r\ntwo\r\nthree");
  memo.Draw();
  EXPECT_EQ(Interior(9), Padded("one"));
  EXPECT_EQ(Interior(11), Padded("three"));
  for (int row = 12; row <= kBottom; ++row) {
    EXPECT_EQ(Interior(row), kBlankRow) << "row " << row;
    for (int col = kLeft; col <= kRight; ++col) ASSERT_EQ(AttrAt(col, row), 0x1Bu) << col << "," << row;
  }
}

TEST_F(MemoTest, ColumnOffsetShiftsTheLineAndBlanksShortOnes) {
  Make("abcdefgh\r\n" + std::string(100, 'x') + "0123456789");
  memo.Draw();
  memo.ColumnOffset = 3;
  memo.DrawAll();
  EXPECT_EQ(Interior(9), Padded("defgh"));
  memo.ColumnOffset = 10;
  memo.DrawAll();
  EXPECT_EQ(Interior(9), kBlankRow);
  memo.ColumnOffset = 95;
  memo.DrawAll();
  EXPECT_EQ(Interior(10), Padded("xxxxx0123456789"));
}

TEST_F(MemoTest, ControlCharactersShowAsLettersInTheControlColours) {
  Make("a\x07z\x01");
  memo.Draw();
  EXPECT_EQ(Interior(9).substr(0, 4), "aGzA");
  EXPECT_EQ(AttrAt(kLeft, 9), 0x1Bu);
  EXPECT_EQ(AttrAt(kLeft + 1, 9), 0x1Cu);
  EXPECT_EQ(AttrAt(kLeft + 3, 9), 0x1Cu);
  memo.ClearOptions(moShowControl);
  memo.DrawAll();
  EXPECT_EQ(CharAt(kLeft + 1, 9), 0x07u);
  EXPECT_EQ(AttrAt(kLeft + 1, 9), 0x1Bu);
}

// A memo that records every line it draws.
class DrawCountingMemo : public MemoEditor {
 public:
  void DrawLine(const PString& text, std::uint16_t line) noexcept override {
    drawn.push_back(line);
    MemoEditor::DrawLine(text, line);
  }
  std::vector<int> drawn;
};

class MemoScrollTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const std::string text = Numbered(60);
    buffer.assign(2000, 0);
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = 0x1A;
    ASSERT_TRUE(memo.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, buffer.data(), 2000));
    memo.Draw();
  }
  void TearDown() override {
    memo.Done();
    ScreenTest::TearDown();
  }
  // The window shows lines first..first + 14.
  void ExpectShowing(int first) {
    for (int row = kTop; row <= kBottom; ++row)
      EXPECT_EQ(Interior(row), Padded("line " + std::to_string(first + row - kTop))) << "row " << row;
  }
  std::vector<std::uint8_t> buffer;
  DrawCountingMemo memo;
};

TEST_F(MemoScrollTest, ASmallScrollMovesTheRectangleAndDrawsOnlyTheUncoveredRows) {
  memo.SetTopLine(30, true);
  memo.GotoLine(35, true);
  memo.drawn.clear();
  memo.ScrollBy(-3);
  EXPECT_EQ(memo.drawn, (std::vector<int>{27, 28, 29}));
  EXPECT_EQ(memo.TopLine, 27);
  ExpectShowing(27);
  memo.drawn.clear();
  memo.ScrollBy(2);
  EXPECT_EQ(memo.drawn, (std::vector<int>{42, 43}));
  ExpectShowing(29);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoScrollTest, AScrollLargerThanTheWindowRedrawsEverything) {
  memo.SetTopLine(30, true);
  memo.GotoLine(35, true);
  memo.drawn.clear();
  memo.ScrollBy(-20);
  EXPECT_EQ(memo.drawn.size(), 15u);
  EXPECT_EQ(memo.drawn.front(), 10);
  EXPECT_EQ(memo.TopLine, 10);
  ExpectShowing(10);
  // A pending full redraw is honoured even for a one-line scroll.
  memo.NeedRedraw = true;
  memo.drawn.clear();
  memo.ScrollBy(1);
  EXPECT_EQ(memo.drawn.size(), 15u);
  EXPECT_FALSE(memo.NeedRedraw);
}

TEST_F(MemoScrollTest, ScrollsStopAtTheEndsOfTheText) {
  memo.ScrollBy(-5);  // already at the top: nothing moves, nothing is drawn
  EXPECT_EQ(memo.TopLine, 1);
  EXPECT_TRUE(memo.drawn.size() == 15u);  // only the initial Draw
  memo.SetTopLine(55, true);
  memo.ScrollBy(40);
  EXPECT_EQ(memo.TopLine, 60);
  EXPECT_EQ(Interior(kTop), Padded("line 60"));
  EXPECT_EQ(Interior(kTop + 1), kBlankRow);
}

TEST_F(MemoScrollTest, QuietScrollsKeepTheViewFieldsButDrawNothing) {
  memo.Options |= moQuiet;
  memo.drawn.clear();
  memo.GotoLine(40, true);
  EXPECT_EQ(memo.TopLine, 26);
  EXPECT_EQ(memo.TopOffset, memo.LineOffset(26));
  EXPECT_TRUE(memo.drawn.empty());
  ExpectShowing(1);
}

TEST_F(MemoScrollTest, GotoLineBringsTheLineIntoViewFromEitherSide) {
  memo.GotoLine(20, true);
  EXPECT_EQ(memo.CurLine, 20);
  EXPECT_EQ(memo.TopLine, 6);
  EXPECT_EQ(memo.LineText.View(), "line 20");
  memo.GotoLine(3, true);
  EXPECT_EQ(memo.TopLine, 3);
  memo.GotoLine(999, true);
  EXPECT_EQ(memo.CurLine, 60);
  EXPECT_EQ(memo.TopLine, 46);
  ExpectShowing(46);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoScrollTest, TheViewMovingCommands) {
  memo.PageDown();  // one window less one line
  EXPECT_EQ(memo.TopLine, 15);
  EXPECT_EQ(memo.CurLine, 15);
  memo.GotoLine(20, true);
  memo.PageUp();
  EXPECT_EQ(memo.TopLine, 1);
  EXPECT_EQ(memo.CurLine, 6);
  memo.TextEnd();
  EXPECT_EQ(memo.CurLine, 60);
  EXPECT_EQ(memo.TopLine, 46);
  EXPECT_EQ(memo.CurColumn, 8);  // after "line 60"
  memo.ScrollDownLine();
  EXPECT_EQ(memo.TopLine, 47);
  memo.ScrollUpLine();
  memo.ScrollUpLine();
  EXPECT_EQ(memo.TopLine, 45);
  EXPECT_EQ(memo.CurLine, 59);  // dragged along from below the window
  memo.TextStart();
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_EQ(memo.TopLine, 1);
  EXPECT_EQ(memo.CurColumn, 1);
  ExpectShowing(1);
  EXPECT_TRUE(CheckInvariants(memo));
}

// A window of one row pages by one line, both ways.
TEST_F(MemoTest, PagingInAWindowOfOneRowMovesOneLine) {
  Make(Numbered(5), 1200, 2, 9, 79, 9);
  memo.Draw();
  memo.PageDown();
  EXPECT_EQ(memo.CurLine, 2);
  memo.PageDown();
  EXPECT_EQ(memo.CurLine, 3);
  EXPECT_EQ(memo.TopLine, 3);
  EXPECT_EQ(RowText(9, 2, 7), "line 3");
  memo.PageUp();
  EXPECT_EQ(memo.CurLine, 2);
  EXPECT_EQ(memo.TopLine, 2);
  memo.PageUp();
  memo.PageUp();
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoTest, PageDownInAShortTextMakesTheLastLineTheTop) {
  Make(Numbered(5));
  memo.Draw();
  memo.PageDown();
  EXPECT_EQ(memo.TopLine, 5);
  EXPECT_EQ(memo.CurLine, 5);
  memo.TextStart();
  memo.SetOptions(moReadOnly);
  memo.PageDown();
  EXPECT_EQ(memo.TopLine, 1);
}

// ---- the cursor column ----

TEST_F(MemoTest, FixColumnScrollsSidewaysOnlyAsFarAsNeeded) {
  Make("text");
  memo.SetRightMargin(78);
  const struct {
    int column, offsetBefore;
    int columnAfter, offsetAfter;
    bool redraw;
  } cases[] = {
      {.column = 79, .offsetBefore = 0, .columnAfter = 79, .offsetAfter = 1, .redraw = true},   // ViewWidth + 1
      {.column = 1, .offsetBefore = 1, .columnAfter = 1, .offsetAfter = 0, .redraw = true},     // back to column 1
      {.column = 40, .offsetBefore = 0, .columnAfter = 40, .offsetAfter = 0, .redraw = false},  // inside the view
      // Never more than RightMargin + 1.
      {.column = 255, .offsetBefore = 0, .columnAfter = 79, .offsetAfter = 1, .redraw = true},
      {.column = 0, .offsetBefore = 0, .columnAfter = 79, .offsetAfter = 1, .redraw = true},  // 0 is taken as 255
  };
  for (const auto& c : cases) {
    memo.CurColumn = static_cast<std::uint8_t>(c.column);
    memo.ColumnOffset = static_cast<std::uint8_t>(c.offsetBefore);
    memo.NeedRedraw = false;
    memo.FixColumn();
    EXPECT_EQ(memo.CurColumn, c.columnAfter) << "column " << c.column;
    EXPECT_EQ(memo.ColumnOffset, c.offsetAfter) << "column " << c.column;
    EXPECT_EQ(memo.NeedRedraw, c.redraw) << "column " << c.column;
  }
}

// ---- what happens before each command ----

TEST_F(MemoTest, AfterAnOrdinaryEditOnlyTheCurrentRowIsRewritten) {
  Make(Numbered(15));
  memo.Draw();
  memo.GotoLine(8, true);
  memo.AfterCommand();  // the first pass after loading redraws everything
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(RowText(row));
  memo.LineInsert(3, 'X');
  memo.CurColumn = 4;
  memo.AfterCommand();
  for (int row = 1; row <= 25; ++row)
    if (row != kTop + 7) {
      EXPECT_EQ(RowText(row), before[row - 1]) << "row " << row;
    }
  EXPECT_EQ(Interior(kTop + 7), Padded("liXne 8"));
  EXPECT_EQ(CursorColumn(), kLeft + 3);
  EXPECT_EQ(CursorRow(), kTop + 7);
  EXPECT_TRUE(memo.TestOptions(moModified));  // the uncommitted edit counts
}

TEST_F(MemoTest, AfterCommandTrimsRedrawsWhenAskedAndCountsTheEditForTheStatus) {
  static std::uint16_t seenLength;
  static int calls;
  seenLength = 0;
  calls = 0;
  Make("abc");
  memo.SetStatusRoutine([](MemoEditor& m) {
    seenLength = m.TextLength;
    ++calls;
  });
  memo.AfterCommand();
  EXPECT_EQ(calls, 0) << "a window that is not drawn is not in front";
  memo.Draw();
  memo.LineInsert(4, "de   ");
  memo.AfterCommand();
  EXPECT_EQ(memo.LineText.View(), "abcde");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenLength, 6);  // "abcde" and the 0x1A
  EXPECT_EQ(memo.TextLength, 4);
  EXPECT_FALSE(memo.NeedRedraw);
  OnPhysicalScreen = false;
  memo.AfterCommand();
  OnPhysicalScreen = true;
  EXPECT_EQ(calls, 1) << "nothing is drawn while output is redirected";
}

TEST_F(MemoTest, FixViewFollowsTheCursorBeforeTheCommand) {
  Make(Numbered(40));
  memo.Draw();
  memo.CurLine = 30;  // as a command that moved the cursor without scrolling
  memo.CurOffset = memo.LineOffset(30);
  memo.LoadLine(30, true);
  memo.NeedRedraw = false;
  memo.AfterCommand();
  EXPECT_EQ(memo.TopLine, 16);
  EXPECT_EQ(Interior(kBottom), Padded("line 30"));
  EXPECT_EQ(CursorRow(), kBottom);
}

TEST_F(MemoTest, DrawContentsShowsTheStoredLineOutsideTheCommandLoop) {
  Make("stored");
  memo.Draw();
  memo.LineText.Assign("edited");
  memo.DrawContents();
  EXPECT_EQ(Interior(kTop), Padded("stored"));
  memo.Options |= moProcessing;
  memo.DrawContents();
  EXPECT_EQ(Interior(kTop), Padded("edited"));
  EXPECT_EQ(memo.BarLineCount, memo.LineCount);
}

// ---- the mouse ----

class MemoMouseTest : public MemoTest {
 protected:
  // A click at the absolute screen position (col, row).
  bool ClickAt(int col, int row, CommandCode command = cmdMouseClick) {
    ClickColumn = col;
    ClickRow = row;
    return memo.HandleMouse(command);
  }
  // Adds a one-cell hot spot of `kind` on the frame at (col, row).
  void HotSpotAt(std::uint8_t kind, int col, int row) {
    auto* spot =
        NewNode<HotSpot>(kind, 1, 1, static_cast<std::int16_t>(col - 1), static_cast<std::int16_t>(row - 8), fpTopLeft);
    ASSERT_NE(spot, nullptr);
    memo.Frame.AddHotSpot(spot);
  }
};

TEST_F(MemoMouseTest, AClickInTheTextMovesTheCursorThereAndBelowTheTextDoesNothing) {
  Make(Numbered(3));
  memo.Draw();
  EXPECT_FALSE(ClickAt(6, 10));
  EXPECT_EQ(memo.CurLine, 2);
  EXPECT_EQ(memo.CurColumn, 5);
  EXPECT_FALSE(ClickAt(20, kTop + 5));  // 3 rows below the last line
  EXPECT_EQ(memo.CurLine, 2);
  EXPECT_EQ(memo.CurColumn, 5);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoMouseTest, AClickOutsideEndsTheLoopOnlyWithTheOption) {
  Make("x");
  memo.Draw();
  EXPECT_FALSE(ClickAt(40, 3));
  EXPECT_FALSE(ClickAt(1, 8));  // the frame's corner
  memo.WinOptions |= OptClickOutsideEnds;
  EXPECT_TRUE(ClickAt(40, 3));
  EXPECT_TRUE(ClickAt(1, 8));
}

TEST_F(MemoMouseTest, EveryKindOfHotSpot) {
  Make(Numbered(60));
  memo.SetRightMargin(100);
  memo.Draw();
  HotSpotAt(1, 80, 9);   // vertical bar: up arrow
  HotSpotAt(2, 80, 23);  // vertical bar: down arrow
  HotSpotAt(3, 2, 24);   // horizontal bar: left arrow
  HotSpotAt(4, 79, 24);  // horizontal bar: right arrow
  HotSpotAt(5, 80, 15);  // the vertical bar itself
  HotSpotAt(5, 40, 24);  // the horizontal bar itself
  HotSpotAt(6, 40, 8);   // the owner's own spot

  EXPECT_FALSE(ClickAt(80, 23));  // with moPageArrows: a page down
  EXPECT_EQ(memo.TopLine, 15);
  EXPECT_FALSE(ClickAt(80, 9));  // and a page up
  EXPECT_EQ(memo.TopLine, 1);
  memo.ClearOptions(moPageArrows);
  EXPECT_FALSE(ClickAt(80, 23));  // one line
  EXPECT_EQ(memo.TopLine, 2);
  memo.GotoLine(5, true);
  EXPECT_FALSE(ClickAt(80, 9));
  EXPECT_EQ(memo.TopLine, 1);
  EXPECT_FALSE(ClickAt(80, 9));  // at the top the cursor moves up instead
  EXPECT_EQ(memo.CurLine, 4);

  EXPECT_FALSE(ClickAt(79, 24));  // one column right, cursor kept in view
  EXPECT_EQ(memo.ColumnOffset, 1);
  EXPECT_EQ(memo.CurColumn, 2);
  EXPECT_TRUE(memo.NeedRedraw);
  EXPECT_FALSE(ClickAt(2, 24));
  EXPECT_EQ(memo.ColumnOffset, 0);
  EXPECT_FALSE(ClickAt(2, 24));  // no further left
  EXPECT_EQ(memo.ColumnOffset, 0);

  // Without a scroll bar the slider value is the hot spot's value, 0: the
  // vertical one goes to the start, the horizontal one to offset 0.
  memo.GotoLine(30, true);
  EXPECT_FALSE(ClickAt(80, 15));
  EXPECT_EQ(memo.CurLine, 1);
  memo.ColumnOffset = 5;
  EXPECT_FALSE(ClickAt(40, 24));
  EXPECT_EQ(memo.ColumnOffset, 0);

  EXPECT_TRUE(ClickAt(40, 8));
  EXPECT_FALSE(ClickAt(40, 8, cmdMouseHeld));
  EXPECT_TRUE(CheckInvariants(memo));
}

}  // namespace
