// The program inside tmux, with tmux's terminal types and key sequences.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"
#include "TmuxSession.hpp"

namespace {

// Each terminal type gets a fresh folder and its own tmux server, so neither pass sees the other's
// files or screen.
TEST(Tmux, ScreenColoursAndEscapeUnderEachTerminalType) {
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    TmuxSession t;
    TmuxOptions o;
    o.dir = dir.Path();
    o.term = term;
    ASSERT_TRUE(t.Start(o)) << t.Error();
    ASSERT_TRUE(t.WaitForText("Pelorin - Trevask")) << t.Capture();
    std::string text = t.Capture();
    std::vector<std::string> banner = ScreenOneRows();
    // A capture starts with the pane's top row, so this prefix check also pins the first banner
    // row to the left edge; the second row may match anywhere.
    EXPECT_EQ(text.substr(0, banner[0].size()), banner[0]) << text;
    EXPECT_NE(text.find(banner[1]), std::string::npos) << text;
    // The banner is blue (ANSI 4) on cyan (ANSI 6).
    std::string sgr = t.Capture(true);
    // The two colours may come in one sequence, in either order, or in two, so all three spellings
    // pass.
    EXPECT_TRUE(sgr.find("34;46m") != std::string::npos || sgr.find("46;34m") != std::string::npos ||
                sgr.find("\x1b[34m\x1b[46m") != std::string::npos)
        << sgr.substr(0, 200);
    ASSERT_TRUE(t.WaitForText("Short Desc")) << t.Capture();
    ASSERT_TRUE(t.SendKeys({"Escape"}));
    ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
    // The first Escape left the field, this one leaves the memo; waiting for the memo's prompt in
    // between keeps the two apart.
    ASSERT_TRUE(t.SendKeys({"Escape"}));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  }
}

// tmux-256color is covered with the field's own tests; here the older
// "screen" type, whose terminfo entry has no extended Ctrl-key names.
TEST(Tmux, EditingKeysInTheFieldUnderScreen) {
  for (const char* term : {"screen"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    TmuxSession t;
    TmuxOptions o;
    o.dir = dir.Path();
    o.term = term;
    ASSERT_TRUE(t.Start(o)) << t.Error();
    ASSERT_TRUE(t.WaitForText("Short Desc")) << t.Capture();
    ASSERT_TRUE(t.SendText("ab cd"));
    // From the end of "ab cd" this moves to the start of "cd", so X gives "ab Xcd"; Home with Y,
    // then End with Z, make it "Yab XcdZ".
    ASSERT_TRUE(t.SendKeys({"C-Left"}));
    ASSERT_TRUE(t.SendText("X"));
    ASSERT_TRUE(t.SendKeys({"Home"}));
    ASSERT_TRUE(t.SendText("Y"));
    ASSERT_TRUE(t.SendKeys({"End"}));
    ASSERT_TRUE(t.SendText("Z"));
    ASSERT_TRUE(t.WaitForText("Yab XcdZ")) << t.Capture();
    ASSERT_TRUE(t.SendKeys({"Enter"}));
    ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
    ASSERT_TRUE(t.SendKeys({"Escape"}));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "Yab XcdZ\r\n");
  }
}

}  // namespace
