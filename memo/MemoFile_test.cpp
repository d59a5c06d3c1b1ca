// The file-backed memo against real files in a temporary directory:
// construction, LoadFile and its errors, StoreFile with and without the end
// byte and the backup, and failing saves.
#include "memo/MemoFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "keys/CommandCodes.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

using namespace std::string_literals;

using Shown = std::vector<std::pair<ErrorCode, std::string>>;

// Each test gets a fresh directory and a memo with a 1200-byte buffer, built but not loaded.
// Messages go to ShownErrors instead of the screen, so a test can compare code and text.
class MemoFileTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ShownErrors.clear();
    ASSERT_TRUE(file.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, 1200));
    file.SetErrorRoutine(RecordError);
  }
  // The memo is released before the screen fixture it was built on, the reverse of SetUp. A test
  // that calls Done itself has to build the memo again before it ends.
  void TearDown() override {
    file.Done();
    ScreenTest::TearDown();
  }
  // Loads `name` from the directory; gives the size reported.
  std::int32_t Load(const std::string& name) {
    // -1 is no possible file length, so a load that returns without setting the size can be told
    // from an empty file.
    std::int32_t size = -1;
    file.LoadFile(dir / name, size);
    return size;
  }
  Shown Seen() const {
    Shown v;
    for (const ShownError& e : ShownErrors) v.emplace_back(e.Code, e.Message);
    return v;
  }
  TempDir dir;
  MemoFile file;
};

TEST_F(MemoFileTest, ConstructionOwnsAnEmptyBuffer) {
  EXPECT_TRUE(file.TestOptions(moOwnsBuffer));
  EXPECT_EQ(file.BufferSize, 1200);
  // An empty text has length 1, because TextLength counts the end byte that follows the text.
  EXPECT_EQ(file.TextLength, 1);
  EXPECT_EQ(file.FileName.Len, 0);
  EXPECT_TRUE(CheckInvariants(file));
}

TEST_F(MemoFileTest, ConstructionFailuresLeaveNothingAllocated) {
  // The fixture's memo is released first, so that the count taken next is free of its buffer and
  // window.
  file.Done();
  const long before = alloc_control::Outstanding();
  // The buffer is the first allocation: status 8. Every later one belongs
  // to the window, whose failure must give the buffer back too.
  bool built = false;
  // Each round lets a later allocation fail, until n exceeds the number Init makes and it
  // succeeds. The bound of 50 keeps the loop finite should Init never succeed.
  for (unsigned n = 1; n < 50 && !built; ++n) {
    MemoFile m;
    alloc_control::FailAfter(n);
    built = m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, 1200);
    alloc_control::Reset();
    if (!built) {
      EXPECT_EQ(ConstructionStatus, 8) << n;
      EXPECT_EQ(alloc_control::Outstanding(), before) << n;
      EXPECT_EQ(m.Buffer, nullptr) << n;
    }
    // Done runs after failed and successful rounds alike: after a failure it must find nothing
    // more to free, after the success it must give everything back.
    m.Done();
    EXPECT_EQ(alloc_control::Outstanding(), before) << n;
  }
  // Without this, a loop that ran out of rounds with Init still failing would pass unnoticed.
  EXPECT_TRUE(built);
  MemoFile tooLarge;
  // A buffer size of 0 leaves no room even for the end byte, and the refusal must not leave an
  // allocation behind.
  EXPECT_FALSE(tooLarge.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, 0));
  EXPECT_NE(ConstructionStatus, 0);
  EXPECT_EQ(alloc_control::Outstanding(), before);
  // TearDown calls Done on the fixture's memo, so it is built again here.
  ASSERT_TRUE(file.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, 1200));
}

TEST_F(MemoFileTest, AMissingFileIsAnEmptyTextThatSavingCreates) {
  // Without the end byte an empty text is saved as a file of 0 bytes; with it the file would hold
  // the single byte 0x1A.
  file.SetOptions(moNoEofMark);
  EXPECT_EQ(Load("new.TXT"), 0);
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_EQ(file.PeekError(), 0);
  EXPECT_EQ(file.FileName.View(), dir / "new.TXT");
  EXPECT_TRUE(file.TestOptions(moLoaded));
  EXPECT_EQ(TextOf(file), "");
  file.StoreFile();
  EXPECT_EQ(dir.Read("new.TXT"), "");
}

