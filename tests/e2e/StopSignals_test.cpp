// Signals against the real program in a pseudo-terminal (harness in
// SignalRuns.hpp): a hangup, terminate or interrupt signal at each stage of
// the flow ends the run at once and keeps what was typed; signals across
// the moments the terminal is taken and given back always leave it as it
// was. The full battery, with every 0.1 ms step of the sweeps and SIGHUP
// and SIGINT in them too, is bench/signalbattery.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SignalRuns.hpp"

namespace {

std::string Named(std::string text) {
  for (char& c : text)
    if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z') && (c < '0' || c > '9')) c = '_';
  return text;
}

struct StageCase {
  std::string stage;
  int sig;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.stage << ", SIG" << sigabbrev_np(c.sig); }

std::vector<StageCase> StageCases() {
  std::vector<StageCase> cases;
  for (const std::string& stage : StopStages())
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) cases.push_back({stage, sig});
  return cases;
}

class StopStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(StopStage, EndsTheRunAtOnceKeepingWhatWasTyped) {
  const StageCase& c = GetParam();
  TempDir dir;
  const StopOutcome out = RunStopStage(c.stage, c.sig, dir.Path());
  EXPECT_EQ(out.problem, "") << c.stage << ", " << strsignal(c.sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopStage, ::testing::ValuesIn(StageCases()), [](const auto& info) {
  return Named(info.param.stage) + "_" + Named(sigabbrev_np(info.param.sig));
});

// Closing the terminal (the input ends, and the kernel's hangup follows)
// keeps the typed text as well.
TEST(StopSignals, ClosingTheTerminalKeepsWhatWasTyped) {
  for (const char* stage : {"field", "field after ^P", "memo", "memo message"}) {
    TempDir dir;
    EXPECT_EQ(RunStopStage(stage, 0, dir.Path()).problem, "") << stage;
  }
}

// A short sweep of the start-up and shut-down windows (6 ms after the
// start, 5 ms after the F2 that ends the run): 20 runs each, spread across
// the window. The signal battery (bench/run.sh signals) sweeps them at
// every 0.1 ms step, with SIGHUP and SIGINT too.
constexpr int kRaceRuns = 20;

struct RaceCase {
  RaceWindow window;
  int sig;
};

void PrintTo(const RaceCase& c, std::ostream* os) {
  PrintTo(c.window, os);
  *os << ", SIG" << sigabbrev_np(c.sig);
}

class Race : public ::testing::TestWithParam<RaceCase> {};

TEST_P(Race, LeavesTheTerminalAsItWasFound) {
  const RaceCase& c = GetParam();
  int stops = 0;
  for (int i = 0; i < kRaceRuns; ++i) {
    TempDir dir;
    bool stopped = false;
    const int delayUs = RaceDelayUs(c.window, i, kRaceRuns);
    const std::string problem = RunRace(c.window, c.sig, delayUs, dir.Path(), &stopped);
    stops += stopped ? 1 : 0;
    EXPECT_EQ(problem, "") << strsignal(c.sig) << " " << delayUs << " us into the window";
  }
  // How many runs met the program where a stop is taken, not only before
  // or after its handlers: it depends on the machine's speed, so it is
  // shown, not checked.
  if (c.sig == SIGTSTP) std::printf("%d of %d runs seen stopped\n", stops, kRaceRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Race,
    ::testing::Values(RaceCase{RaceWindow::StartUp, SIGTERM}, RaceCase{RaceWindow::StartUp, SIGTSTP},
                      RaceCase{RaceWindow::ShutDown, SIGTERM}, RaceCase{RaceWindow::ShutDown, SIGTSTP}),
    [](const auto& info) { return ::testing::PrintToString(info.param.window) + "_" + sigabbrev_np(info.param.sig); });

}  // namespace
