// The short description: keys typed in the field, as the emulator encodes
// them, and the bytes of Short_D.txt that result. (The editing keys
// themselves are covered in ShortDescription_e2e_test.cpp; these are the
// terminal's side: modes, Alt, code page 437, a failed write.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "ExpectedScreens.hpp"

namespace {

// Leaves the memo at once (Escape without a change saves nothing) and waits
// for the end of the program.
void FinishFromScreenTwo(PtySession& s) {
  ASSERT_TRUE(s.WaitForText("Press ESCAPE to save and exit")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.SendKey(TermKey::Escape);
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
}

TEST(ShortDescription, EscapeAtOnceWritesAnEmptyLine) {
  TempDir dir;
  WriteFile(dir.File(kLongFile), "old long description");
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  s.SendKey(TermKey::Escape);
  FinishFromScreenTwo(s);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  // The old long description is erased at start and nothing was saved.
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
}

// One case: what is typed into the field (as a function of the session), and
// the bytes the file must then hold.
struct FieldCase {
  const char* name;
  std::function<void(PtySession&)> type;
  std::string file;
};

void Text(PtySession& s, const std::string& text) { s.Send(text); }

TEST(ShortDescription, KeysTypedInTheFieldGiveTheFile) {
  const std::vector<FieldCase> cases = {
      {"enter on an empty field", [](PtySession& s) { s.SendKey(TermKey::Enter); }, "\r\n"},
      {"insert switches to overtype",
       [](PtySession& s) {
         Text(s, "abc");
         s.SendKey(TermKey::Insert);
         s.SendKey(TermKey::Home);
         Text(s, "XY");
         s.SendKey(TermKey::Enter);
       },
       "XYc\r\n"},
      {"control keys reach the field (^Y deletes the text)",
       [](PtySession& s) {
         Text(s, "abc\x19" "d");
         s.SendKey(TermKey::Enter);
       },
       "d\r\n"},
      {"a slip on alt is not an escape",
       [](PtySession& s) {
         Text(s, "ab");
         s.SendChar(U'x', ModAlt);
         Text(s, "c");
         s.SendKey(TermKey::Enter);
       },
       "abc\r\n"},
      {"accented letters are written in code page 437",
       [](PtySession& s) {
         Text(s, "caf\xC3\xA9");  // U+00E9
         s.SendKey(TermKey::Enter);
       },
       "caf\x82\r\n"},
      {"an accented letter as the first key to arrive",
       [](PtySession& s) {
         Text(s, "\xC3\xA9");
         Text(s, "\xC3\xBC");  // U+00FC
         s.SendKey(TermKey::Enter);
       },
       "\x82\x81\r\n"},
      {"a character without a code page 437 form is refused",
       [](PtySession& s) {
         Text(s, "a\xE2\x82\xAC" "b");  // U+20AC
         s.SendKey(TermKey::Enter);
       },
       "ab\r\n"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    c.type(s);
    FinishFromScreenTwo(s);
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), c.file);
  }
}

TEST(ShortDescription, AFailedWriteIsShownAndTheProgramGoesOn) {
  TempDir dir;
  // A folder of that name cannot be replaced by a file, not even by root.
  ASSERT_EQ(mkdir(dir.File(kShortFile).c_str(), 0755), 0);
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  s.Send("abc");
  s.SendKey(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("Short_D.txt")) << s.ScreenText();
  EXPECT_NE(s.Row(25).find("Short_D.txt"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Send(" ");  // the message waits for a key
  FinishFromScreenTwo(s);
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
}

}  // namespace
