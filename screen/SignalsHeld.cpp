// Signal holds and the file to remove on a signal. The path is read by a
// signal handler: it is filled while `removeSet` is 0.
#include "screen/SignalsHeld.hpp"

#include <unistd.h>

#include <cstring>

namespace {

// A file to remove should the program end by a signal, with room for a
// full path.
volatile sig_atomic_t removeSet = 0;
char removePath[4096];

bool IsFault(int sig) noexcept {
  for (int f : FaultSignals)
    if (f == sig) return true;
  return false;
}

}  // namespace

SignalsHeld::SignalsHeld(Which which) noexcept {
  sigset_t held;
  sigemptyset(&held);
  if (which == BreakSignals) {
    for (int sig : BreakSignalSet) sigaddset(&held, sig);
  } else {
    for (int sig : HandledSignals)
      if (!IsFault(sig)) sigaddset(&held, sig);
  }
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void SetRemoveOnSignal(const char* path) noexcept {
  removeSet = 0;
  if (path == nullptr) return;
  const std::size_t n = std::strlen(path);
  if (n >= sizeof removePath) return;
  std::memcpy(removePath, path, n + 1);
  removeSet = 1;
}

void ClearRemoveOnSignal() noexcept { removeSet = 0; }

void RemoveFileOfSignal() noexcept {
  if (removeSet != 0) unlink(removePath);
}
