// The memo's file operations against real files in a temporary directory.
#include "memo/MemoFileIo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.hpp"

namespace {
// The byte count is the string's own length, not a terminator's position, so an empty string asks
// for a file of zero bytes.
ErrorCode Replace(const std::string& path, const std::string& bytes, bool backup, SaveStep& step) {
  return WriteFileReplacing(path.c_str(), bytes.data(), bytes.size(), backup, step);
}
}  // namespace

TEST(OpenForEdit, OpensReadsAndRefuses) {
  TempDir dir;
  dir.Write("text", "hello");
  dir.Write("ro", "locked");
  ::chmod((dir / "ro").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0777);

  // A missing last part of the path gives 2, a missing directory 3. The read-only file gives 5
  // through its mode bits even for a user who could open it, and a directory gives 5 because it
  // cannot be opened for writing.
  struct Case {
    std::string name;
    ErrorCode result;
  } cases[] = {{"text", 0}, {"missing", 2}, {"nodir/x", 3}, {"ro", 5}, {"sub", 5}};
  for (const Case& c : cases) {
    // OpenForEdit sets fd to -1 before it tries the name, so starting from -2 shows that a failed
    // call did write it.
    int fd = -2;
    std::uint32_t size = 99;
    EXPECT_EQ(OpenForEdit((dir / c.name).c_str(), fd, size), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(size, 5u);
      char buf[16];
      std::size_t got = 0;
      // The buffer takes 16 bytes and the file has 5: one read gives 5, the next gives 0, and
      // ReadBytes stops there with got = 5 and no error.
      EXPECT_EQ(ReadBytes(fd, buf, sizeof buf, got), 0);
      EXPECT_EQ(std::string(buf, got), "hello");  // short read at the end of the file
      EXPECT_EQ(CloseFile(fd), 0);
    } else {
      EXPECT_EQ(fd, -1) << c.name;
    }
  }
}

TEST(BackupName, ReplacesTheExtension) {
  struct Case {
    const char* name;
    const char* bak;
  } cases[] = {
      {"Long_D.TXT", "Long_D.BAK"}, {"notes", "notes.BAK"},     {"a.b.c", "a.b.BAK"},
      {"dir.v2/file", "dir.v2/file.BAK"}, {"dir.v2\\file", "dir.v2\\file.BAK"},
      {"end.", "end.BAK"},          {"x.BAK", "x.BAK"},          {".profile", ".BAK"},
  };
  // The scan runs from the end and stops at the first dot or separator: "a.b.c" loses only its
  // last part, "dir.v2/file" meets the slash before the dot and so has no extension, and
  // ".profile" is cut at index 0, which leaves nothing but ".BAK".
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.name).View(), c.bak) << c.name;
}

TEST(WriteFileReplacing, WritesExactlyTheBytesAndLeavesNoTemporary) {
  TempDir dir;
  // No starting value is needed, since WriteFileReplacing sets the step to None before its first
  // check.
  SaveStep step;
  EXPECT_EQ(Replace(dir / "new.txt", std::string("ab\r\ncd", 6), false, step), 0);
  EXPECT_EQ(dir.Read("new.txt"), std::string("ab\r\ncd", 6));
  dir.Write("old.txt", "a much longer previous text");
  EXPECT_EQ(Replace(dir / "old.txt", "short", false, step), 0);
  EXPECT_EQ(dir.Read("old.txt"), "short");  // not the tail of the old one
  EXPECT_EQ(Replace(dir / "empty.txt", "", false, step), 0);
  EXPECT_EQ(dir.Read("empty.txt"), "");
  // A temporary file left behind would appear here as a further name ending in ".tmp".
  EXPECT_EQ(dir.Listing(), "empty.txt new.txt old.txt");
}

TEST(WriteFileReplacing, NewFileTakesTheUmask) {
  TempDir dir;
  SaveStep step;
  // The umask belongs to the whole process, so it is fixed for this one call and then put back:
  // 0666 less 022 gives the 0644 expected below.
  const mode_t old = ::umask(022);
  EXPECT_EQ(Replace(dir / "f", "x", false, step), 0);
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat((dir / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(WriteFileReplacing, ReplacesASymlinkInsteadOfFollowingIt) {
  TempDir dir;
  dir.Write("victim", "precious");
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "link").c_str()), 0);
  SaveStep step;
  // rename acts on the link itself, so the new file takes the link's place and the file it pointed
  // to is not touched.
  EXPECT_EQ(Replace(dir / "link", "new", false, step), 0);
  EXPECT_EQ(dir.Read("victim"), "precious");
  struct stat st;
  ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(dir.Read("link"), "new");
}

