// Runs of build/filedesc that a signal ends, for the end-to-end tests and
// the battery in bench/: a stop signal at each stage of the flow, and
// signals at fine steps across the moments the terminal is taken and given
// back. Each run gets its own pty (PtySession) and a fresh folder; each
// function returns "" when everything held, else what did not.
//
// Times are measured from the moment the program was started (the fork) or
// the moment the F2 that ends it was written, in microseconds.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "PtySession.hpp"

// "" when the terminal is as the user had it: its modes, the main screen,
// a visible cursor, the cursor-key and keypad modes back to normal.
std::string TerminalProblem(const PtySession& s);

// The stages of a run at which a stop signal is tried (names for reports):
// before screen 1, the notice of a terminal too small, in the field
// (typing, after ^P, with an unwritable
// Short_D.txt), between the screens (the "Unable to write Short_D.txt"
// message), in the memo (typing, nothing typed, a message, after ^P, after
// ^K, the message of a failed save).
std::vector<std::string> StopStages();

struct StopOutcome {
  std::string problem;  // "" when the stage held
  double msToExit = 0;  // from the signal to the end of the program
};
// Drives filedesc in `dir` to `stage`, sends `sig` (SIGTERM, SIGHUP or
// SIGINT; 0 closes the terminal instead), and checks how the run ended:
// within a second, exit 0 (or, before screen 1, by the signal itself; 1
// at the notice of a terminal too small, which touches nothing, and where a
// text could not be saved), the files byte for byte with no NUL in them,
// and the terminal given back.
StopOutcome RunStopStage(const std::string& stage, int sig, const std::string& dir);

// The two windows of the race runs.
enum class RaceWindow {
  StartUp,   // the first milliseconds after the program starts
  ShutDown,  // the first milliseconds after the F2 that ends it
};
// The delay of run `i` of `runs` into `window`, in microseconds: the
// window (6 ms at start-up, 5 ms at shut-down) at 0.1 ms steps, each step
// in turn, or, for fewer runs than steps, runs spread evenly across it.
int RaceDelayUs(RaceWindow window, int i, int runs);
// Prints "StartUp" or "ShutDown" (for the tests' messages).
void PrintTo(RaceWindow window, std::ostream* os);
// One run: starts filedesc in `dir` (for ShutDown: types a short and a long
// description and F2), sends `sig` `delayUs` into the window, and checks
// the terminal each time it must be the user's: after the end, and while
// the program is stopped (for SIGTSTP, which is followed by SIGCONT and a
// normal end of the run). For ShutDown, also that both files are whole.
// `stopped`, when given, is set when the program was seen stopped.
std::string RunRace(RaceWindow window, int sig, int delayUs, const std::string& dir, bool* stopped = nullptr);
