// Signals of the terminal host: the ways out that must give the terminal
// back, the break signals that can become the Ctrl-Break key, job control,
// and size changes.
//
// Model: handlers only set flags, which the host takes after its read of
// the terminal, which the signal interrupts (handlers never restart system
// calls); or, where the program ends or stops at once, they restore the
// terminal themselves with nothing but async-signal-safe calls (tcsetattr
// and write of byte strings prepared beforehand from the terminal
// description); one that ends the program then removes the file a save
// set for removal (screen/SignalsHeld.hpp, where the signals are listed and
// held back).
//  - SIGHUP, SIGTERM, SIGINT: a pending break key while SetBreakSignalsAsKey
//    is on (the host decides when; see TerminalHost::UpdateBreakSignals),
//    and for good once one has come so; otherwise restore and end with the
//    signal's own default action.
//  - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore, then the default
//    action (the core dump or the abnormal end the signal stands for).
//  - SIGTSTP: restore, stop; when continued, take the terminal again and
//    ask for a full repaint. SIGCONT after any stop asks for a repaint too.
//  - SIGWINCH: a size change.
//  - SIGALRM: the timer of SetBlockingWait; one from outside ends the
//    program like the other signals nobody handles.
//  - SIGXFSZ: ignored, so that a write past the file size limit fails
//    (EFBIG) and is reported instead of ending the program.
#pragma once

#include <signal.h>
#include <termios.h>

#include "screen/SignalsHeld.hpp"

struct SignalEvents {
  bool breakKey = false;  // a break signal to deliver as Ctrl-Break
  bool resized = false;   // the terminal's size may have changed
  bool resumed = false;   // the program was stopped and continued
};

// Installs the handlers. Runs before the terminal library starts, which
// then leaves these signals alone.
bool InstallSignalHandlers() noexcept;
// Puts back the handlers found by InstallSignalHandlers.
void RemoveSignalHandlers() noexcept;
// Whether an event is pending: a look at the handlers' flags, no system
// call.
bool SignalEventsPending() noexcept;
// Takes the pending events.
SignalEvents TakeSignalEvents() noexcept;
// On: break signals become pending break keys. Off: they end the program,
// unless one has already come as a key (the run is stopping then).
void SetBreakSignalsAsKey(bool on) noexcept;

// On while the program sleeps in a read of the terminal that only a signal
// interrupts: a signal that comes then (or just before the read began) is
// followed by a timer signal about 2 ms later, which interrupts the read if
// it is still asleep. Off again when the read is over (the timer cancelled).
void SetBlockingWait(bool on) noexcept;

// What the handlers use to give the terminal back and take it again, set
// in the order the terminal is taken, each before the change it undoes:
// SetTerminalRestore before any mode is changed (from then on a handler
// puts the user's modes back), SetScreenRestore before the program's screen
// is entered (from then on it also sends `leave`, and `enter` after a
// stop), SetProgramModes once the program's modes are set (taken again
// after a stop). The strings are copied (and cut to the room the handlers
// keep for them).
void SetTerminalRestore(int fd, const termios& user) noexcept;
void SetScreenRestore(const char* leave, const char* enter) noexcept;
void SetProgramModes(const termios& program) noexcept;
// Forgets the terminal, once it has been given back: after it the handlers
// restore nothing.
void ClearTerminalRestore() noexcept;
// Gives the terminal back now; async-signal-safe, harmless when nothing is
// set or it has already been given back.
void RestoreTerminalNow() noexcept;
