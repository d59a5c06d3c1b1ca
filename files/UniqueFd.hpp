// An open file descriptor owned by a scope: it is closed when the scope is
// left, unless Close() closed it first (to learn whether the close went
// well) or Release() handed it on. -1 stands for no descriptor.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

class UniqueFd {
 public:
  UniqueFd() noexcept = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) (void)::close(fd_);
  }

  int Get() const noexcept { return fd_; }
  bool Valid() const noexcept { return fd_ >= 0; }
  // Takes `fd` in place of the one held, which is closed.
  void Adopt(int fd) noexcept {
    if (fd_ >= 0) (void)::close(fd_);
    fd_ = fd;
  }
  // The descriptor, which the scope no longer closes.
  int Release() noexcept { return std::exchange(fd_, -1); }
  // Closes the descriptor now: 0, or the errno of the failure. A close
  // interrupted by a signal has released the descriptor on this host: it
  // counts as done and is not retried.
  int Close() noexcept {
    const int fd = Release();
    if (fd < 0 || ::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
  }

 private:
  int fd_ = -1;
};