TEST_F(MemoFileTest, ReadsTheTextUpToItsEndByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    std::int32_t lines;
  } cases[] = {
      {"plain", "ab\r\ncd", "ab\r\ncd", 2},
      {"end byte at the end", "ab\r\ncd\x1A", "ab\r\ncd", 2},
      {"end byte inside", "ab\x1A\r\ncd", "ab", 1},
      {"empty file", "", "", 1},
      {"lone end byte", "\x1A", "", 1},
      {"last line empty", "ab\r\n", "ab\r\n", 2},
  };
  for (const Case& c : cases) {
    dir.Write("f", c.bytes);
    // The flag is cleared by hand, since it may still be set from the previous case and would then
    // prove nothing about this load.
    file.Options &= ~moLoaded;
    // The size is that of the file, not of the text: "end byte inside" reports 7 bytes although
    // only 2 become text.
    EXPECT_EQ(Load("f"), static_cast<std::int32_t>(c.bytes.size())) << c.name;
    EXPECT_EQ(TextOf(file), c.text) << c.name;
    EXPECT_EQ(file.LineCount, c.lines) << c.name;
    EXPECT_TRUE(file.TestOptions(moLoaded)) << c.name;
    EXPECT_FALSE(file.TestOptions(moModified)) << c.name;
    EXPECT_TRUE(CheckInvariants(file)) << c.name;
  }
  EXPECT_TRUE(ShownErrors.empty());
}

// The 1200-byte buffer takes a file of at most 1197 bytes. The text length is then 1198, as it
// includes the end byte; one byte more in the file is refused or cut, depending on
// moTruncateLarge.
TEST_F(MemoFileTest, FileSizeAgainstTheBuffer) {
  struct Case {
    std::size_t size;
    bool truncate;
    Shown shown;
    ErrorCode pending;
    std::size_t textLength;  // 0: not attached
  } cases[] = {
      {.size = 1197, .truncate = false, .shown = {}, .pending = 0, .textLength = 1198},
      {.size = 1198, .truncate = false, .shown = {{7115, "File too large to edit"}}, .pending = 7115, .textLength = 0},
      {.size = 1198, .truncate = true, .shown = {{27114, "File truncated"}}, .pending = 0, .textLength = 1198},
      {.size = 5000, .truncate = true, .shown = {{27114, "File truncated"}}, .pending = 0, .textLength = 1198},
  };
  for (const Case& c : cases) {
    ShownErrors.clear();
    // The second case leaves 7115 pending, and LoadFile does nothing while an error is pending, so
    // the third case would not load at all without this.
    file.TakeError();
    file.Options &= ~moLoaded;
    if (c.truncate)
      file.SetOptions(moTruncateLarge);
    else
      file.ClearOptions(moTruncateLarge);
    std::string bytes;
    // Lines of 58 letters, so that no line needs breaking when it loads.
    for (std::size_t i = 0; i < c.size; ++i)
      bytes += (i % 60 == 58) ? '\r' : (i % 60 == 59) ? '\n' : static_cast<char>('a' + i % 26);
    dir.Write("big", bytes);
    // The full length is reported even when the file is refused or cut.
    EXPECT_EQ(Load("big"), static_cast<std::int32_t>(c.size));
    EXPECT_EQ(Seen(), c.shown) << c.size;
    EXPECT_EQ(file.PeekError(), c.pending) << c.size;
    EXPECT_EQ(file.TestOptions(moLoaded), c.textLength != 0) << c.size;
    if (c.textLength != 0) {
      EXPECT_EQ(file.TextLength, c.textLength);
      // 1197 is 19 lines of 60 bytes plus 57 letters, so the cut falls inside a line and does not
      // split a CR LF pair.
      EXPECT_EQ(TextOf(file), bytes.substr(0, 1197));
      EXPECT_TRUE(CheckInvariants(file));
    }
  }
}

