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

#include "flow/UnsavedTexts.hpp"
#include "screen/Screen.hpp"
#include "tests/support/GoldenScenes.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "tests/support/TempWorkingDirectory.hpp"

namespace fs = std::filesystem;

namespace {
class DescriptionFlowTest : public ScreenTest {
 protected:
  TempWorkingDirectory dir_;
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

// On a display of 24 rows both screens leave out row 5, blank on both:
// everything from row 6 down stands one row higher, the rest is as on 25.
TEST_F(DescriptionFlowTest, On24RowsBothScreensLeaveOutRowFive) {
  PictureHost term{80, 24, true};
  StartScreen(&term);
  TypeKeys(term, "{Esc}{Esc}");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  ASSERT_EQ(term.pictures.size(), 2u);
  EXPECT_TRUE(PictureIsGolden(term.pictures[0], "screen1-24"));
  EXPECT_TRUE(PictureIsGolden(term.pictures[1], "screen2-24"));
  // The 25-row screens less their row 5, cell for cell.
  for (int screen = 0; screen < 2; ++screen) {
    ScreenPicture full = GoldenFile(screen == 0 ? "screen1" : "screen2");
    full.rows.erase(full.rows.begin() + 4);
    full.attrs.erase(full.attrs.begin() + 4);
    full.cursorRow -= 1;
    EXPECT_EQ(PictureDifferences(full, term.pictures[static_cast<std::size_t>(screen)]), "") << screen + 1;
  }
}

// The memo as the user sees it after typing, at 80x25 and 80x24: the text
// wrapped at the right margin with SAVE on the status line, and the message
// of the line limit on the bottom row, waiting for a key.
TEST_F(DescriptionFlowTest, TheMemoAfterTypingIsGolden) {
  const std::string wrapped = std::string(scene::kWrappedText) + "{F2}";
  const std::string limit = scene::FifteenLines() + "{Enter}";
  const char* message = "Limit on number of lines has been reached";
  struct Case {
    const char* golden;
    std::uint16_t rows;
    const std::string& keys;  // typed into the memo
    const char* shows;        // the first picture that shows it, answered
                              // with a blank and Escape; null: the last
  } cases[] = {
      {"screen2-typed", 25, wrapped, nullptr},
      {"screen2-typed-24", 24, wrapped, nullptr},
      {"screen2-line-limit", 25, limit, message},
      {"screen2-line-limit-24", 24, limit, message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PictureHost term{80, c.rows, true};
    StartScreen(&term);
    TypeKeys(term, "{Esc}" + c.keys);
    if (c.shows != nullptr) term.TypeWhenShown(c.shows, " {Esc}");
    EXPECT_EQ(RunDescriptionFlow(), 0);
    EXPECT_EQ(term.KeysLeft(), 0u);
    const int shown = c.shows == nullptr ? static_cast<int>(term.pictures.size()) - 1 : term.FirstShowing(c.shows);
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(PictureIsGolden(term.pictures[static_cast<std::size_t>(shown)], c.golden));
  }
}

// Where neither file can be written, each message as it waits for its key
// on the bottom row: the field's (screen1-write-failed) and the memo's
// (screen2-save-failed); the run ends with 1.
TEST_F(DescriptionFlowTest, TheMessagesOfFailedSavesAreGolden) {
  // A directory at each name: Short_D.txt's from the start, Long_D.TXT's
  // made once the memo shows (made before, it would stop the memo).
  class Unwritable : public PictureHost {
   public:
    using PictureHost::PictureHost;
    KeyWord ReadKey() noexcept override {
      const KeyWord key = PictureHost::ReadKey();
      if (PictureShows(Last(), "Extended (long) file description")) fs::create_directory("Long_D.TXT");
      return key;
    }
  } term{80, 25, true};
  fs::create_directory(dir_ / "Short_D.txt");
  StartScreen(&term);
  const char* fieldMessage = "Unable to write Short_D.txt. Press any key...";
  const char* memoMessage = "Unable to open file. Press any key...";
  TypeKeys(term, std::string(scene::kShortText) + "{Enter}");
  term.TypeWhenShown(fieldMessage, " " + std::string(scene::kLongText) + "{F2}");
  term.TypeWhenShown(memoMessage, " {Esc}");  // the same text fails again: the end
  term.TypeWhenShown(memoMessage, " ");
  EXPECT_EQ(RunDescriptionFlow(), 1);
  EXPECT_EQ(term.KeysLeft(), 0u);
  const int field = term.FirstShowing(fieldMessage);
  const int memo = term.FirstShowing(memoMessage);
  ASSERT_GE(field, 0);
  ASSERT_GE(memo, 0);
  EXPECT_TRUE(PictureIsGolden(term.pictures[static_cast<std::size_t>(field)], "screen1-write-failed"));
  EXPECT_TRUE(PictureIsGolden(term.pictures[static_cast<std::size_t>(memo)], "screen2-save-failed"));
  EXPECT_EQ(UnsavedCount(), 2u);
}

// A display smaller than the screens: the run ends at once with 1, having
// read no key and touched no file.
TEST_F(DescriptionFlowTest, ADisplayTooSmallTouchesNothing) {
  { std::ofstream(dir_ / "Long_D.TXT") << "old text"; }
  { std::ofstream(dir_ / "Short_D.txt") << "old\r\n"; }
  for (const auto& [cols, rows] : {std::pair{80, 23}, std::pair{79, 25}}) {
    MemoryHost small{static_cast<std::uint16_t>(cols), static_cast<std::uint16_t>(rows), true};
    StartScreen(&small);
    TypeKeys(small, "abc{Enter}{F2}");
    EXPECT_EQ(RunDescriptionFlow(), 1);
    EXPECT_EQ(small.reads, 0u);
    EXPECT_EQ(dir_.Read("Long_D.TXT"), "old text");
    EXPECT_EQ(dir_.Read("Short_D.txt"), "old\r\n");
  }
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
// written (a FIFO, a dangling link) is refused and shown, and left alone;
// the run then ends with 1 and the text noted as unsaved, with the cause.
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
    EXPECT_EQ(RunDescriptionFlow(), 1);
    EXPECT_EQ(fs::symlink_status(dir_ / "Short_D.txt").type(),
              std::string(kind) == "fifo" ? fs::file_type::fifo : fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    ASSERT_EQ(UnsavedCount(), 1u);
    EXPECT_STREQ(UnsavedAt(0).file, "Short_D.txt");
    EXPECT_STREQ(UnsavedAt(0).cause, std::string(kind) == "fifo" ? "Not a regular file" : "Permission denied");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(UnsavedAt(0).text), UnsavedAt(0).length), "x");
  }
}

TEST_F(DescriptionFlowTest, UnwritableShortDescriptionIsReportedAndTheFlowGoesOn) {
  // A directory at the name cannot be replaced by a file.
  fs::create_directory(dir_ / "Short_D.txt");
  TypeKeys(host, " k");
  EXPECT_EQ(RunDescriptionFlow(), 1);
  ASSERT_EQ(UnsavedCount(), 1u);
  EXPECT_STREQ(UnsavedAt(0).cause, "Is a directory");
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

// After the field, screen 2 waits in the memo, the golden screen 2 as it
// first appears; at the end the screen is cleared.
TEST_F(DescriptionFlowTest, ScreenTwoIsShownWhileTheLongDescriptionWaits) {
  PictureHost term{80, 25, true};
  StartScreen(&term);
  TypeKeys(term, "q{Enter}");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_TRUE(PictureIsGolden(term.Last(), "screen2"));
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}

// --edit: both editors start with what the last run wrote. The field shows
// the line with the cursor after it (screen1-edit): a character typed first
// replaces it, a cursor key first keeps it, Escape gives it back as it was.
// The memo loads Long_D.TXT (screen2-edit), and Escape saves only a changed
// text: Escape and Escape leave both files byte for byte.
TEST_F(DescriptionFlowTest, EditStartsBothEditorsFromTheLastRun) {
  const std::string oldShort(scene::kEditShortFile), oldLong(scene::kEditLongFile);
  struct Case {
    const char* name;
    const char* keys;
    std::string shortFile;
    std::string longFile;
  } cases[] = {
      {"Escape and Escape", "{Esc}{Esc}", oldShort, oldLong},
      {"a character first replaces the line", "new{Enter}{Esc}", "new\r\n", oldLong},
      {"a cursor key first keeps it", "{Home}my {Enter}{Esc}", "my " + oldShort, oldLong},
      {"typing, then Escape", "x{Esc}{Esc}", oldShort, oldLong},
      {"the memo revised", "{Enter}the {F2}", oldShort, "the " + oldLong},
      {"F2 without a change", "{Enter}{F2}", oldShort, oldLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(dir_ / "Short_D.txt", std::ios::binary) << oldShort; }
    { std::ofstream(dir_ / "Long_D.TXT", std::ios::binary) << oldLong; }
    PictureHost term{80, 25, true};
    StartScreen(&term);
    TypeKeys(term, c.keys);
    FlowStart start;
    start.edit = true;
    start.shortDescription = PString(oldShort.substr(0, oldShort.size() - 2));
    EXPECT_EQ(RunDescriptionFlow(start), 0);
    EXPECT_EQ(dir_.Read("Short_D.txt"), c.shortFile);
    EXPECT_EQ(dir_.Read("Long_D.TXT"), c.longFile);
    // The field at its first wait, and the memo at its first.
    ASSERT_GE(term.pictures.size(), 2u);
    EXPECT_TRUE(PictureIsGolden(term.pictures[0], "screen1-edit"));
    const int memo = term.FirstShowing("Extended (long) file description");
    ASSERT_GT(memo, 0);
    EXPECT_TRUE(PictureIsGolden(term.pictures[static_cast<std::size_t>(memo)], "screen2-edit"));
  }
}

// A changed text that cannot be saved (a directory made at Long_D.TXT while
// the memo edits): after the second failed quit over the same text the run
// ends with 1, and the text is kept with the cause for the report after
// the terminal is given back.
TEST_F(DescriptionFlowTest, AMemoTextThatCannotBeSavedIsKeptForTheReport) {
  // A host that makes the directory as the memo reads its first key.
  class DirectoryMaker : public MemoryHost {
   public:
    using MemoryHost::MemoryHost;
    KeyWord ReadKey() noexcept override {
      if (reads == 1) fs::create_directory("Long_D.TXT");
      return MemoryHost::ReadKey();
    }
  } term{80, 25, true};
  StartScreen(&term);
  TypeKeys(term, "{Esc}line one{Enter}two{Esc} {Esc} ");
  EXPECT_EQ(RunDescriptionFlow(), 1);
  EXPECT_EQ(dir_.Read("Short_D.txt"), "\r\n");
  ASSERT_EQ(UnsavedCount(), 1u);
  EXPECT_STREQ(UnsavedAt(0).file, "Long_D.TXT");
  EXPECT_STREQ(UnsavedAt(0).cause, "Is a directory");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(UnsavedAt(0).text), UnsavedAt(0).length), "line one\r\ntwo");
  EXPECT_EQ(term.KeysLeft(), 0u);

  // An unchanged text leaves nothing to report.
  fs::remove(dir_ / "Long_D.TXT");
  TypeKeys(term, "{Esc}{Esc}");
  EXPECT_EQ(RunDescriptionFlow(), 0);
  EXPECT_EQ(UnsavedCount(), 0u);
}
}  // namespace
