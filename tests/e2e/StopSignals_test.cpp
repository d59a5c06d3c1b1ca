// Signals against the real program in a pseudo-terminal (harness in
// SignalRuns.hpp): a hangup, terminate or interrupt signal at each stage of
// the flow ends the run at once and keeps what was typed; signals at 0.1 ms
// steps while the terminal is taken and given back always leave it as it
// was. The full battery, with SIGHUP and SIGINT in the sweeps too, is
// bench/signalbattery.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <tuple>

#include "SignalRuns.hpp"

namespace {

std::string Named(std::string text) {
  for (char& c : text)
    if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z') && (c < '0' || c > '9')) c = '_';
  return text;
}

class StopStage : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(StopStage, EndsTheRunAtOnceKeepingWhatWasTyped) {
  const auto& [stage, sig] = GetParam();
  TempDir dir;
  const StopOutcome out = RunStopStage(stage, sig, dir.Path());
  EXPECT_EQ(out.problem, "") << stage << ", " << strsignal(sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopStage,
                         ::testing::Combine(::testing::ValuesIn(StopStages()),
                                            ::testing::Values(SIGTERM, SIGHUP, SIGINT)),
                         [](const auto& info) {
                           return Named(std::get<0>(info.param)) + "_" + Named(sigabbrev_np(std::get<1>(info.param)));
                         });

// Closing the terminal (the input ends, and the kernel's hangup follows)
// keeps the typed text as well.
TEST(StopSignals, ClosingTheTerminalKeepsWhatWasTyped) {
  for (const char* stage : {"field", "field after ^P", "memo", "memo message"}) {
    TempDir dir;
    EXPECT_EQ(RunStopStage(stage, 0, dir.Path()).problem, "") << stage;
  }
}

// A sweep of the start-up and shut-down windows, at 0.1 ms steps: 6 ms
// after the start, 5 ms after the F2 that ends the run; 100 runs each.
class Race : public ::testing::TestWithParam<std::tuple<RaceWindow, int>> {};

TEST_P(Race, LeavesTheTerminalAsItWasFound) {
  const auto& [window, sig] = GetParam();
  const int steps = window == RaceWindow::StartUp ? 60 : 50;
  int changed = 0, stops = 0;
  for (int i = 0; i < 100; ++i) {
    TempDir dir;
    bool stopped = false;
    const int delayUs = (i % steps) * 100;
    const std::string problem = RunRace(window, sig, delayUs, dir.Path(), &stopped);
    stops += stopped ? 1 : 0;
    if (!problem.empty()) {
      ++changed;
      ADD_FAILURE() << strsignal(sig) << " " << delayUs << " us into the window: " << problem;
    }
  }
  EXPECT_EQ(changed, 0);
  // The sweep met the program where a stop is taken, not only before or
  // after its handlers.
  if (sig == SIGTSTP) {
    EXPECT_GT(stops, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, Race,
                         ::testing::Combine(::testing::Values(RaceWindow::StartUp, RaceWindow::ShutDown),
                                            ::testing::Values(SIGTERM, SIGTSTP)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == RaceWindow::StartUp ? "StartUp" : "ShutDown") +
                                  "_" + sigabbrev_np(std::get<1>(info.param));
                         });

}  // namespace
