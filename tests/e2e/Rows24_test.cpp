// The whole flow on a terminal of 24 rows: an 80x24 pseudo-terminal, the
// default size of xterm and most terminal windows, and tmux in an 80x25
// window, whose status line leaves the pane 24 rows. Both screens leave out
// row 5 (the golden screens screen1-24 and screen2-24); the memo's text
// stands on rows 8 to 22, its status line on row 24.
#include <gtest/gtest.h>

#include <string>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "tests/support/GoldenScenes.hpp"

namespace {

TEST(Rows24, BothScreensAndBothFiles) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.rows = 24;
  ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  EXPECT_TRUE(ShowsGolden(s, "screen1-24"));
  s.Type("A short one{Enter}");
  ASSERT_TRUE(s.WaitForText("Press ESCAPE to save and exit")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-24"));
  s.Type(scene::kWrappedText);
  ASSERT_TRUE(s.WaitForText("side.")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-typed-24"));
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "A short one\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), scene::kWrappedTextFile);
}

// A message of the memo stands on row 24 too (screen2-line-limit-24), and
// goes with the next key.
TEST(Rows24, TheMemosMessagesStandOnTheBottomRow) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.rows = 24;
  ASSERT_TRUE(StartInTheMemo(s, dir, o)) << s.ScreenText();
  s.Type(scene::FifteenLines());
  ASSERT_TRUE(s.WaitForText("Line: 15")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Limit on number of lines has been reached")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-line-limit-24"));
  s.Type(" ");
  ASSERT_TRUE(s.WaitForText("Line: 15")) << s.ScreenText();
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
}

// tmux in an 80x25 terminal, with its status line: the program's pane has
// 24 rows, and the user's terminal shows screen 1 in them, the status line
// under it.
TEST(Rows24, InsideTmuxWithItsStatusLine) {
  TempDir dir;
  TmuxSession t;
  TmuxOptions o;
  o.dir = dir.Path();
  o.statusLine = true;
  ASSERT_TRUE(t.Start(o)) << t.Error();
  PtySession user;
  PtyOptions terminal;
  terminal.dir = dir.Path();
  terminal.argv = t.AttachCommand();
  ASSERT_TRUE(user.Start(terminal)) << user.Error();
  ASSERT_TRUE(user.WaitForText("Short Desc :")) << user.ScreenText();
  ASSERT_TRUE(user.WaitSettled());
  EXPECT_TRUE(ShowsGolden(user, "screen1-24", {.blanks = Blanks::ByBackground, .rows = 24}));
  EXPECT_NE(user.Row(25), std::string(80, ' ')) << "tmux's status line";
  user.Type("tmux{Enter}");
  ASSERT_TRUE(user.WaitForText("Press ESCAPE")) << user.ScreenText();
  user.Type("in a pane of 24 rows");
  ASSERT_TRUE(user.WaitForText("Column: 21")) << user.ScreenText();
  EXPECT_NE(user.Row(24).find(" Line: 1      Column: 21"), std::string::npos) << user.ScreenText();
  user.Type("{F2}");
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "tmux\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "in a pane of 24 rows");
}

}  // namespace
