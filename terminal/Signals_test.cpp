// The signal handlers around the terminal read that only a signal can wake.
#include "terminal/Signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "tests/support/TempDir.hpp"

namespace {

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InstallSignalHandlers()); }
  void TearDown() override { RemoveSignalHandlers(); }
};

// A read of a pipe that stays empty for `ms` milliseconds (then a byte
// comes, so that a read that is not interrupted ends all the same), and
// how long it took.
ssize_t ReadOfAQuietPipe(int ms, int& error, std::chrono::steady_clock::duration& took) {
  int fds[2];
  if (pipe(fds) != 0) return -2;
  std::thread late([&] {
    // Signals are for the reading thread, as in the single-threaded program.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const char b = 'x';
    ssize_t w = write(fds[1], &b, 1);
    (void)w;
  });
  char c = 0;
  errno = 0;
  const auto start = std::chrono::steady_clock::now();
  const ssize_t r = read(fds[0], &c, 1);
  error = errno;
  took = std::chrono::steady_clock::now() - start;
  late.join();
  close(fds[0]);
  close(fds[1]);
  return r;
}

// The signal comes after the program last looked for signal events but
// before its read began: the read is interrupted all the same, a moment
// later, and the event is there to be taken.
TEST_F(SignalsTest, ASignalJustBeforeTheReadStillInterruptsIt) {
  SetBlockingWait(true);
  raise(SIGWINCH);
  int error = 0;
  std::chrono::steady_clock::duration took{};
  const ssize_t r = ReadOfAQuietPipe(1000, error, took);
  SetBlockingWait(false);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_LT(took, std::chrono::milliseconds(500));
  EXPECT_TRUE(TakeSignalEvents().resized);
}

// Without the blocking wait no timer is set, and once the wait is over the
// timer set during it never fires (its signal would otherwise end the
// program, as one from outside does).
TEST_F(SignalsTest, NoTimerOutsideTheWaitOrAfterIt) {
  raise(SIGWINCH);
  SetBlockingWait(true);
  raise(SIGWINCH);
  SetBlockingWait(false);
  int error = 0;
  std::chrono::steady_clock::duration took{};
  EXPECT_EQ(ReadOfAQuietPipe(50, error, took), 1) << "not interrupted";
  EXPECT_TRUE(TakeSignalEvents().resized);
}

// Once a break signal has come as a key, the run is stopping: a later one is
// a key too, even after the host has switched them back to ending the
// program (an editor ended before the first one was read).
TEST(SignalsDeathTest, BreakSignalsStayKeysOnceOneHasCome) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        SetBreakSignalsAsKey(true);
        raise(SIGTERM);
        SetBreakSignalsAsKey(false);
        raise(SIGHUP);
        std::_Exit(TakeSignalEvents().breakKey ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
  // Without one that came as a key, a break signal ends the program.
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        SetBreakSignalsAsKey(false);
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// A program that SIGQUIT ends leaves no core file behind.
void NoCoreDump() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// A signal that ends the program (a break signal with the check on, or any
// other that nobody handles) removes the file a save set for removal
// before the signal's own action; once cleared, the file is left alone.
TEST(SignalsDeathTest, ASignalThatEndsTheProgramRemovesTheFileSetForRemoval) {
  TempDir dir;
  for (int sig : {SIGTERM, SIGQUIT}) {
    dir.Write("save.tmp", "half");
    EXPECT_EXIT(
        {
          NoCoreDump();
          InstallSignalHandlers();
          SetRemoveOnSignal((dir / "save.tmp").c_str());
          raise(sig);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(sig), "");
    EXPECT_FALSE(dir.Exists("save.tmp")) << sig;
  }
  dir.Write("kept.txt", "whole");
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        SetRemoveOnSignal((dir / "kept.txt").c_str());
        ClearRemoveOnSignal();
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(dir.Read("kept.txt"), "whole");
}

TEST(SignalsDeathTest, AnAlarmFromOutsideEndsTheProgram) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        raise(SIGALRM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGALRM), "");
}

}  // namespace
