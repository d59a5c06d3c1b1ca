// The command line of the real program in a pseudo-terminal: --help, -h,
// --version and a refused argument each print their text and end, before
// the terminal or any file is touched.
#include <gtest/gtest.h>

#include <string>

#include "ExpectedScreens.hpp"

namespace {

TEST(CommandLine, AnswersWithoutTouchingTheTerminalOrAFile) {
  struct Case {
    const char* arg;
    int rc;
    std::string start, end;  // of what reaches the terminal (CR LF line ends)
  } cases[] = {
      {"--help", 0, "Usage: filedesc [-e | --edit] | --help | --version\r\n", "that --edit refuses.\r\n"},
      {"-h", 0, "Usage: filedesc [-e | --edit] | --help | --version\r\n", "that --edit refuses.\r\n"},
      {"--version", 0, "filedesc 1.0.0", "\r\n"},
      {"--bogus", 2, "filedesc: unexpected argument '--bogus' (see filedesc --help)\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File(kLongFile), "OLD LONG\r\n"));
    ASSERT_TRUE(WriteFile(dir.File(kShortFile), "OLD SHORT\r\n"));
    PtySession s;
    PtyOptions o;
    o.dir = dir.Path();
    o.argv = {FiledescBinary(), c.arg};
    ASSERT_TRUE(s.Start(o)) << s.Error();
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), c.rc);
    const std::string& out = s.RawOutput();
    EXPECT_EQ(out.rfind(c.start, 0), 0u) << out;
    EXPECT_GE(out.size(), c.end.size());
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.end.size())), c.end);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no control sequence";
    EXPECT_TRUE(s.ModesAsBefore());
    EXPECT_EQ(ReadFile(dir.File(kLongFile)), "OLD LONG\r\n");
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "OLD SHORT\r\n");
    EXPECT_EQ(dir.Listing(), "Long_D.TXT Short_D.txt");
  }
}

}  // namespace
