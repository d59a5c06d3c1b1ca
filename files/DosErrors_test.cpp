// The errno -> DOS number table, and the numbers that real failing file
// operations give.
#include "files/DosErrors.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/TempDir.hpp"

TEST(DosErrors, TableOfHostNumbers) {
  struct Case {
    int err;
    ErrorCode dos;
  } cases[] = {
      {0, 0},
      {ENOTDIR, 3},
      {ENAMETOOLONG, 3},
      {ELOOP, 3},
      {EMFILE, 4},
      {ENFILE, 4},
      {EACCES, 5},
      {EPERM, 5},
      {EROFS, 5},
      {EISDIR, 5},
      {ETXTBSY, 5},
      {EIO, 1005},
      {ENOSPC, 1000 + ENOSPC},
      {EFBIG, 1000 + EFBIG},
      {ENOENT, 2},  // no path given: the directory is taken to exist
      {-1, 9999},
      {100000, 9999},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorOf(c.err), c.dos) << "errno " << c.err;
}

// Opens `path` for reading and writing and gives the DOS number of the
// failure (0 when it opened).
static ErrorCode OpenError(const std::string& path, int flags = O_RDWR) {
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  return DosErrorOf(errno, path.c_str());
}

TEST(DosErrors, RealFailuresOfFilesAndDirectories) {
  TempDir dir;
  dir.Write("plain", "x");
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0777), 0);

  EXPECT_EQ(OpenError(dir / "missing"), 2);        // directory exists, file does not
  EXPECT_EQ(OpenError(dir / "nodir/missing"), 3);  // the directory itself is missing
  EXPECT_EQ(OpenError(dir / "plain/below"), 3);    // ENOTDIR: a file used as directory
  EXPECT_EQ(OpenError(dir / "sub"), 5);            // EISDIR
  EXPECT_EQ(OpenError(dir / "sub/missing"), 2);
  EXPECT_EQ(OpenError(dir / "nodir/deeper/missing"), 3);
  EXPECT_EQ(OpenError(dir / "plain"), 0);
  // A dangling symbolic link: the directory exists, the file does not.
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  EXPECT_EQ(OpenError(dir / "dangling"), 2);
  // A bare name is looked up in the current directory, which exists.
  EXPECT_EQ(DosErrorOf(ENOENT, "surely-not-here"), 2);
}

TEST(DosErrors, TooManyOpenFilesIsFour) {
  TempDir dir;
  dir.Write("plain", "x");
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  // Fill the descriptor table, then one more open must fail with EMFILE.
  struct rlimit low = old;
  low.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fds;
  int fd;
  while ((fd = ::open((dir / "plain").c_str(), O_RDONLY)) >= 0) fds.push_back(fd);
  const int err = errno;
  for (int f : fds) ::close(f);
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(DosErrorOf(err, (dir / "plain").c_str()), 4);
}