TEST_F(MemoFileTest, OpenFailuresAreReportedAndStayPending) {
  dir.Write("ro", "locked");
  ::chmod((dir / "ro").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0777);
  struct Case {
    std::string name;
    Shown shown;
  } cases[] = {
      {"ro", {{5, "Unable to open file"}}},
      {"sub", {{5, "Unable to open file"}}},
      {"nodir/x", {{3, "Path not found"}}},
  };
  for (const Case& c : cases) {
    ShownErrors.clear();
    // The error of the previous case would otherwise stop this load before it reached the file.
    file.TakeError();
    Load(c.name);
    EXPECT_EQ(Seen(), c.shown) << c.name;
    EXPECT_EQ(file.PeekError(), c.shown[0].first) << c.name;
    // A name that could not be opened is not kept, so a later StoreFile has no file to write to.
    EXPECT_EQ(file.FileName.Len, 0) << c.name;
    EXPECT_FALSE(file.TestOptions(moLoaded)) << c.name;
  }
  // While the error is pending, LoadFile does nothing and Process returns
  // at once with cmdNotProcessed.
  dir.Write("fine", "text");
  // The error 3 from the last case is still pending here, as nothing has taken it.
  Load("fine");
  EXPECT_EQ(TextOf(file), "");
  host.Type("abc");
  file.Process();
  EXPECT_EQ(file.LatestCommand(), cmdNotProcessed);
  // All three typed keys are still waiting: Process returned without reading any.
  EXPECT_EQ(host.KeysLeft(), 3u);
}

TEST_F(MemoFileTest, SavingWritesTheTextWithOrWithoutTheEndByte) {
  // Backups are on by default (0x400 is part of 0x68B), so a test that wants none has to turn them
  // off.
  file.ClearOptions(moMakeBackup);
  dir.Write("doc.TXT", "ab\r\ncd");
  Load("doc.TXT");
  file.StoreFile();
  EXPECT_EQ(dir.Read("doc.TXT"), "ab\r\ncd\x1A");
  file.SetOptions(moNoEofMark);
  // Nothing was edited since the last save, yet the file is written again: StoreFile does not
  // depend on moModified.
  file.StoreFile();
  EXPECT_EQ(dir.Read("doc.TXT"), "ab\r\ncd");
}

TEST_F(MemoFileTest, BackupKeepsThePreviousVersion) {
  file.SetOptions(moMakeBackup | moNoEofMark);
  dir.Write("doc.TXT", "first");
  dir.Write("doc.BAK", "ancient");
  Load("doc.TXT");
  // This stands in for typing: the current line is replaced as a whole and CommitLine puts it into
  // the text.
  file.LineText = PString("second");
  file.CommitLine(true);
  file.StoreFile();
  // The old backup is deleted, the file on disk becomes doc.BAK, and the new text takes its name.
  EXPECT_EQ(dir.Read("doc.TXT"), "second");
  EXPECT_EQ(dir.Read("doc.BAK"), "first");
  EXPECT_TRUE(ShownErrors.empty());
}

TEST_F(MemoFileTest, AFailedSaveKeepsTheTextModifiedAndTheOldFile) {
  file.SetOptions(moNoEofMark);
  // With a backup the read-only file would be moved aside and the save would succeed, so the
  // failure needs this option off.
  file.ClearOptions(moMakeBackup);
  dir.Write("doc.TXT", "old");
  Load("doc.TXT");
  file.LineText = PString("new text");
  file.CommitLine(true);
  ::chmod((dir / "doc.TXT").c_str(), 0444);
  file.StoreFile();
  // Access denied is 5, and StoreFile adds 10000, which puts the code in the range that is shown
  // and cleared instead of staying pending.
  EXPECT_EQ(Seen(), (Shown{{10005, "Unable to open file"}}));
  EXPECT_EQ(file.PeekError(), 0);  // class 1: shown and cleared
  // The flag must outlast the failure, as it is what tells that the text in memory is not yet on
  // disk.
  EXPECT_TRUE(file.TestOptions(moModified));
  EXPECT_EQ(TextOf(file), "new text");
  EXPECT_EQ(dir.Read("doc.TXT"), "old");
  // Once the file may be written again, the next save goes through.
  ::chmod((dir / "doc.TXT").c_str(), 0644);
  file.StoreFile();
  EXPECT_EQ(dir.Read("doc.TXT"), "new text");
  EXPECT_FALSE(file.TestOptions(moModified));
  EXPECT_EQ(dir.Listing(), "doc.TXT");
}

