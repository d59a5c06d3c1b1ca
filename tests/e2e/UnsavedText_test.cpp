// A run that ends without having saved a text: once the terminal is given
// back, standard error names each file and the cause, then gives the text
// itself in the terminal's character set, control characters harmless;
// the exit status is 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "tests/support/GoldenScenes.hpp"

namespace {

constexpr int kNobody = 65534;

// The message of a failed save, answered with a key; shown as the golden
// screen `golden` when one is given.
::testing::AssertionResult Answered(PtySession& s, const char* message, const char* golden = nullptr) {
  if (!s.WaitForText(message, 3000) || !s.WaitSettled()) return ::testing::AssertionFailure() << s.ScreenText();
  ::testing::AssertionResult shown = golden == nullptr ? ::testing::AssertionSuccess() : ShowsGolden(s, golden);
  s.Type(" ");
  return shown;
}

// What the program wrote after the text `from`: no byte a terminal acts on
// but the line ends.
bool PlainAfter(const std::string& out, const std::string& from) {
  const std::size_t at = out.find(from);
  if (at == std::string::npos) return false;
  for (std::size_t i = at; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) < 0x20 && out[i] != '\r' && out[i] != '\n') return false;
  return true;
}

// A directory made at Long_D.TXT while the memo edits: both quits fail,
// and the second ends the run with the text given on standard error.
TEST(UnsavedText, ADirectoryAtTheLongDescription) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  // A control character and an Escape typed literally (^P), the Escape
  // with an erase of the screen after it.
  s.Type("café{Enter}a{^P}{^A}b{^P}");
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitSettled());
  s.Type("[2J");
  ASSERT_TRUE(s.WaitForText("aAb[[2J")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  ASSERT_EQ(::mkdir(dir.File(kLongFile).c_str(), 0755), 0);
  s.Type("{Esc}");
  ASSERT_TRUE(Answered(s, "Unable to open file. Press any key..."));
  s.Type("{Esc}");
  ASSERT_TRUE(Answered(s, "Unable to open file. Press any key..."));
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_FALSE(s.AltScreen());
  const std::string report = "filedesc: Long_D.TXT was not saved: Is a directory\ncafé\na^Ab^[[2J\n";
  EXPECT_NE(s.ScreenText().find(report), std::string::npos) << s.ScreenText();
  EXPECT_TRUE(PlainAfter(s.RawOutput(), "filedesc: Long_D.TXT")) << s.RawOutput();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
}

// A folder where no file can be made: each message as it waits for its key
// (screen1-write-failed, screen2-save-failed); neither text is saved; both
// are given, the short one first.
TEST(UnsavedText, AReadOnlyFolder) {
  TempDir dir;
  // Run as nobody when the tests are root, who may write anywhere.
  const bool root = ::geteuid() == 0;
  ::chmod(dir.Path().c_str(), 0755);
  const std::string ro = dir.File("ro");
  std::filesystem::create_directory(ro);
  ASSERT_TRUE(!root || ::chown(ro.c_str(), kNobody, kNobody) == 0);
  ::chmod(ro.c_str(), 0555);
  PtySession s;
  PtyOptions o;
  o.dir = ro;
  if (root) o.uid = kNobody;
  ASSERT_TRUE(s.Start(o)) << s.Error();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type(std::string(scene::kShortText) + "{Enter}");
  EXPECT_TRUE(Answered(s, "Unable to write Short_D.txt. Press any key...", "screen1-write-failed"));
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  s.Type(scene::kLongText);
  ASSERT_TRUE(s.WaitForText(scene::kLongText)) << s.ScreenText();
  s.Type("{F2}");
  EXPECT_TRUE(Answered(s, "Unable to open file. Press any key...", "screen2-save-failed"));
  s.Type("{Esc}");
  ASSERT_TRUE(Answered(s, "Unable to open file. Press any key..."));
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 1);
  const std::string report =
      "filedesc: Short_D.txt was not saved: Permission denied\nthe short one\n"
      "filedesc: Long_D.TXT was not saved: Permission denied\nthe long one\n";
  EXPECT_NE(s.ScreenText().find(report), std::string::npos) << s.ScreenText();
  EXPECT_TRUE(std::filesystem::is_empty(ro));
  ::chmod(ro.c_str(), 0755);
}

}  // namespace
