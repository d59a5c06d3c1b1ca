// File operations over POSIX files, with DOS-numbered results.
#include "files/FileIo.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/DosErrors.hpp"
#include "files/UniqueFd.hpp"
#include "screen/SignalsHeld.hpp"

namespace {
// The DOS number of the errno left by the last call on `path`.
ErrorCode LastError(const char* path) noexcept { return DosErrorOf(errno, path); }

// A file's length in 32 bits: a length beyond is reported as the largest
// one; it is far too large for any buffer in any case.
std::uint32_t LengthOf(const struct stat& st) noexcept {
  return (st.st_size > 0xFFFFFFFFLL) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size > 0 ? st.st_size : 0);
}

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

// Flushes the file at `fd` to its disk: 0, or the errno of the failure. A
// file whose file system does not support the flush (EINVAL, EROFS) counts
// as flushed: there is nothing to wait for.
int SyncFile(int fd) noexcept {
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

// Flushes the directory that holds `path`, so that a rename in it lasts. A
// failure here changes nothing that was written and is not reported.
void SyncDirectoryOf(const char* path) noexcept {
  char dir[PATH_MAX];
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
  const UniqueFd fd(::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) (void)::fsync(fd.Get());
}

// The new file of a save, made beside the file it is to replace under a
// name no other file has. Until it has been renamed over that file it is
// temporary: closed and removed when the scope is left, and removed by the
// signal handlers should a signal end the program meanwhile. Each change of
// what the handlers know (the file made, removed or renamed) happens with
// no signal in between.
class TemporaryFile {
 public:
  TemporaryFile() noexcept = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { Discard(); }

  // Creates the file beside `name`, open for writing. False with errno set
  // when it cannot be made; Path() then holds the last name tried.
  bool Create(const char* name) noexcept {
    for (int k = 0; k < 100; ++k) {
      if (std::snprintf(path_, sizeof path_, "%s.%ld-%d.tmp", name, static_cast<long>(::getpid()), k) >=
          static_cast<int>(sizeof path_)) {
        errno = ENAMETOOLONG;
        return false;
      }
      const SignalsHeld held(SignalsHeld::AsynchronousSignals);
      const int fd = ::open(path_, O_CREAT | O_EXCL | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
      if (fd >= 0) {
        SetRemoveOnSignal(path_);
        fd_.Adopt(fd);
        made_ = true;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
  }

  int Fd() const noexcept { return fd_.Get(); }
  const char* Path() const noexcept { return path_; }
  // Closes the file, which stays: 0 or the errno of the failure.
  int Close() noexcept { return fd_.Close(); }

  // Closes and removes the file now (nothing when there is none).
  void Discard() noexcept {
    (void)fd_.Close();
    if (!made_) return;
    const SignalsHeld held(SignalsHeld::AsynchronousSignals);
    (void)::unlink(path_);
    ClearRemoveOnSignal();
    made_ = false;
  }

  // Renames the file over `target`, after which it is temporary no more: 0,
  // or the errno of the failure (the file is then still temporary).
  int RenameOver(const char* target) noexcept {
    const SignalsHeld held(SignalsHeld::AsynchronousSignals);
    if (::rename(path_, target) != 0) return errno;
    ClearRemoveOnSignal();
    made_ = false;
    return 0;
  }

 private:
  UniqueFd fd_;
  char path_[PATH_MAX + 32] = {};
  bool made_ = false;
};

// The length of `name` without its extension: up to the last '.' that no
// directory separator follows, or the whole name.
std::size_t BackupStemLength(std::string_view name) noexcept {
  for (std::size_t i = name.size(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '/' || c == '\\') break;
    if (c == '.') return i - 1;
  }
  return name.size();
}

// Fills `path` with the backup name of `target` (as BackupName gives it,
// but for a path of any length a file can have). False when that is
// `target` itself, which then has no backup.
bool BackupPathOf(const char* target, char (&path)[PATH_MAX + 8]) noexcept {
  const std::string_view name(target);
  const std::size_t stem = BackupStemLength(name);
  if (stem + 5 > sizeof path) return false;
  std::memcpy(path, target, stem);
  std::memcpy(path + stem, ".BAK", 5);
  return std::string_view(path) != name;
}

// Follows `name` to the file a save replaces: symbolic links are followed
// when they belong to the user or to root. `target` receives the path of
// that file (`name` itself without a link), `present` whether it exists and
// `st` its status. A dangling link and a link of anybody else are refused
// with dosAccessDenied: replacing or creating what such a link names would
// let another user choose the file written.
ErrorCode ResolveTarget(const char* name, char* target, std::size_t room, bool& present, struct stat& st) noexcept {
  present = false;
  if (std::strlen(name) >= room) return DosErrorOf(ENAMETOOLONG);
  std::strcpy(target, name);
  for (int depth = 0; depth < 40; ++depth) {
    if (::lstat(target, &st) != 0) {
      if (errno == ENOENT && depth > 0) return dosAccessDenied;
      return errno == ENOENT ? ErrorCode{0} : LastError(target);
    }
    if (!S_ISLNK(st.st_mode)) {
      present = true;
      return 0;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return dosAccessDenied;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target, link, sizeof link - 1);
    if (n < 0) return LastError(target);
    link[n] = '\0';
    // A relative link is relative to the directory that holds it.
    std::size_t keep = 0;
    if (link[0] != '/') {
      const char* slash = std::strrchr(target, '/');
      keep = slash != nullptr ? static_cast<std::size_t>(slash - target) + 1 : 0;
    }
    if (keep + static_cast<std::size_t>(n) >= room) return DosErrorOf(ENAMETOOLONG);
    std::memcpy(target + keep, link, static_cast<std::size_t>(n) + 1);
  }
  return DosErrorOf(ELOOP);
}

// Gives the new file at `fd` what the file it replaces was: its owner and
// group (set only where they differ, which only a privileged process may
// do in general) and its permission bits. False when that cannot be done.
bool KeepIdentity(int fd, const struct stat& old) noexcept {
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Copies the file `from` to a new file `to` (the old one removed first),
// with the same permission bits: the backup of a file rewritten in place,
// which cannot be moved aside. 0 or the DOS number of the failure.
ErrorCode CopyToBackup(const char* from, const char* to, const struct stat& st) noexcept {
  if (NameExists(to) && ::unlink(to) != 0) return LastError(to);
  const UniqueFd in(::open(from, O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (!in.Valid()) return LastError(from);
  UniqueFd out(::open(to, O_CREAT | O_EXCL | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666));
  if (!out.Valid()) return LastError(to);
  int err = ::fchmod(out.Get(), st.st_mode & 0777) != 0 ? errno : 0;
  unsigned char chunk[4096];
  while (err == 0) {
    const ssize_t got = ::read(in.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = errno;
    if (got <= 0) break;
    err = WriteAll(out.Get(), chunk, static_cast<std::size_t>(got));
  }
  if (err == 0) err = SyncFile(out.Get());
  if (const int closed = out.Close(); closed != 0 && err == 0) err = closed;
  if (err != 0) {
    ::unlink(to);
    return DosErrorOf(err);
  }
  return 0;
}

// Writes the n bytes over the file `target` itself, which keeps its
// identity (links, owner, mode): truncated to n after the write. A file that
// could not hold the new text (a full disk, the file size limit) is found
// out before a byte of it changes, as far as the file system tells.
ErrorCode RewriteInPlace(const char* target, const void* data, std::size_t n, const struct stat& st,
                         SaveStep& failed) noexcept {
  failed = SaveStep::Open;
  UniqueFd fd(::open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) return LastError(target);
  failed = SaveStep::Write;
  int err = 0;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && n > limit.rlim_cur) err = EFBIG;
  if (err == 0 && static_cast<off_t>(n) > st.st_size &&
      ::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(n)) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS && errno != EINVAL)
    err = errno;
  if (err == 0) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (::lseek(fd.Get(), 0, SEEK_SET) != 0) err = errno;
    if (err == 0) err = WriteAll(fd.Get(), p, n);
    if (err == 0 && ::ftruncate(fd.Get(), static_cast<off_t>(n)) != 0) err = errno;
  } else {
    // Space set aside beyond the end for nothing is given back.
    (void)::ftruncate(fd.Get(), st.st_size);
  }
  if (err == 0) {
    failed = SaveStep::Close;
    err = SyncFile(fd.Get());
  }
  if (const int closed = fd.Close(); closed != 0 && err == 0) {
    failed = SaveStep::Close;
    err = closed;
  }
  if (err != 0) return DosErrorOf(err);
  failed = SaveStep::None;
  return 0;
}
}  // namespace

ErrorCode OpenForEdit(const char* name, int& fd, std::uint32_t& size) noexcept {
  fd = -1;
  size = 0;
  int opened;
  do {
    opened = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  UniqueFd f(opened);
  if (!f.Valid()) return LastError(name);
  struct stat st;
  if (::fstat(f.Get(), &st) != 0) return LastError(name);
  if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return dosAccessDenied;
  fd = f.Release();
  size = LengthOf(st);
  return 0;
}

ErrorCode OpenForReading(const char* name, int& fd, std::uint32_t& size) noexcept {
  fd = -1;
  size = 0;
  int opened;
  do {
    opened = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  UniqueFd f(opened);
  if (!f.Valid()) return LastError(name);
  struct stat st;
  if (::fstat(f.Get(), &st) != 0) return LastError(name);
  if (!S_ISREG(st.st_mode)) return dosAccessDenied;
  fd = f.Release();
  size = LengthOf(st);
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
  PString bak(name.substr(0, BackupStemLength(name)));
  bak.Append(".BAK");
  return bak;
}

ErrorCode WriteFileReplacing(const char* name, const void* data, std::size_t n, bool makeBackup,
                             SaveStep& failed) noexcept {
  const SignalsHeld held(SignalsHeld::BreakSignals);
  failed = SaveStep::Open;
  char target[PATH_MAX];
  bool present = false;
  struct stat st {};
  ErrorCode r = ResolveTarget(name, target, sizeof target, present, st);
  if (r != 0) return r;
  // Only a regular file is replaced: never a directory, a FIFO or a device
  // (not even /dev/null by way of a link).
  if (present && !S_ISREG(st.st_mode)) return dosAccessDenied;
  // A read-only file is refused as its creation for writing would be; a
  // backup moves it aside instead.
  if (present && !makeBackup && ((st.st_mode & 0222) == 0 || ::access(target, W_OK) != 0)) return dosAccessDenied;

  // A file with other links, or one whose owner or group a new file cannot
  // be given, or in a directory where no new file can be made, is written
  // over in place: a rename would split the links or change who owns it.
  bool inPlace = present && st.st_nlink > 1;
  TemporaryFile temp;
  if (!inPlace) {
    if (!temp.Create(target)) {
      const int err = errno;
      if (!present || (err != EACCES && err != EPERM) || ::access(target, W_OK) != 0)
        return DosErrorOf(err, temp.Path());
      inPlace = true;
    } else if (present && !KeepIdentity(temp.Fd(), st)) {
      temp.Discard();
      inPlace = true;
    }
  }
  char bakPath[PATH_MAX + 8];
  if (inPlace) {
    if (makeBackup && BackupPathOf(target, bakPath) && (r = CopyToBackup(target, bakPath, st)) != 0) return r;
    return RewriteInPlace(target, data, n, st, failed);
  }

  // From here on every way out leaves the temporary file removed, unless it
  // has been renamed over the target.
  if (const int err = WriteAll(temp.Fd(), static_cast<const unsigned char*>(data), n); err != 0) {
    failed = SaveStep::Write;
    return DosErrorOf(err);
  }
  if (const int err = SyncFile(temp.Fd()); err != 0) {
    failed = SaveStep::Close;
    return DosErrorOf(err);
  }
  if (const int err = temp.Close(); err != 0) {
    failed = SaveStep::Close;
    return DosErrorOf(err);
  }

  bool backedUp = false;
  if (makeBackup && NameExists(target) && BackupPathOf(target, bakPath)) {
    if (NameExists(bakPath) && ::unlink(bakPath) != 0) return LastError(bakPath);
    if (::rename(target, bakPath) != 0) return LastError(target);
    backedUp = true;
  }
  if (const int err = temp.RenameOver(target); err != 0) {
    if (backedUp) (void)::rename(bakPath, target);
    return DosErrorOf(err, target);
  }
  SyncDirectoryOf(target);
  failed = SaveStep::None;
  return 0;
}
