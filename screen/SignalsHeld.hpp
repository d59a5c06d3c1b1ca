// What the services ask of the signal handlers, which the terminal host
// installs (terminal/Signals.hpp): that signals be held back for a while,
// and that a file not outlive the program should a signal end it. Nothing
// here installs a handler or touches the terminal, so that the file
// service can use it without the terminal host.
//
// The signals the handlers take are listed here too, since a hold names
// them: the break signals (hangup, terminate, interrupt), the faults (raised
// by the instruction that runs, never held back: a fault while held would
// end the program without its handler), and every other one.
#pragma once

#include <signal.h>

// Every signal the terminal host's handlers take.
inline constexpr int HandledSignals[] = {SIGHUP,    SIGTERM, SIGINT,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
                                         SIGQUIT,   SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM,
                                         SIGVTALRM, SIGPROF, SIGPIPE, SIGTSTP, SIGCONT, SIGWINCH};
// Those of them that can become the Ctrl-Break key.
inline constexpr int BreakSignalSet[] = {SIGHUP, SIGTERM, SIGINT};
// The faults.
inline constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Holds back signals for the life of the object (they are delivered when it
// ends, the signal mask given back as it was found):
//  - BreakSignals: hangup, terminate, interrupt, so that a file being
//    replaced is whole or as it was when one of them ends the program;
//  - AsynchronousSignals: every signal the handlers take except the faults,
//    so that no handler runs while the terminal is being taken or given
//    back, and each one finds the terminal in a known state.
class SignalsHeld {
 public:
  enum Which : unsigned char { BreakSignals, AsynchronousSignals };
  explicit SignalsHeld(Which which) noexcept;
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A file that must not outlive the program (the temporary file of a save):
// should a signal end the program while it is set, the handler removes it
// first. The path is copied; one file at a time.
void SetRemoveOnSignal(const char* path) noexcept;
void ClearRemoveOnSignal() noexcept;
// Removes the file set by SetRemoveOnSignal, if one is set: what a handler
// that ends the program calls first. Async-signal-safe.
void RemoveFileOfSignal() noexcept;
