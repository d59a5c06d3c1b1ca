// errno -> DOS error numbers; the table is in DosErrors.hpp.
#include "files/DosErrors.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
// True when the directory that holds `path` exists: the part before the last
// '/', "/" for a name directly under the root, "." for a bare name.
bool DirectoryOfExists(const char* path) noexcept {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return true;  // the current directory
  char dir[1024];
  std::size_t n = static_cast<std::size_t>(slash - path);
  if (n == 0) n = 1;  // "/name": the root
  if (n >= sizeof dir) return false;
  std::memcpy(dir, path, n);
  dir[n] = '\0';
  struct stat st;
  return ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

ErrorCode DosErrorOf(int err, const char* path) noexcept {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return (path == nullptr || DirectoryOfExists(path)) ? dosFileNotFound : dosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return dosAccessDenied;
    default:
      if (err < 0 || err > dosHostErrorsLast - dosHostErrors) return dosHostErrorsLast;
      return static_cast<ErrorCode>(dosHostErrors + err);
  }
}

const char* DosErrorText(ErrorCode r, const char* path) noexcept {
  switch (r) {
    case dosFileNotFound:
    case dosPathNotFound:
      return std::strerror(ENOENT);
    case dosTooManyOpenFiles:
      return std::strerror(EMFILE);
    case dosAccessDenied: {
      struct stat st;
      if (path != nullptr && ::stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        if (!S_ISREG(st.st_mode)) return "Not a regular file";
      }
      return std::strerror(EACCES);
    }
    default:
      break;
  }
  if (r > dosHostErrors && r < dosHostErrorsLast) return std::strerror(r - dosHostErrors);
  return "Unknown error";
}
