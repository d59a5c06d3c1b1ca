// The program under the terminal types users have, read through the real
// terminal emulator: both screens exact whatever capabilities the
// description offers (repeat, erase characters, background colour erase, or
// none of them), pasted text, and the repaint key after stray output.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "tests/support/GoldenScenes.hpp"

namespace {

struct TermType {
  const char* name;
  bool color;
};
constexpr TermType kTerms[] = {
    {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"linux", true}, {"vt100", false},
};

// Both screens as they first appear and the memo with a wrapped text typed
// (screen2-typed), each exact, in its colours where the type has them.
TEST(TerminalTypes, BothScreensAndTypingAreExactUnderEachType) {
  for (const TermType& t : kTerms) {
    SCOPED_TRACE(t.name);
    const Judging judging{.colours = t.color};
    TempDir dir;
    PtySession s;
    PtyOptions o;
    o.term = t.name;
    ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "screen1", judging));
    s.Type("typed here");
    ASSERT_TRUE(s.WaitForText("Short Desc : typed here")) << s.ScreenText();
    s.Type("{Enter}");
    ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "screen2", judging));
    s.Type(scene::kWrappedText);
    ASSERT_TRUE(s.WaitForText("side.")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "screen2-typed", judging));
    s.Type("{Esc}");
    ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "typed here\r\n");
    EXPECT_EQ(ReadFile(dir.File(kLongFile)), scene::kWrappedTextFile);
  }
}

// Output of another program lands on the screen; Ctrl-L paints the
// program's own screen over it, and the updates of the keys after it are
// right: the memo ends as screen2-typed, every cell.
TEST(TerminalTypes, CtrlLPaintsOverStrayOutput) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  const std::string_view text = scene::kWrappedText;
  s.Type(text.substr(0, 20));
  ASSERT_TRUE(s.WaitForText("Column: 21")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  ASSERT_TRUE(s.WriteToTerminal("\033[12;10H\033[0mGARBAGE\033[1;1Hstray"));
  ASSERT_TRUE(s.WaitForText("GARBAGE"));
  s.Type("{^L}");
  ASSERT_TRUE(s.WaitUntil([&] { return s.ScreenText().find("GARBAGE") == std::string::npos; })) << s.ScreenText();
  s.Type(text.substr(20));
  ASSERT_TRUE(s.WaitForText("side.")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-typed"));
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), scene::kWrappedTextFile);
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