TEST(WriteFileReplacing, RefusalsLeaveEverythingAsItWas) {
  TempDir dir;
  dir.Write("ro", "keep me");
  ::chmod((dir / "ro").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0777);
  dir.Write("plain", "p");
  struct Case {
    std::string name;
    ErrorCode result;
  } cases[] = {{"ro", 5}, {"sub", 5}, {"nodir/f", 3}, {"plain/f", 3}};
  // The first two names are refused by the checks on the existing file; the last two get past them
  // and fail when the temporary file is created beside the name. Both count as step Open.
  for (const Case& c : cases) {
    SaveStep step = SaveStep::None;
    EXPECT_EQ(Replace(dir / c.name, "new text", false, step), c.result) << c.name;
    EXPECT_EQ(step, SaveStep::Open) << c.name;
  }
  EXPECT_EQ(dir.Read("ro"), "keep me");
  EXPECT_EQ(dir.Read("plain"), "p");
  EXPECT_EQ(dir.Listing(), "plain ro sub");
}

TEST(WriteFileReplacing, AWriteFailingHalfWayKeepsTheOldFile) {
  TempDir dir;
  dir.Write("f", "old contents");
  // A file size limit makes the write fail part-way, as a full disk would.
  struct sigaction ignore {}, old {};
  // Writing past the size limit raises SIGXFSZ, whose default action ends the process. While it is
  // ignored, write returns an error instead.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  struct rlimit lim, low;
  ::getrlimit(RLIMIT_FSIZE, &lim);
  low = lim;
  // The first write accepts 4 of the 100 bytes and the next one fails, so the error is met only
  // because WriteAll goes on after a partial write. Only the soft limit is lowered, which lets it
  // be raised again.
  low.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &low);
  SaveStep step = SaveStep::None;
  const ErrorCode r = Replace(dir / "f", std::string(100, 'n'), false, step);
  ::setrlimit(RLIMIT_FSIZE, &lim);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_NE(r, 0);
  EXPECT_EQ(step, SaveStep::Write);
  EXPECT_EQ(dir.Read("f"), "old contents");
  EXPECT_EQ(dir.Listing(), "f");
}

TEST(WriteFileReplacing, BackupMovesTheOldFileAside) {
  TempDir dir;
  SaveStep step;
  // No file yet: no backup, the save goes on.
  EXPECT_EQ(Replace(dir / "doc.TXT", "one", true, step), 0);
  EXPECT_EQ(dir.Listing(), "doc.TXT");
  // Second save: the first version becomes doc.BAK.
  EXPECT_EQ(Replace(dir / "doc.TXT", "two", true, step), 0);
  EXPECT_EQ(dir.Read("doc.BAK"), "one");
  // Third save: the old backup is replaced by the previous version.
  EXPECT_EQ(Replace(dir / "doc.TXT", "three", true, step), 0);
  EXPECT_EQ(dir.Read("doc.BAK"), "two");
  EXPECT_EQ(dir.Read("doc.TXT"), "three");
  EXPECT_EQ(dir.Listing(), "doc.BAK doc.TXT");
  // A name that is its own backup name is simply replaced.
  dir.Write("x.BAK", "old");
  // Moving the file to its own name and then undoing that would gain nothing, so
  // WriteFileReplacing skips the backup when both names are equal.
  EXPECT_EQ(Replace(dir / "x.BAK", "new", true, step), 0);
  EXPECT_EQ(dir.Read("x.BAK"), "new");
  // A read-only file is moved aside by the backup and replaced.
  dir.Write("ro.TXT", "ro old");
  ::chmod((dir / "ro.TXT").c_str(), 0444);
  // With a backup the read-only check is skipped: renaming needs write permission on the
  // directory, not on the file.
  EXPECT_EQ(Replace(dir / "ro.TXT", "ro new", true, step), 0);
  EXPECT_EQ(dir.Read("ro.BAK"), "ro old");
  EXPECT_EQ(dir.Read("ro.TXT"), "ro new");
}

TEST(WriteFileReplacing, BackupThatCannotBeMadeStopsTheSave) {
  TempDir dir;
  dir.Write("doc.TXT", "original");
  // A directory of the backup's name cannot be deleted as a file.
  ::mkdir((dir / "doc.BAK").c_str(), 0777);
  ::mkdir((dir / "doc.BAK/inside").c_str(), 0777);
  SaveStep step = SaveStep::None;
  // NameExists is false for a directory, so no deletion is tried; it is the rename of doc.TXT onto
  // the directory that fails. The temporary file is removed before the error is returned.
  EXPECT_NE(Replace(dir / "doc.TXT", "new", true, step), 0);
  EXPECT_EQ(step, SaveStep::Open);
  EXPECT_EQ(dir.Read("doc.TXT"), "original");
  EXPECT_EQ(dir.Listing(), "doc.BAK doc.TXT");
}

TEST(WriteFileReplacing, TheSignalMaskIsGivenBackUnchanged) {
  TempDir dir;
  SaveStep step;
  sigset_t before, after;
  // With a null set, sigprocmask changes nothing and only reports the current mask.
  sigprocmask(SIG_BLOCK, nullptr, &before);
  ASSERT_EQ(Replace(dir / "g.txt", "x", false, step), 0);
  sigprocmask(SIG_BLOCK, nullptr, &after);
  for (int s : {SIGHUP, SIGTERM, SIGINT}) EXPECT_EQ(sigismember(&before, s), sigismember(&after, s)) << s;
}
