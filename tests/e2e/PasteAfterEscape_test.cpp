// Pastes that arrive in the same read as an Escape or the start of a
// sequence (ESC O, as Alt+Shift+O sends it): the paste stays a paste, and
// the Escape stays the Escape key. Both files are checked byte for byte.
#include <gtest/gtest.h>

#include "ExpectedScreens.hpp"

namespace {

constexpr const char* kPasteBegin = "\033[200~";
constexpr const char* kPasteEnd = "\033[201~";

std::string Pasted(const std::string& before, const std::string& text) {
  return before + kPasteBegin + text + kPasteEnd;
}

// Starts the program in `dir` and types "ab" into the field.
::testing::AssertionResult StartWithAbTyped(PtySession& s, const TempDir& dir) {
  if (!StartFiledesc(s, dir) || !s.WaitForText("Short Desc")) return ::testing::AssertionFailure() << s.ScreenText();
  s.Type("ab");
  if (!s.WaitForText("Short Desc : ab")) return ::testing::AssertionFailure() << s.ScreenText();
  return ::testing::AssertionSuccess();
}

// ESC O right before the paste is refused alone: in the field the pasted
// line break is a blank and the field goes on; in the memo the pasted
// lines are not auto-indented.
TEST(PasteAfterEscape, EscOBeforeAPasteLeavesThePasteWhole) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartWithAbTyped(s, dir));
  s.Send(Pasted("\033O", "one\rtwo"));
  ASSERT_TRUE(s.WaitForText("Short Desc : abone two")) << s.ScreenText();
  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  s.Type("  ind");
  ASSERT_TRUE(s.WaitForText("Column: 6")) << s.ScreenText();
  s.Send(Pasted("\033O", "one\rtwo"));
  ASSERT_TRUE(s.WaitForText("Line: 2")) << s.ScreenText();
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "abone two\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "  indone\r\ntwo");
}

// Escape and a paste in one read: the Escape ends the field, which keeps
// its text empty, and the paste goes to the memo.
TEST(PasteAfterEscape, EscapeThenAPasteIsTheEscapeKeyThenThePaste) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartWithAbTyped(s, dir));
  s.Send(Pasted("\033", "x y"));
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Column: 4")) << s.ScreenText();
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "x y");
}

}  // namespace
