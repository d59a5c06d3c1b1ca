#include "base/ReplaceFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int ReplaceFile(const char* name, std::string_view data) noexcept {
  // The new file lives in the target's directory, so the rename stays on one
  // file system and is atomic.
  char temp[4096];
  const int n = std::snprintf(temp, sizeof temp, "%s.XXXXXX", name);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof temp) return ENAMETOOLONG;
  const int fd = mkstemp(temp);
  if (fd < 0) return errno;
  int err = 0;
  // mkstemp creates the file private; give it the usual mode under the umask.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) err = errno;
  const char* p = data.data();
  std::size_t left = data.size();
  while (err == 0 && left > 0) {
    const ssize_t w = write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
    } else {
      p += w;
      left -= static_cast<std::size_t>(w);
    }
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp, name) != 0) err = errno;
  if (err != 0) unlink(temp);
  return err;
}
