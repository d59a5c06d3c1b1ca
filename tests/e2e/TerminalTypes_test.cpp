// The program under the terminal types users have, read through the real
// terminal emulator: both screens exact whatever capabilities the
// description offers (repeat, erase characters, background colour erase, or
// none of them), pasted text, and the repaint key after stray output.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"

namespace {

struct TermType {
  const char* name;
  bool color;
};
constexpr TermType kTerms[] = {
    {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"linux", true}, {"vt100", false},
};

std::string MemoRow(const std::string& text) { return "│" + text + std::string(78 - text.size(), ' ') + "│"; }

TEST(TerminalTypes, BothScreensAndTypingAreExactUnderEachType) {
  for (const TermType& t : kTerms) {
    SCOPED_TRACE(t.name);
    TempDir dir;
    PtySession s;
    PtyOptions o;
    o.term = t.name;
    ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "screen1", {.colours = t.color}));
    s.Type("typed here");
    ASSERT_TRUE(s.WaitForText("Short Desc : typed here")) << s.ScreenText();
    s.Type("{Enter}");
    ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "screen2", {.colours = t.color}));
    s.Type("hello world");
    ASSERT_TRUE(s.WaitForText("Column: 12")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    std::vector<std::string> rows = ScreenTwoRows();
    rows[8] = MemoRow("hello world");
    rows[24] = " Line: 1      Column: 12     1%  Insert: On   Indent: On   Word wrap: On   SAVE ";
    EXPECT_EQ(CheckRows(s, rows), "");
    s.Type("{Esc}");
    ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "typed here\r\n");
    EXPECT_EQ(ReadFile(dir.File(kLongFile)), "hello world");
  }
}

// Output of another program lands on the screen; Ctrl-L paints the
// program's own screen over it, and the next key's update is right.
TEST(TerminalTypes, CtrlLPaintsOverStrayOutput) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type("some memo text");
  ASSERT_TRUE(s.WaitForText("Column: 15")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  ASSERT_TRUE(s.WriteToTerminal("\033[12;10H\033[0mGARBAGE\033[1;1Hstray"));
  ASSERT_TRUE(s.WaitForText("GARBAGE"));
  s.Type("{^L}");
  ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenText().find("GARBAGE") == std::string::npos; })) << s.ScreenText();
  s.Type("xyz");
  ASSERT_TRUE(s.WaitForText("Column: 18")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  std::vector<std::string> rows = ScreenTwoRows();
  rows[8] = MemoRow("some memo textxyz");
  rows[24] = " Line: 1      Column: 18     1%  Insert: On   Indent: On   Word wrap: On   SAVE ";
  EXPECT_EQ(CheckRows(s, rows), "");
  EXPECT_EQ(CheckAttr(s, 12, 1, 80, 0x1B), "");
  EXPECT_EQ(s.CursorRow(), 9);
  EXPECT_EQ(s.CursorCol(), 19);
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "some memo textxyz");
}

// A bracketed paste as the terminal sends it: the indented lines keep their
// indentation in the memo, and a two-line paste stays in the field.
TEST(TerminalTypes, BracketedPastesInBothEditors) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  EXPECT_NE(s.RawOutput().find("\033[?2004h"), std::string::npos) << "bracketed paste is turned on";
  s.Send("\033[200~first line\rsecond line\033[201~");
  ASSERT_TRUE(s.WaitForText("Short Desc : first line second line")) << s.ScreenText();
  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  s.Send("\033[200~Title\r    one\r    two\r        three\r    four\033[201~");
  ASSERT_TRUE(s.WaitForText("Line: 5")) << s.ScreenText();
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "first line second line\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "Title\r\n    one\r\n    two\r\n        three\r\n    four");
  EXPECT_NE(s.RawOutput().rfind("\033[?2004l"), std::string::npos) << "and off at the end";
}

}  // namespace
