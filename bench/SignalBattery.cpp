// The battery of signals and bad files against the real program, run by
// hand for the figures (the end-to-end tests run a smaller sweep of it):
//   - stop signals: SIGTERM, SIGHUP and SIGINT at every stage of the flow,
//     and the terminal closed in the editors (tests/SignalRuns.hpp); the
//     largest time from the signal to the end of the program;
//   - races: SIGTERM, SIGHUP, SIGINT and SIGTSTP (then SIGCONT) at 0.1 ms
//     steps across the first 6 ms after the start and the first 5 ms after
//     the F2 that ends the run, --runs runs each (default 100: 800 runs);
//   - files: the saved files' cases (tests/FileRuns.hpp).
// Every failure is printed with its case; the counts come last.
//
// Usage: signalbattery [--runs N] [--filedesc PATH] [--only stops|races|files]
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FileRuns.hpp"
#include "PtySession.hpp"
#include "SignalRuns.hpp"
#include "tests/support/TempDir.hpp"

namespace {

struct Tally {
  int tried = 0, held = 0, failed = 0;
  void Add(const std::string& what, const std::string& problem) {
    ++tried;
    if (problem.empty()) {
      ++held;
    } else {
      ++failed;
      std::printf("FAILED %s: %s\n", what.c_str(), problem.c_str());
      std::fflush(stdout);
    }
  }
};

void Report(const char* part, const Tally& t) {
  std::printf("%-34s tried %4d  held %4d  failed %4d\n", part, t.tried, t.held, t.failed);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 100;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--filedesc" && i + 1 < argc) {
      UseFiledescBinary(argv[++i]);
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: signalbattery [--runs N] [--filedesc PATH] [--only stops|races|files]\n");
      return 2;
    }
  }
  std::printf("filedesc: %s\n", FiledescBinary());
  Tally stops, races, files;
  double slowest = 0;
  std::string slowestCase;

  if (only.empty() || only == "stops") {
    for (const std::string& stage : StopStages()) {
      for (int sig : {SIGTERM, SIGHUP, SIGINT, 0}) {
        if (sig == 0 && stage.rfind("memo", 0) != 0 && stage.rfind("field", 0) != 0) continue;
        TempDir dir;
        const StopOutcome out = RunStopStage(stage, sig, dir.Path());
        const std::string what = stage + ", " + (sig != 0 ? sigabbrev_np(sig) : "terminal closed");
        stops.Add(what, out.problem);
        if (out.msToExit > slowest) {
          slowest = out.msToExit;
          slowestCase = what;
        }
      }
    }
  }
  int stoppedRuns = 0;
  if (only.empty() || only == "races") {
    for (RaceWindow window : {RaceWindow::StartUp, RaceWindow::ShutDown}) {
      for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGTSTP}) {
        Tally one;
        for (int i = 0; i < runs; ++i) {
          TempDir dir;
          const int delay = RaceDelayUs(window, i, runs);
          bool stopped = false;
          const std::string what = std::string(window == RaceWindow::StartUp ? "start-up " : "shut-down ") +
                                   sigabbrev_np(sig) + " at " + std::to_string(delay) + " us";
          const std::string problem = RunRace(window, sig, delay, dir.Path(), &stopped);
          races.Add(what, problem);
          ++one.tried;
          (problem.empty() ? one.held : one.failed) += 1;
          stoppedRuns += stopped ? 1 : 0;
        }
        const std::string part =
            std::string("  races, ") + (window == RaceWindow::StartUp ? "start-up " : "shut-down ") + sigabbrev_np(sig);
        Report(part.c_str(), one);
      }
    }
  }
  if (only.empty() || only == "files") {
    for (const std::string& name : FileCases()) {
      TempDir dir;
      files.Add(name, RunFileCase(name, dir.Path()));
    }
  }

  std::printf("\n");
  Report("stop signals at each stage", stops);
  if (stops.tried > 0) std::printf("  slowest end after the signal: %.1f ms (%s)\n", slowest, slowestCase.c_str());
  Report("start-up and shut-down races", races);
  if (races.tried > 0) std::printf("  runs seen stopped by SIGTSTP: %d\n", stoppedRuns);
  Report("saved files", files);
  Tally all{stops.tried + races.tried + files.tried, stops.held + races.held + files.held,
            stops.failed + races.failed + files.failed};
  Report("total", all);
  return all.failed == 0 ? 0 : 1;
}
