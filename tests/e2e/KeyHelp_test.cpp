// Help on F1 in the real program, as the user's terminal shows it: the
// window over each screen, its golden picture under each terminal type and
// on 24 rows, and the whole screen given back after it cell for cell, also
// when the terminal was too small or resized while it was shown; the mono
// looks; what the closing key does (nothing).
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"

namespace {

// Every cell of the terminal and the cursor.
struct Snapshot {
  std::vector<TermCell> cells;
  int row = 0, col = 0;
  bool cursorVisible = false;
};

Snapshot Take(const PtySession& s) {
  Snapshot shot;
  for (int r = 1; r <= s.Rows(); ++r)
    for (int c = 1; c <= s.Cols(); ++c) shot.cells.push_back(s.Cell(r, c));
  shot.row = s.CursorRow();
  shot.col = s.CursorCol();
  shot.cursorVisible = s.CursorVisible();
  return shot;
}

// Empty when the two are the same; else the first cell that differs.
std::string Differences(const Snapshot& before, const Snapshot& after, int cols) {
  if (before.cells.size() != after.cells.size()) return "the size differs";
  for (std::size_t i = 0; i < before.cells.size(); ++i) {
    const TermCell& a = before.cells[i];
    const TermCell& b = after.cells[i];
    if (a.ch != b.ch || a.fg != b.fg || a.bg != b.bg || a.bold != b.bold || a.underline != b.underline ||
        a.reverse != b.reverse || a.blink != b.blink)
      return std::string("row ") + std::to_string(i / cols + 1) + " column " + std::to_string(i % cols + 1) + ": " +
             DescribeCell(a) + " became " + DescribeCell(b);
  }
  if (before.row != after.row || before.col != after.col || before.cursorVisible != after.cursorVisible)
    return "the cursor moved";
  return "";
}

constexpr const char* fieldTitle = "Keys: short description";
constexpr const char* memoTitle = "Keys: long description";

// F1, and the help headed `title` on the screen with the output settled.
::testing::AssertionResult ShowHelp(PtySession& s, const char* title) {
  s.Type("{F1}");
  if (!s.WaitForText(title) || !s.WaitSettled()) return ::testing::AssertionFailure() << s.ScreenText();
  return ::testing::AssertionSuccess();
}

// `key`, and the help headed `title` gone with the output settled.
::testing::AssertionResult CloseHelp(PtySession& s, const char* title, const char* key) {
  s.Type(key);
  if (!s.WaitUntil([&] { return s.ScreenText().find(title) == std::string::npos; }) || !s.WaitSettled())
    return ::testing::AssertionFailure() << s.ScreenText();
  return ::testing::AssertionSuccess();
}

// F1 in the field and in the memo, closed with a key that would otherwise
// act (x is typed, Escape ends the editor): the screen comes back as it
// was, and the key did nothing.
TEST(KeyHelp, F1ShowsTheKeysAndAnyKeyGivesTheScreenBack) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  s.Type("short{Left}");
  ASSERT_TRUE(s.WaitSettled());
  const Snapshot field = Take(s);
  ASSERT_TRUE(ShowHelp(s, fieldTitle));
  EXPECT_NE(s.ScreenText().find("Press any key to close"), std::string::npos) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("Enter           Accept the text"), std::string::npos) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("At most 60 characters"), std::string::npos) << s.ScreenText();
  EXPECT_FALSE(s.CursorVisible());
  ASSERT_TRUE(CloseHelp(s, fieldTitle, "x"));
  EXPECT_EQ(Differences(field, Take(s), s.Cols()), "");

  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  s.Type("one{Enter}two{Up}");
  ASSERT_TRUE(s.WaitSettled());
  const Snapshot memo = Take(s);
  ASSERT_TRUE(ShowHelp(s, memoTitle));
  EXPECT_NE(s.ScreenText().find("F2              Save and end"), std::string::npos) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("At most 15 lines of 78 characters"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(CloseHelp(s, memoTitle, "{Esc}"));
  EXPECT_EQ(Differences(memo, Take(s), s.Cols()), "");
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "short\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "one\r\ntwo");
}

// Under each terminal type, F1 over screen 1 and over screen 2 (as they
// first appear) shows the window over the screen exactly as its golden
// picture has it (screen1-help, screen2-help), in its colours where the
// type has colours, the cursor hidden where the type can hide it; closing
// it shows the screen exactly again.
TEST(KeyHelp, TheWindowIsExactUnderEachTerminalType) {
  struct TermType {
    const char* name;
    bool color;
    bool noColor;      // NO_COLOR set
    bool cursorHides;  // the type can hide the cursor (vt100 cannot)
  } terms[] = {{"xterm-256color", true, false, true}, {"tmux-256color", true, false, true},
               {"screen", true, false, true},         {"linux", true, false, true},
               {"vt100", false, false, false},        {"xterm-256color", false, true, true}};
  for (const TermType& t : terms) {
    SCOPED_TRACE(std::string(t.name) + (t.noColor ? " NO_COLOR" : ""));
    const Judging judging{.colours = t.color, .cursorHides = t.cursorHides};
    TempDir dir;
    PtySession s;
    PtyOptions o;
    o.term = t.name;
    if (t.noColor) o.env = {{"NO_COLOR", "1"}};
    ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    ASSERT_TRUE(ShowHelp(s, fieldTitle));
    EXPECT_TRUE(ShowsGolden(s, "screen1-help", judging));
    ASSERT_TRUE(CloseHelp(s, fieldTitle, "x"));
    EXPECT_TRUE(ShowsGolden(s, "screen1", judging));
    s.Type("{Esc}");
    ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    ASSERT_TRUE(ShowHelp(s, memoTitle));
    EXPECT_TRUE(ShowsGolden(s, "screen2-help", judging));
    ASSERT_TRUE(CloseHelp(s, memoTitle, "x"));
    EXPECT_TRUE(ShowsGolden(s, "screen2", judging));
    s.Type("{Esc}");
    ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  }
}

