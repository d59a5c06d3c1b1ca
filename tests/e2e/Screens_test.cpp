// Both screens as the user's terminal shows them, cell by cell: characters,
// colours, the cursor (the golden screens of tests/golden/), and the
// alternate screen.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"

namespace {

TEST(Screens, ScreenOneBeforeAnyKey) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  // Every cell in its colours; the cursor waits in the first field position.
  EXPECT_TRUE(ShowsGolden(s, "screen1"));
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.AltScreen());
  EXPECT_TRUE(FileExists(dir.File(kShortFile)) == false) << "Short_D.txt is written only when the field is left";
}

TEST(Screens, ScreenTwoAfterEscapeInTheField) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  // Every cell in its colours; the memo's cursor is at line 1, column 1 of
  // the text area.
  EXPECT_TRUE(ShowsGolden(s, "screen2"));
  EXPECT_TRUE(s.CursorVisible());
  // The short description is already written when screen 2 shows.
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
}

}  // namespace
