// The long description: keys typed in the memo, as a terminal sends them,
// how the memo is left (Escape, F2, F3, a hangup), and Long_D.TXT.
#include <gtest/gtest.h>

#include <functional>

#include "ExpectedScreens.hpp"

namespace {

// Starts the program and gives up the field, so that the memo is editing.
void StartInTheMemo(PtySession& s, const TempDir& dir) {
  // Calls within this namespace find this function first; it hides the one of the same name in
  // ExpectedScreens.hpp that takes options.
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  s.SendKey(TermKey::Escape);
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
}

struct MemoCase {
  const char* name;
  std::function<void(PtySession&)> keys;  // typed in the memo; must end the program
  bool saved;                             // whether Long_D.TXT must exist
  std::string file;                       // its bytes
};

TEST(LongDescription, HowTheMemoIsLeftDecidesWhatIsSaved) {
  const std::vector<MemoCase> cases = {
      {"escape without a change saves nothing", [](PtySession& s) { s.SendKey(TermKey::Escape); }, false, ""},
      {"F2 without a change saves an empty file", [](PtySession& s) { s.SendKey(TermKey::F2); }, true, ""},
      {"escape after typing saves",
       [](PtySession& s) {
         s.Send("hello world");
         // Waiting for the echo makes sure that the memo has taken the text before the key that
         // leaves it is sent.
         ASSERT_TRUE(s.WaitForText("hello world"));
         s.SendKey(TermKey::Escape);
       },
       true, "hello world"},
      {"lines are joined by CR LF with none after the last",
       [](PtySession& s) {
         s.Send("one");
         s.SendKey(TermKey::Enter);
         s.Send("two");
         s.SendKey(TermKey::F2);
       },
       true, "one\r\ntwo"},
      {"F3 goes on editing",
       [](PtySession& s) {
         s.Send("abc");
         s.SendKey(TermKey::F3);
         s.Send("def");
         ASSERT_TRUE(s.WaitForText("abcdef")) << s.ScreenText();
         s.SendKey(TermKey::Escape);
       },
       true, "abcdef"},
      {"control keys reach the memo (^S left, ^Q ^S line start)",
       [](PtySession& s) {
         // Step by step: "abc", ^S moves before the c, X gives "abXc", ^Q ^S goes to the line
         // start, Y gives "YabXc". The terminal must not use ^S and ^Q for flow control, or they
         // would never arrive. In C++ a hex escape takes every hex digit that follows, so a letter
         // from A to F could not stand directly after \x13.
         s.Send("abc\x13X\x11\x13Y");
         ASSERT_TRUE(s.WaitForText("YabXc")) << s.ScreenText();
         s.SendKey(TermKey::F2);
       },
       true, "YabXc"},
      {"a hangup after typing still saves", [](PtySession& s) {
         s.Send("kept");
         ASSERT_TRUE(s.WaitForText("kept"));
         // Hangup closes the terminal at once, so the typing has to be finished before it.
         ASSERT_TRUE(s.WaitSettled());
         s.Hangup();
       },
       true, "kept"},
  };
  for (const MemoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder and a new program for each case keep a Long_D.TXT of an earlier case from
    // counting.
    TempDir dir;
    PtySession s;
    StartInTheMemo(s, dir);
    c.keys(s);
    ASSERT_TRUE(s.WaitExit(8000)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    // Existence is compared separately because ReadFile gives "" for a missing file as well, which
    // the F2 case with an empty file could not tell apart.
    EXPECT_EQ(FileExists(dir.File(kLongFile)), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFile(dir.File(kLongFile)), c.file);
    }
  }
}

TEST(LongDescription, TheStatusLineFollowsTheTyping) {
  TempDir dir;
  PtySession s;
  StartInTheMemo(s, dir);
  EXPECT_EQ(s.Row(25), EmptyMemoStatusLine());
  s.Send("abc");
  s.SendKey(TermKey::Enter);
  s.Send("de");
  ASSERT_TRUE(s.WaitForText("Column: 3")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Row(25).substr(0, 26), " Line: 2      Column: 3   ");
  // Row returns bytes; offset 75 is column 76 because the status line before it is plain ASCII.
  EXPECT_EQ(s.Row(25).substr(75, 4), "SAVE");
  EXPECT_EQ(s.Row(9).substr(0, 8), "│abc  ");  // the frame glyph is 3 bytes
  EXPECT_EQ(s.Row(10).substr(0, 7), "│de  ");
  EXPECT_EQ(s.CursorRow(), 10);
  // The frame takes screen column 1, so memo column 3 is screen column 4.
  EXPECT_EQ(s.CursorCol(), 4);
  s.SendKey(TermKey::F2);
  ASSERT_TRUE(s.WaitExit());
}

TEST(LongDescription, ASixteenthLineIsRefused) {
  TempDir dir;
  PtySession s;
  StartInTheMemo(s, dir);
  for (int i = 1; i <= 15; ++i) {
    s.Send(std::string("L").append(std::to_string(i)));
    // No Enter follows L15, which leaves the cursor on the last allowed line for the Enter that
    // must be refused.
    if (i < 15) s.SendKey(TermKey::Enter);
  }
  ASSERT_TRUE(s.WaitForText("L15")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.SendKey(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("Limit on number of lines has been reached")) << s.ScreenText();
  // WaitForText searches the whole screen; this pins the message to the status row.
  EXPECT_NE(s.Row(25).find("Limit on number of lines has been reached"), std::string::npos);
  ASSERT_TRUE(s.WaitSettled());
  s.Send(" ");  // the message waits for a key, which it throws away
  ASSERT_TRUE(s.WaitForText("Line: 15")) << s.ScreenText();
  s.SendKey(TermKey::F2);
  ASSERT_TRUE(s.WaitExit());
  std::string want;
  // The expected text runs from L1 to L15 with CR LF between the lines, so it also shows that
  // neither the refused Enter nor the blank reached the memo.
  for (int i = 1; i <= 15; ++i) want += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), want);
}

}  // namespace
