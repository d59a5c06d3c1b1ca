// Signal holds and the file to remove on a signal, without any handler.
#include "screen/SignalsHeld.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/TempDir.hpp"

namespace {

bool Blocked(int sig) {
  sigset_t now;
  sigprocmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, sig) == 1;
}

// A hold blocks its set and no more, and gives the mask back as it was,
// a signal blocked before the hold included.
TEST(SignalsHeld, EachHoldBlocksItsSetAndGivesTheMaskBack) {
  sigset_t usr2;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, nullptr);
  {
    const SignalsHeld held(SignalsHeld::BreakSignals);
    for (int sig : BreakSignalSet) EXPECT_TRUE(Blocked(sig)) << sig;
    EXPECT_FALSE(Blocked(SIGQUIT));
    EXPECT_FALSE(Blocked(SIGWINCH));
  }
  {
    const SignalsHeld held(SignalsHeld::AsynchronousSignals);
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH, SIGALRM, SIGXFSZ})
      EXPECT_TRUE(Blocked(sig)) << sig;
    for (int sig : FaultSignals) EXPECT_FALSE(Blocked(sig)) << "a fault is never held: " << sig;
  }
  for (int sig : HandledSignals) EXPECT_EQ(Blocked(sig), sig == SIGUSR2) << sig;
  sigprocmask(SIG_UNBLOCK, &usr2, nullptr);
}

TEST(SignalsHeld, TheFileSetForRemovalIsRemovedOnceAndNotAfterItIsCleared) {
  TempDir dir;
  dir.Write("a.tmp", "a");
  dir.Write("b.tmp", "b");
  RemoveFileOfSignal();  // nothing set: nothing happens
  SetRemoveOnSignal((dir / "a.tmp").c_str());
  RemoveFileOfSignal();
  EXPECT_EQ(dir.Listing(), "b.tmp");
  SetRemoveOnSignal((dir / "b.tmp").c_str());
  ClearRemoveOnSignal();
  RemoveFileOfSignal();
  EXPECT_EQ(dir.Listing(), "b.tmp");
  // A path longer than the room kept for it is not set at all.
  SetRemoveOnSignal((dir / "b.tmp").c_str());
  SetRemoveOnSignal(std::string(5000, 'x').c_str());
  RemoveFileOfSignal();
  EXPECT_EQ(dir.Listing(), "b.tmp");
}

}  // namespace