// Saving keeps what the loaded file was (mode, links, a link at its name),
// and refuses what it must not replace, keeping the text unsaved.
TEST_F(MemoFileTest, SavingKeepsWhatTheFileWasOrRefuses) {
  file.SetOptions(moNoEofMark);
  file.ClearOptions(moMakeBackup);
  // The second hard link and the link target live in a directory of their own, so each listing
  // shows only what was made in that place.
  TempDir other;
  dir.Write("private", "old");
  ::chmod((dir / "private").c_str(), 0600);
  dir.Write("linked", "old");
  ASSERT_EQ(::link((dir / "linked").c_str(), (other / "second").c_str()), 0);
  other.Write("target", "old");
  ASSERT_EQ(::symlink((other / "target").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Only a privileged user can give a link to another owner, so the "foreign" case exists for root
  // alone.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::symlink((other / "target").c_str(), (dir / "foreign").c_str()), 0);
    ASSERT_EQ(::lchown((dir / "foreign").c_str(), 65534, 65534), 0);
  }
  struct Case {
    const char* name;
    bool saved;
    std::string check;  // the file that must hold the new text, when saved
  } cases[] = {{"private", true, dir / "private"},
               {"linked", true, other / "second"},
               {"link", true, other / "target"},
               {"dangling", false, ""},
               {"fifo", false, ""},
               {"foreign", false, ""}};
  for (const Case& c : cases) {
    if (!root && std::string(c.name) == "foreign") continue;
    SCOPED_TRACE(c.name);
    // Clearing before the load means that the single error expected below also shows that the load
    // itself reported nothing.
    ShownErrors.clear();
    Load(c.name);
    const std::string text = std::string("text for ") + c.name;
    file.LineText = PString(text);
    file.CommitLine(true);
    file.StoreFile();
    if (c.saved) {
      EXPECT_TRUE(ShownErrors.empty());
      EXPECT_EQ(TempDir::ReadFile(c.check), text);
      EXPECT_FALSE(file.TestOptions(moModified));
    } else {
      EXPECT_EQ(Seen(), (Shown{{10005, "Unable to open file"}}));
      EXPECT_TRUE(file.TestOptions(moModified));
      EXPECT_EQ(TextOf(file), text);
    }
  }
  struct stat st {};
  ::stat((dir / "private").c_str(), &st);
  // The mask 07777 covers the set-id and sticky bits as well as the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::lstat((dir / "link").c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ::lstat((dir / "fifo").c_str(), &st);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The names are compared as a whole, so a stray temporary or backup file, or a file created at
  // the dangling link's target "nowhere", would make this fail.
  EXPECT_EQ(dir.Listing(), root ? "dangling fifo foreign link linked private" : "dangling fifo link linked private");
  EXPECT_EQ(other.Listing(), "second target");
}

TEST_F(MemoFileTest, SaveIntoAVanishedDirectoryIsPathNotFound) {
  ::mkdir((dir / "sub").c_str(), 0777);
  // The directory still exists, so this counts as a missing file: an empty text with the name kept
  // for saving.
  Load("sub/doc.TXT");
  ::rmdir((dir / "sub").c_str());
  file.StoreFile();
  // The new file cannot be created in a directory that is gone: path not found is 3, plus 10000.
  // The message is that of the failed step, not the "Path not found" of LoadFile.
  EXPECT_EQ(Seen(), (Shown{{10003, "Unable to open file"}}));
}

TEST_F(MemoFileTest, StoreBeforeAnyLoadDoesNothing) {
  // FileName is still empty, so StoreFile returns before it touches the disk.
  file.StoreFile();
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_EQ(dir.Listing(), "");
}

TEST_F(MemoFileTest, FileNameIsCutTo79Characters) {
  // The last part alone has 100 characters, so the path exceeds 79 whatever the length of the
  // directory's name.
  const std::string longName = dir / std::string(100, 'n');
  std::int32_t size = 0;
  file.LoadFile(longName, size);
  EXPECT_EQ(file.FileName.Len, 79);
  EXPECT_EQ(file.FileName.View(), longName.substr(0, 79));
}

}  // namespace