// The terminal made too small while the help is shown shows the notice;
// made large again it shows the help again, and closing it gives back the
// screen as it was before F1.
TEST(KeyHelp, TooSmallAndResizedWhileShown) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type("some text");
  ASSERT_TRUE(s.WaitSettled());
  const Snapshot before = Take(s);
  ASSERT_TRUE(ShowHelp(s, memoTitle));
  s.Resize(70, 20);
  ASSERT_TRUE(s.WaitForText("80x25")) << s.ScreenText();
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText(memoTitle)) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Resize(100, 30);
  ASSERT_TRUE(s.WaitSettled());
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_NE(s.ScreenText().find(memoTitle), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(CloseHelp(s, memoTitle, " "));
  EXPECT_EQ(Differences(before, Take(s), s.Cols()), "");
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "some text");
}

// A terminate signal while the help is shown closes it and ends the run
// as from any other wait: the memo's text is saved, the terminal given back.
TEST(KeyHelp, ASignalWhileShownEndsTheRunKeepingTheText) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
    s.Type("kept text");
    ASSERT_TRUE(s.WaitSettled());
    ASSERT_TRUE(ShowHelp(s, memoTitle));
    s.Signal(sig);
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(ReadFile(dir.File(kLongFile)), "kept text");
    EXPECT_FALSE(s.AltScreen());
  }
}

// Under NO_COLOR the window is in the mono looks: the header in reverse, the
// group headings bold, the text plain.
TEST(KeyHelp, NoColorShowsTheMonoLooks) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.env = {{"NO_COLOR", "1"}};
  ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
  ASSERT_TRUE(ShowHelp(s, fieldTitle));
  int headerRow = 0, movingRow = 0;
  for (int r = 1; r <= s.Rows(); ++r) {
    if (s.Row(r).find(fieldTitle) != std::string::npos) headerRow = r;
    if (s.Row(r).find("Moving") != std::string::npos) movingRow = r;
  }
  ASSERT_GT(headerRow, 0);
  ASSERT_GT(movingRow, 0);
  // The header's text starts after the frame's corner and line.
  int headerCol = 0;
  for (int c = 1; c <= s.Cols() && headerCol == 0; ++c)
    if (s.Cell(headerRow, c).ch == U'K') headerCol = c;
  int movingCol = 0;
  for (int c = 1; c <= s.Cols() && movingCol == 0; ++c)
    if (s.Cell(movingRow, c).ch == U'M') movingCol = c;
  EXPECT_TRUE(s.Cell(headerRow, headerCol).reverse) << DescribeCell(s.Cell(headerRow, headerCol));
  EXPECT_TRUE(s.Cell(movingRow, movingCol).bold) << DescribeCell(s.Cell(movingRow, movingCol));
  EXPECT_FALSE(s.Cell(movingRow + 1, movingCol).bold) << DescribeCell(s.Cell(movingRow + 1, movingCol));
  EXPECT_TRUE(s.Cell(movingRow, movingCol).fg.kind == TermColor::Default);
  ASSERT_TRUE(CloseHelp(s, fieldTitle, "{Esc}"));
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
}

// On a terminal of 24 rows the help over each screen is its golden
// picture of 24 rows, and closing it gives the screen back cell for cell.
TEST(KeyHelp, In24RowsItOpensAndGivesTheScreenBack) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.rows = 24;
  ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
  ASSERT_TRUE(ShowHelp(s, fieldTitle));
  EXPECT_TRUE(ShowsGolden(s, "screen1-help-24"));
  ASSERT_TRUE(CloseHelp(s, fieldTitle, "x"));
  s.Type("short");
  ASSERT_TRUE(s.WaitSettled());
  const Snapshot field = Take(s);
  ASSERT_TRUE(ShowHelp(s, fieldTitle));
  ASSERT_TRUE(CloseHelp(s, fieldTitle, "x"));
  EXPECT_EQ(Differences(field, Take(s), s.Cols()), "");
  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  ASSERT_TRUE(ShowHelp(s, memoTitle));
  EXPECT_TRUE(ShowsGolden(s, "screen2-help-24"));
  ASSERT_TRUE(CloseHelp(s, memoTitle, "x"));
  s.Type("one{Enter}two");
  ASSERT_TRUE(s.WaitSettled());
  const Snapshot memo = Take(s);
  ASSERT_TRUE(ShowHelp(s, memoTitle));
  ASSERT_TRUE(CloseHelp(s, memoTitle, "{Esc}"));
  EXPECT_EQ(Differences(memo, Take(s), s.Cols()), "");
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "short\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "one\r\ntwo");
}

}  // namespace
