// The whole flow on the memory host, in a temporary directory: the files it
// writes and erases, and what it shows.
#include "flow/DescriptionFlow.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "tests/support/TempDirectory.hpp"

namespace fs = std::filesystem;

namespace {
class DescriptionFlowTest : public ScreenTest {
 protected:
  TempWorkingDirectory dir_;
};

TEST_F(DescriptionFlowTest, EmptyRunWritesCrLfAndErasesTheLongDescription) {
  { std::ofstream(dir_ / "Long_D.TXT") << "old text"; }
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_EQ(dir_.Read("Short_D.txt"), "\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "Long_D.TXT"));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_.Path())) { (void)e; ++files; }
  EXPECT_EQ(files, 1);
}

TEST_F(DescriptionFlowTest, ShortDescriptionReplacesAnExistingFileAndKeepsALinkTarget) {
  // A link planted at the name is replaced, and what it pointed to survives.
  { std::ofstream(dir_ / "precious") << "keep me"; }
  fs::create_symlink(dir_ / "precious", dir_ / "Short_D.txt");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_FALSE(fs::is_symlink(dir_ / "Short_D.txt"));
  EXPECT_EQ(dir_.Read("Short_D.txt"), "\r\n");
  EXPECT_EQ(dir_.Read("precious"), "keep me");
}

TEST_F(DescriptionFlowTest, UnwritableShortDescriptionIsReportedAndTheFlowGoesOn) {
  // A directory at the name cannot be replaced by a file.
  fs::create_directory(dir_ / "Short_D.txt");
  host.Keys({' ', 'k'});
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "Short_D.txt"));
  // The message waited for a key; the flow then went on to screen 2.
  EXPECT_GE(host.reads, 2u);
  EXPECT_EQ(fs::directory_iterator(dir_ / "Short_D.txt") == fs::directory_iterator(), true);
}

TEST_F(DescriptionFlowTest, ScreenTwoIsShownWhileTheLongDescriptionWaits) {
  host.Keys({'q'});
  EXPECT_EQ(RunDescriptionFlow(), 0);
  ASSERT_EQ(host.shown.size(), 80u * 25u);
  std::string row6;
  for (int c = 0; c < 80; ++c) row6.push_back(static_cast<char>(host.shown[5 * 80 + c].Ch));
  EXPECT_EQ(row6, std::string(25, ' ') + "Press ESCAPE to save and exit" + std::string(26, ' '));
  // At the end the screen is cleared.
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}
}  // namespace
