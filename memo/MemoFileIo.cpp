// POSIX file operations of the memo's file, with DOS-numbered results.
#include "memo/MemoFileIo.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "memo/DosErrors.hpp"

namespace {
// Holds back the signals that end the program (hangup, termination,
// interrupt) while a file is being replaced, so that one arriving then ends
// the program just after the rename: the file is either whole or as it was,
// and no temporary file is left behind.
class ExitSignalsHeld {
 public:
  ExitSignalsHeld() noexcept {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~ExitSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  ExitSignalsHeld(const ExitSignalsHeld&) = delete;
  ExitSignalsHeld& operator=(const ExitSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The DOS number of the errno left by the last call on `path`.
ErrorCode LastError(const char* path) noexcept { return DosErrorOf(errno, path); }

// Writes all n bytes, going on after interrupted and partial writes. A write
// that accepts nothing counts as a full disk.
int WriteAll(int fd, const unsigned char* p, std::size_t n) noexcept {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return ENOSPC;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

// Flushes the directory that holds `path`, so that a rename in it lasts. A
// failure here changes nothing that was written and is not reported.
void SyncDirectoryOf(const char* path) noexcept {
  char dir[300];
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::strcpy(dir, ".");
  } else {
    std::size_t n = static_cast<std::size_t>(slash - path);
    if (n == 0) n = 1;
    if (n >= sizeof dir) return;
    std::memcpy(dir, path, n);
    dir[n] = '\0';
  }
  const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  (void)::close(fd);
}

// Creates a new file beside `name` under a name no other file has; fills
// `temp` with that name. -1 and errno on failure.
int CreateBeside(const char* name, char* temp, std::size_t tempSize) noexcept {
  for (int k = 0; k < 100; ++k) {
    std::snprintf(temp, tempSize, "%s.%ld-%d.tmp", name, static_cast<long>(::getpid()), k);
    const int fd = ::open(temp, O_CREAT | O_EXCL | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}
}  // namespace

ErrorCode OpenForEdit(const char* name, int& fd, std::uint32_t& size) noexcept {
  fd = -1;
  size = 0;
  int f;
  do {
    f = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (f < 0 && errno == EINTR);
  if (f < 0) return LastError(name);
  struct stat st;
  if (::fstat(f, &st) != 0) {
    const ErrorCode r = LastError(name);
    ::close(f);
    return r;
  }
  if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
    ::close(f);
    return 5;
  }
  fd = f;
  // A length beyond 32 bits is reported as the largest one; it is far too
  // large for any buffer in any case.
  size = (st.st_size > 0xFFFFFFFFLL) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size > 0 ? st.st_size : 0);
  return 0;
}

ErrorCode ReadBytes(int fd, void* buf, std::size_t n, std::size_t& got) noexcept {
  got = 0;
  auto* p = static_cast<unsigned char*>(buf);
  while (got < n) {
    const ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return DosErrorOf(errno);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return 0;
}

ErrorCode CloseFile(int fd) noexcept {
  // A close interrupted by a signal has released the descriptor on this
  // host; it is not retried.
  if (::close(fd) != 0 && errno != EINTR) return DosErrorOf(errno);
  return 0;
}

bool NameExists(const char* name) noexcept {
  const int fd = ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool isDir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  return ::close(fd) == 0 && !isDir;
}

PString BackupName(std::string_view name) noexcept {
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = name.size(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '/' || c == '\\') break;
    if (c == '.') {
      dot = i - 1;
      break;
    }
  }
  PString bak(dot == std::string_view::npos ? name : name.substr(0, dot));
  bak.Append(".BAK");
  return bak;
}

ErrorCode WriteFileReplacing(const char* name, const void* data, std::size_t n, bool makeBackup,
                      SaveStep& failed) noexcept {
  const ExitSignalsHeld held;
  failed = SaveStep::None;
  struct stat st;
  const bool present = ::lstat(name, &st) == 0;
  if (present && S_ISDIR(st.st_mode)) {
    failed = SaveStep::Open;
    return 5;
  }
  // A read-only file is refused as its creation for writing would be; a
  // backup moves it aside instead.
  if (present && S_ISREG(st.st_mode) && !makeBackup &&
      ((st.st_mode & 0222) == 0 || ::access(name, W_OK) != 0)) {
    failed = SaveStep::Open;
    return 5;
  }

  char temp[320];
  const int fd = CreateBeside(name, temp, sizeof temp);
  if (fd < 0) {
    failed = SaveStep::Open;
    return LastError(temp);
  }
  int err = WriteAll(fd, static_cast<const unsigned char*>(data), n);
  if (err != 0) {
    ::close(fd);
    ::unlink(temp);
    failed = SaveStep::Write;
    return DosErrorOf(err);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    err = errno;
    ::close(fd);
    ::unlink(temp);
    failed = SaveStep::Close;
    return DosErrorOf(err);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    err = errno;
    ::unlink(temp);
    failed = SaveStep::Close;
    return DosErrorOf(err);
  }

  PString bak;
  bool backedUp = false;
  char bakPath[260];
  if (makeBackup && NameExists(name)) {
    bak = BackupName(name);
    std::memcpy(bakPath, bak.Data, bak.Len);
    bakPath[bak.Len] = '\0';
    if (bak.View() != std::string_view(name)) {
      if (NameExists(bakPath) && ::unlink(bakPath) != 0) {
        err = errno;
        ::unlink(temp);
        failed = SaveStep::Open;
        return DosErrorOf(err, bakPath);
      }
      if (::rename(name, bakPath) != 0) {
        err = errno;
        ::unlink(temp);
        failed = SaveStep::Open;
        return DosErrorOf(err, name);
      }
      backedUp = true;
    }
  }

  if (::rename(temp, name) != 0) {
    err = errno;
    ::unlink(temp);
    if (backedUp) (void)::rename(bakPath, name);
    failed = SaveStep::Open;
    return DosErrorOf(err, name);
  }
  SyncDirectoryOf(name);
  return 0;
}
