// Signals of the terminal host: the ways out that must give the terminal
// back, the break signals that can become the Ctrl-Break key, job control,
// and size changes.
//
// Model: handlers only set flags, which the host takes after its read of
// the terminal, which the signal interrupts (handlers never restart system
// calls); or, where the program ends or stops at once, they restore the terminal themselves with nothing but
// async-signal-safe calls (tcsetattr and write of byte strings prepared
// beforehand from the terminal description).
//  - SIGHUP, SIGTERM, SIGINT: a pending break key while SetBreakSignalsAsKey
//    is on (the host decides when; see TerminalHost::UpdateBreakSignals);
//    otherwise restore and end with the signal's own default action.
//  - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore, then the default
//    action (the core dump or the abnormal end the signal stands for).
//  - SIGTSTP: restore, stop; when continued, take the terminal again and
//    ask for a full repaint. SIGCONT after any stop asks for a repaint too.
//  - SIGWINCH: a size change.
//  - SIGALRM: the timer of SetBlockingWait; one from outside ends the
//    program like the other signals nobody handles.
#pragma once

#include <termios.h>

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
// On: break signals become pending break keys. Off: they end the program.
void SetBreakSignalsAsKey(bool on) noexcept;

// On while the program sleeps in a read of the terminal that only a signal
// interrupts: a signal that comes then (or just before the read began) is
// followed by a timer signal about 2 ms later, which interrupts the read if
// it is still asleep. Off again when the read is over (the timer cancelled).
void SetBlockingWait(bool on) noexcept;

// What the handlers use to give the terminal back and take it again: the
// descriptor, the user's terminal modes and the program's, the bytes that
// leave the program's screen and those that enter it again. The strings are
// copied (and cut to the room the handlers keep for them).
void SetTerminalRestore(int fd, const termios& user, const termios& program, const char* leave,
                        const char* enter) noexcept;
// Forgets the terminal: after it the handlers restore nothing.
void ClearTerminalRestore() noexcept;
// Gives the terminal back now; async-signal-safe, harmless when nothing is
// set or it has already been given back.
void RestoreTerminalNow() noexcept;
