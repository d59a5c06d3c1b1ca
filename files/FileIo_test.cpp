// The file operations against real files in a temporary directory.
#include "files/FileIo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "screen/SignalsHeld.hpp"
#include "tests/support/TempDir.hpp"

namespace {
ErrorCode Replace(const std::string& path, const std::string& bytes, bool backup, SaveStep& step) {
  return WriteFileReplacing(path.c_str(), bytes.data(), bytes.size(), backup, step);
}

// Replace under a file size limit of `limit` bytes, with SIGXFSZ ignored as
// the program ignores it, so that a write past the limit fails (EFBIG).
ErrorCode ReplaceUnderSizeLimit(const std::string& path, const std::string& bytes, rlim_t limit, SaveStep& step) {
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  struct rlimit lim, low;
  ::getrlimit(RLIMIT_FSIZE, &lim);
  low = lim;
  low.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &low);
  const ErrorCode r = Replace(path, bytes, false, step);
  ::setrlimit(RLIMIT_FSIZE, &lim);
  ::sigaction(SIGXFSZ, &old, nullptr);
  return r;
}
}  // namespace

TEST(OpenForEdit, OpensReadsAndRefuses) {
  TempDir dir;
  dir.Write("text", "hello");
  dir.Write("ro", "locked");
  ::chmod((dir / "ro").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0777);

  struct Case {
    std::string name;
    ErrorCode result;
  } cases[] = {{"text", 0}, {"missing", 2}, {"nodir/x", 3}, {"ro", 5}, {"sub", 5}};
  for (const Case& c : cases) {
    int fd = -2;
    std::uint32_t size = 99;
    EXPECT_EQ(OpenForEdit((dir / c.name).c_str(), fd, size), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(size, 5u);
      char buf[16];
      std::size_t got = 0;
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
      {"Long_D.TXT", "Long_D.BAK"},
      {"notes", "notes.BAK"},
      {"a.b.c", "a.b.BAK"},
      {"dir.v2/file", "dir.v2/file.BAK"},
      {"dir.v2\\file", "dir.v2\\file.BAK"},
      {"end.", "end.BAK"},
      {"x.BAK", "x.BAK"},
      {".profile", ".BAK"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.name).View(), c.bak) << c.name;
}

TEST(WriteFileReplacing, WritesExactlyTheBytesAndLeavesNoTemporary) {
  TempDir dir;
  SaveStep step;
  EXPECT_EQ(Replace(dir / "new.txt", std::string("ab\r\ncd", 6), false, step), 0);
  EXPECT_EQ(dir.Read("new.txt"), std::string("ab\r\ncd", 6));
  dir.Write("old.txt", "a much longer previous text");
  EXPECT_EQ(Replace(dir / "old.txt", "short", false, step), 0);
  EXPECT_EQ(dir.Read("old.txt"), "short");  // not the tail of the old one
  EXPECT_EQ(Replace(dir / "empty.txt", "", false, step), 0);
  EXPECT_EQ(dir.Read("empty.txt"), "");
  EXPECT_EQ(dir.Listing(), "empty.txt new.txt old.txt");
}

TEST(WriteFileReplacing, NewFileTakesTheUmask) {
  TempDir dir;
  SaveStep step;
  const mode_t old = ::umask(022);
  EXPECT_EQ(Replace(dir / "f", "x", false, step), 0);
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat((dir / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// A saved file keeps what it was: its permission bits, its owner and group,
// its other hard links (rewritten in place, the same file), and a symbolic
// link at the name stays a link to the file it names, which is replaced in
// its own directory.
TEST(WriteFileReplacing, ASavedFileKeepsWhatItWas) {
  TempDir dir, other;
  SaveStep step;
  const bool root = ::geteuid() == 0;
  // Mode 0600 stays 0600 (not the 0644 of a new file).
  dir.Write("private", "secret");
  ::chmod((dir / "private").c_str(), 0600);
  ASSERT_EQ(Replace(dir / "private", "secret 2", false, step), 0);
  EXPECT_EQ(StatOf(dir / "private").st_mode & 07777, 0600u);
  EXPECT_EQ(dir.Read("private"), "secret 2");
  // Another owner and group (which only root can give a new file).
  if (root) {
    dir.Write("theirs", "old");
    ::chmod((dir / "theirs").c_str(), 0640);
    ASSERT_EQ(::chown((dir / "theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(Replace(dir / "theirs", "new", false, step), 0);
    const struct stat st = StatOf(dir / "theirs");
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
  // A second hard link sees the new text: the same file was written.
  dir.Write("linked", "old text that is longer");
  ::chmod((dir / "linked").c_str(), 0604);
  ASSERT_EQ(::link((dir / "linked").c_str(), (other / "second").c_str()), 0);
  const ino_t inode = StatOf(dir / "linked").st_ino;
  ASSERT_EQ(Replace(dir / "linked", "new", false, step), 0);
  EXPECT_EQ(other.Read("second"), "new");
  EXPECT_EQ(StatOf(dir / "linked").st_ino, inode);
  EXPECT_EQ(StatOf(dir / "linked").st_nlink, 2u);
  EXPECT_EQ(StatOf(dir / "linked").st_mode & 07777, 0604u);
  // A link (through a relative second link) to a file in another folder.
  other.Write("target", "old");
  ::chmod((other / "target").c_str(), 0640);
  ASSERT_EQ(::symlink((other / "hop").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("target", (other / "hop").c_str()), 0);
  ASSERT_EQ(Replace(dir / "link", "through the links", false, step), 0);
  EXPECT_TRUE(S_ISLNK(StatOf(dir / "link").st_mode));
  EXPECT_TRUE(S_ISLNK(StatOf(other / "hop").st_mode));
  EXPECT_EQ(other.Read("target"), "through the links");
  EXPECT_EQ(StatOf(other / "target").st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Listing(), root ? "link linked private theirs" : "link linked private");
  EXPECT_EQ(other.Listing(), "hop second target");
}

// What may not be replaced is refused with 5 and left alone, with nothing
// created: a dangling link (it would create a file where the link says),
// someone else's link, a FIFO and a device (also through a link), a
// directory.
TEST(WriteFileReplacing, WhatMayNotBeReplacedIsRefused) {
  TempDir dir;
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "null").c_str()), 0);
  ASSERT_EQ(::symlink("fifo", (dir / "tofifo").c_str()), 0);
  ::mkdir((dir / "sub").c_str(), 0777);
  std::vector<std::string> names = {"dangling", "fifo", "null", "tofifo", "sub"};
  std::string listing = "dangling fifo null sub tofifo";
  if (::geteuid() == 0) {
    // A link that belongs to another user (it could name any file).
    dir.Write("mine", "keep");
    ASSERT_EQ(::symlink("mine", (dir / "foreign").c_str()), 0);
    ASSERT_EQ(::lchown((dir / "foreign").c_str(), 65534, 65534), 0);
    names.push_back("foreign");
    listing = "dangling fifo foreign mine null sub tofifo";
  }
  for (const std::string& name : names) {
    SaveStep step = SaveStep::None;
    EXPECT_EQ(Replace(dir / name, "new text", false, step), 5) << name;
    EXPECT_EQ(step, SaveStep::Open) << name;
  }
  EXPECT_EQ(dir.Listing(), listing);
  EXPECT_TRUE(S_ISFIFO(StatOf(dir / "fifo").st_mode));
  EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
  if (::geteuid() == 0) {
    EXPECT_EQ(dir.Read("mine"), "keep");
  }
}

// The names in the folder `path`, sorted, joined by blanks.
std::string Entries(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string all;
  for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

// Runs `body` as user nobody (65534) when the tests run as root, in a child
// process; as itself otherwise. Gives body's result.
int AsUnprivileged(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(99);
    std::_Exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Replace as user nobody (AsUnprivileged): the result, or 100 + a signal.
int ReplaceUnprivileged(const std::string& path, const std::string& bytes) {
  return AsUnprivileged([&] {
    SaveStep step;
    return static_cast<int>(Replace(path, bytes, false, step));
  });
}

// Where no new file can be made beside it, a writable file is written in
// place; so is one whose owner a new file could not have.
TEST(WriteFileReplacing, AFileThatCannotBeReplacedIsWrittenInPlace) {
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  const uid_t me = ::geteuid() == 0 ? 65534 : ::geteuid();
  const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
  ::mkdir((dir / "ro").c_str(), 0755);
  dir.Write("ro/file", "old text");
  ::chmod((dir / "ro/file").c_str(), 0644);
  ASSERT_EQ(::chown((dir / "ro").c_str(), me, group), 0);
  ASSERT_EQ(::chown((dir / "ro/file").c_str(), me, group), 0);
  ::chmod((dir / "ro").c_str(), 0555);
  const ino_t inode = StatOf(dir / "ro/file").st_ino;
  const std::string file = dir / "ro/file";
  EXPECT_EQ(ReplaceUnprivileged(file, "new"), 0);
  EXPECT_EQ(dir.Read("ro/file"), "new");
  EXPECT_EQ(StatOf(dir / "ro/file").st_ino, inode);
  EXPECT_EQ(Entries(dir / "ro"), "file");
  ::chmod((dir / "ro").c_str(), 0755);
  if (::geteuid() == 0) {
    // Root's file, writable by all, in a folder where anybody may make
    // files: a new file made by nobody would be nobody's, so the file
    // itself is written.
    ::mkdir((dir / "open").c_str(), 0777);
    dir.Write("open/roots", "old");
    ::chmod((dir / "open/roots").c_str(), 0666);
    const std::string roots = dir / "open/roots";
    EXPECT_EQ(ReplaceUnprivileged(roots, "new"), 0);
    EXPECT_EQ(dir.Read("open/roots"), "new");
    EXPECT_EQ(StatOf(dir / "open/roots").st_uid, 0u);
    EXPECT_EQ(StatOf(dir / "open/roots").st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(dir / "open"), "roots");
  }
}

// Written in place, a file gets its backup as a copy (moving it aside would
// take its links along), and a text the file size limit would cut is
// refused before the file changes.
TEST(WriteFileReplacing, InPlaceTheBackupIsACopyAndALimitChangesNothing) {
  TempDir dir;
  dir.Write("doc.TXT", "first");
  ASSERT_EQ(::link((dir / "doc.TXT").c_str(), (dir / "other").c_str()), 0);
  const ino_t inode = StatOf(dir / "doc.TXT").st_ino;
  SaveStep step;
  ASSERT_EQ(Replace(dir / "doc.TXT", "second", true, step), 0);
  EXPECT_EQ(dir.Read("doc.BAK"), "first");
  EXPECT_EQ(dir.Read("other"), "second");
  EXPECT_EQ(StatOf(dir / "doc.TXT").st_ino, inode);
  EXPECT_NE(StatOf(dir / "doc.BAK").st_ino, inode);

  step = SaveStep::None;
  const ErrorCode r = ReplaceUnderSizeLimit(dir / "doc.TXT", std::string(20, 'n'), 10, step);
  EXPECT_EQ(r, 1000 + EFBIG);
  EXPECT_EQ(step, SaveStep::Write);
  EXPECT_EQ(dir.Read("doc.TXT"), "second");
  EXPECT_EQ(dir.Listing(), "doc.BAK doc.TXT other");
}

// A signal that ends the program in the middle of a save (here SIGQUIT,
// which is not held back) finds the temporary file set for removal. The
// handler here does what the terminal host's handlers do before the
// signal's own action (terminal/Signals_test.cpp shows that they do).
namespace {
void RemoveAndEnd(int sig) {
  RemoveFileOfSignal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}
}  // namespace

TEST(WriteFileReplacing, ASignalThatEndsTheSaveRemovesTheTemporaryFile) {
  TempDir dir;
  const std::string path = dir / "big.TXT";
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::signal(SIGQUIT, RemoveAndEnd);
    const std::string text(64 << 20, 'x');
    std::thread watch([&] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);
      // As soon as the temporary file is there.
      for (int i = 0; i < 200000; ++i) {
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
          if (e.path().extension() == ".tmp") {
            ::kill(::getpid(), SIGQUIT);
            return;
          }
        ::usleep(20);
      }
    });
    SaveStep step;
    Replace(path, text, false, step);
    watch.join();
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGQUIT);
  EXPECT_EQ(dir.Listing(), "") << "neither the temporary file nor a half-saved one";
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
  SaveStep step = SaveStep::None;
  const ErrorCode r = ReplaceUnderSizeLimit(dir / "f", std::string(100, 'n'), 4, step);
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
  EXPECT_EQ(Replace(dir / "x.BAK", "new", true, step), 0);
  EXPECT_EQ(dir.Read("x.BAK"), "new");
  // A read-only file is moved aside by the backup and replaced.
  dir.Write("ro.TXT", "ro old");
  ::chmod((dir / "ro.TXT").c_str(), 0444);
  EXPECT_EQ(Replace(dir / "ro.TXT", "ro new", true, step), 0);
  EXPECT_EQ(dir.Read("ro.BAK"), "ro old");
  EXPECT_EQ(dir.Read("ro.TXT"), "ro new");
}

// A path longer than a counted string holds (255 bytes) has its backup
// beside it all the same, named from the whole path.
TEST(WriteFileReplacing, BackupOfALongPathIsBesideTheFile) {
  TempDir dir;
  std::string sub = dir.Path();
  while (sub.size() < 300) {
    sub += "/" + std::string(60, 'd');
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0) << sub;
  }
  const std::string file = sub + "/doc.TXT";
  SaveStep step;
  ASSERT_EQ(Replace(file, "one", true, step), 0);
  ASSERT_EQ(Replace(file, "two", true, step), 0);
  EXPECT_EQ(TempDir::ReadFile(sub + "/doc.BAK"), "one");
  EXPECT_EQ(TempDir::ReadFile(file), "two");
}

TEST(WriteFileReplacing, BackupThatCannotBeMadeStopsTheSave) {
  TempDir dir;
  dir.Write("doc.TXT", "original");
  // A directory of the backup's name cannot be deleted as a file.
  ::mkdir((dir / "doc.BAK").c_str(), 0777);
  ::mkdir((dir / "doc.BAK/inside").c_str(), 0777);
  SaveStep step = SaveStep::None;
  EXPECT_NE(Replace(dir / "doc.TXT", "new", true, step), 0);
  EXPECT_EQ(step, SaveStep::Open);
  EXPECT_EQ(dir.Read("doc.TXT"), "original");
  EXPECT_EQ(dir.Listing(), "doc.BAK doc.TXT");
}

TEST(WriteFileReplacing, TheSignalMaskIsGivenBackUnchanged) {
  TempDir dir;
  SaveStep step;
  sigset_t before, after;
  sigprocmask(SIG_BLOCK, nullptr, &before);
  ASSERT_EQ(Replace(dir / "g.txt", "x", false, step), 0);
  sigprocmask(SIG_BLOCK, nullptr, &after);
  for (int s : {SIGHUP, SIGTERM, SIGINT}) EXPECT_EQ(sigismember(&before, s), sigismember(&after, s)) << s;
}

// Every way out of the file operations, successful or not, closes what it
// opened: the number of open descriptors is the same after each.
TEST(FileOperations, NoWayOutLeavesADescriptorOpen) {
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  TempDir dir;
  dir.Write("ro", "locked");
  ::chmod((dir / "ro").c_str(), 0444);
  ::mkdir((dir / "sub").c_str(), 0777);
  dir.Write("linked", "one");
  ASSERT_EQ(::link((dir / "linked").c_str(), (dir / "second").c_str()), 0);
  dir.Write("stuck.TXT", "old");
  ::mkdir((dir / "stuck.BAK").c_str(), 0777);
  ::mkdir((dir / "stuck.BAK/inside").c_str(), 0777);

  struct Case {
    const char* what;
    std::function<ErrorCode()> run;
    bool fails;
  };
  const auto save = [&](const char* name, std::string text, bool backup, rlim_t limit = RLIM_INFINITY) {
    return [&dir, name, text, backup, limit] {
      SaveStep step;
      if (limit != RLIM_INFINITY) return ReplaceUnderSizeLimit(dir / name, text, limit, step);
      return Replace(dir / name, text, backup, step);
    };
  };
  const auto open = [&](const char* name) {
    return [&dir, name] {
      int fd = -1;
      std::uint32_t size = 0;
      const ErrorCode r = OpenForEdit((dir / name).c_str(), fd, size);
      if (fd >= 0) CloseFile(fd);
      return r;
    };
  };
  const Case cases[] = {
      {"a new file", save("new.TXT", "text", false), false},
      {"a replacement with a backup", save("new.TXT", "again", true), false},
      {"a write past the size limit", save("new.TXT", std::string(100, 'n'), false, 4), true},
      {"a file with a second link, and its backup", save("linked", "two", true), false},
      {"in place past the size limit", save("linked", std::string(100, 'n'), false, 4), true},
      {"a directory", save("sub", "x", false), true},
      {"a backup that cannot be made", save("stuck.TXT", "new", true), true},
      {"opening a read-only file", open("ro"), true},
      {"opening a missing file", open("missing"), true},
      {"opening a directory", open("sub"), true},
  };
  for (const Case& c : cases) {
    const auto before = openDescriptors();
    EXPECT_EQ(c.run() != 0, c.fails) << c.what;
    EXPECT_EQ(openDescriptors(), before) << c.what;
  }
  EXPECT_EQ(dir.Listing(), "linked linked.BAK new.BAK new.TXT ro second stuck.BAK stuck.TXT sub");
}
