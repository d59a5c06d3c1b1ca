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
#include "tests/support/TempWorkingDirectory.hpp"

namespace fs = std::filesystem;

namespace {
class DescriptionFlowTest : public ScreenTest {
 protected:
  TempWorkingDirectory dir_;
};

// A MemoryHost that keeps the picture it was shown at each wait for a key.
class PictureHost : public MemoryHost {
 public:
  using MemoryHost::MemoryHost;
  KeyWord ReadKey() noexcept override {
    pictures.push_back(PictureOfCells(shown.data(), shown_col, shown_row));
    return MemoryHost::ReadKey();
  }
  std::vector<ScreenPicture> pictures;
};

// The two screens as the user first sees them, cell for cell with their
// attributes and the cursor: screen 1 waiting in the empty field, screen 2
// waiting in the empty memo. They are the golden screens that the
// end-to-end tests compare the terminal with, and that the README shows.
TEST_F(DescriptionFlowTest, BothScreensAreTheGoldenOnes) {
  PictureHost term{80, 25, true};
  StartScreen(&term);
  TypeKeys(term, "{Esc}{Esc}");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  ASSERT_EQ(term.pictures.size(), 2u);
  EXPECT_TRUE(PictureIsGolden(term.pictures[0], "screen1"));
  EXPECT_TRUE(PictureIsGolden(term.pictures[1], "screen2"));
}

TEST_F(DescriptionFlowTest, EmptyRunWritesCrLfAndErasesTheLongDescription) {
  { std::ofstream(dir_ / "Long_D.TXT") << "old text"; }
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_EQ(dir_.Read("Short_D.txt"), "\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "Long_D.TXT"));
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_.Path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Short_D.txt keeps what it was: its mode, and a link of the user's at the
// name stays a link to the file it names, which is written. What may not be
// written (a FIFO, a dangling link) is refused and shown, and left alone.
TEST_F(DescriptionFlowTest, ShortDescriptionKeepsWhatTheFileWas) {
  { std::ofstream(dir_ / "elsewhere") << "old"; }
  fs::create_symlink(dir_ / "elsewhere", dir_ / "Short_D.txt");
  ::chmod((dir_ / "elsewhere").c_str(), 0600);
  host.Type("abc");
  TypeKeys(host, "{Enter}");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "Short_D.txt"));
  EXPECT_EQ(dir_.Read("elsewhere"), "abc\r\n");
  EXPECT_EQ(fs::status(dir_ / "elsewhere").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  for (const char* kind : {"fifo", "dangling"}) {
    SCOPED_TRACE(kind);
    fs::remove(dir_ / "Short_D.txt");
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo((dir_ / "Short_D.txt").c_str(), 0644), 0);
    } else {
      fs::create_symlink(dir_ / "nowhere", dir_ / "Short_D.txt");
    }
    host.Type("x");
    TypeKeys(host, "{Enter} {Esc}");
    EXPECT_EQ(RunDescriptionFlow(), 0);
    EXPECT_EQ(fs::symlink_status(dir_ / "Short_D.txt").type(),
              std::string(kind) == "fifo" ? fs::file_type::fifo : fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  }
}

TEST_F(DescriptionFlowTest, UnwritableShortDescriptionIsReportedAndTheFlowGoesOn) {
  // A directory at the name cannot be replaced by a file.
  fs::create_directory(dir_ / "Short_D.txt");
  TypeKeys(host, " k");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "Short_D.txt"));
  // The message waited for a key; the flow then went on to screen 2.
  EXPECT_GE(host.reads, 2u);
  EXPECT_EQ(fs::directory_iterator(dir_ / "Short_D.txt") == fs::directory_iterator(), true);
}

// A signal or the end of the input while the short description is typed
// ends the run at once: the typed text (trimmed) is written as with Enter,
// and no memo is opened (no read after the one that brought the stop).
TEST_F(DescriptionFlowTest, AStopRequestInTheFieldKeepsTheTextAndOpensNoEditor) {
  host.Type("  kept text ");
  host.StopAfter(12);
  host.Type("never read");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_EQ(dir_.Read("Short_D.txt"), "kept text\r\n");
  EXPECT_EQ(host.reads, 13u);
  EXPECT_FALSE(fs::exists(dir_ / "Long_D.TXT"));
  EXPECT_EQ(RowText(11), std::string(80, ' ')) << "the screen is cleared at the end";
}

TEST_F(DescriptionFlowTest, ScreenTwoIsShownWhileTheLongDescriptionWaits) {
  TypeKeys(host, "q");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  ASSERT_EQ(host.shown.size(), 80u * 25u);
  std::string row6;
  for (int c = 0; c < 80; ++c) row6.push_back(static_cast<char>(host.shown[5 * 80 + c].Ch));
  EXPECT_EQ(row6, std::string(25, ' ') + "Press ESCAPE to save and exit" + std::string(26, ' '));
  // At the end the screen is cleared.
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}
}  // namespace
