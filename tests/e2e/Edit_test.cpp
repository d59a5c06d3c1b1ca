// filedesc --edit in a pseudo-terminal: both editors start with what the
// last run wrote (screen1-edit, screen2-edit); Escape and Escape leave both files byte for byte (the
// unchanged Long_D.TXT not even rewritten); a file this program could not
// have written is refused before the terminal is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "tests/support/GoldenScenes.hpp"

namespace {

const std::string kOldShort(scene::kEditShortFile);
const std::string kOldLong(scene::kEditLongFile);

PtyOptions Edit(const TempDir& dir, const char* flag = "--edit") {
  PtyOptions o;
  o.dir = dir.Path();
  o.argv = {FiledescBinary(), flag};
  return o;
}

// Sixteen lines of one letter.
std::string Sixteen() {
  std::string text = "a";
  for (int i = 2; i <= 16; ++i) text += "\r\na";
  return text;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Edit, ReviseBothAndSave) {
  TempDir dir;
  ASSERT_TRUE(WriteFile(dir.File(kShortFile), kOldShort));
  ASSERT_TRUE(WriteFile(dir.File(kLongFile), kOldLong));
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir, Edit(dir))) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc : old short")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen1-edit"));
  // A cursor key first keeps the line.
  s.Type("{Home}new {Enter}");
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-edit"));
  s.Type("now ");
  ASSERT_TRUE(s.WaitForText("now old first")) << s.ScreenText();
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "new old short\r\n");
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "now old first\r\nold second");
}

TEST(Edit, EscapeAndEscapeChangeNothing) {
  TempDir dir;
  ASSERT_TRUE(WriteFile(dir.File(kShortFile), kOldShort));
  ASSERT_TRUE(WriteFile(dir.File(kLongFile), kOldLong));
  const ino_t longInode = InodeOf(dir.File(kLongFile));
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir, Edit(dir, "-e"))) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc : old short")) << s.ScreenText();
  // Typed and given up: Escape brings the line back.
  s.Type("gone{Esc}");
  ASSERT_TRUE(s.WaitForText("old first")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), kOldShort);
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), kOldLong);
  EXPECT_EQ(InodeOf(dir.File(kLongFile)), longInode) << "Long_D.TXT was written again";
  EXPECT_EQ(dir.Listing(), "Long_D.TXT Short_D.txt");
}

// Each refusal: one line on standard error naming the file and the reason,
// exit 2, nothing sent to the terminal but that line, and both files as
// they were.
TEST(Edit, AFileThisProgramCouldNotHaveWrittenIsRefused) {
  struct Case {
    std::string shortFile, longFile;  // "" for no file
    std::string line;
  };
  const Case cases[] = {
      {std::string(61, 'x') + "\r\n", "", "filedesc: cannot edit Short_D.txt: its line is longer than 60 characters"},
      {"unix line\n", kOldLong, "filedesc: cannot edit Short_D.txt: it is not one line that ends in CR LF"},
      {"one\r\ntwo\r\n", kOldLong, "filedesc: cannot edit Short_D.txt: it holds more than one line"},
      {kOldShort, std::string(1198, 'x'),
       "filedesc: cannot edit Long_D.TXT: it is longer than the 1197 bytes the editor holds"},
      {kOldShort, Sixteen(), "filedesc: cannot edit Long_D.TXT: it has more than 15 lines"},
      {kOldShort,
       "text\x1a"
       "after",
       "filedesc: cannot edit Long_D.TXT: it has text after an end-of-file byte (0x1A)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    EXPECT_TRUE(c.shortFile.empty() || WriteFile(dir.File(kShortFile), c.shortFile));
    EXPECT_TRUE(c.longFile.empty() || WriteFile(dir.File(kLongFile), c.longFile));
    PtySession s;
    ASSERT_TRUE(s.Start(Edit(dir))) << s.Error();
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), 2);
    EXPECT_EQ(s.RawOutput(), c.line + "\r\n");
    EXPECT_TRUE(s.ModesAsBefore());
    EXPECT_EQ(c.shortFile.empty() ? "" : ReadFile(dir.File(kShortFile)), c.shortFile);
    EXPECT_EQ(c.longFile.empty() ? "" : ReadFile(dir.File(kLongFile)), c.longFile);
  }
}

}  // namespace
