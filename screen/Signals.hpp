// Signals of the terminal host: the ways out that must give the terminal
// back, the break signals that can become the Ctrl-Break key, job control,
// and size changes.
//
// Model: handlers only set flags and write one byte to a wake-up pipe, which
// the host's wait for a key also watches; or, where the program ends or
// stops at once, they restore the terminal themselves with nothing but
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
#pragma once

#include <termios.h>

struct SignalEvents {
  bool breakKey = false;  // a break signal to deliver as Ctrl-Break
  bool resized = false;   // the terminal's size may have changed
  bool resumed = false;   // the program was stopped and continued
};

// Creates the wake-up pipe and installs the handlers. Runs before the
// terminal library starts, which then leaves these signals alone. False if
// the pipe cannot be made.
bool InstallSignalHandlers() noexcept;
// Puts back the handlers found by InstallSignalHandlers and closes the pipe.
void RemoveSignalHandlers() noexcept;
// The descriptor that becomes readable when an event is pending (-1 before
// InstallSignalHandlers).
int SignalWakeFd() noexcept;
// Whether an event is pending: a look at the handlers' flags, no system
// call.
bool SignalEventsPending() noexcept;
// Takes the pending events and empties the pipe.
SignalEvents TakeSignalEvents() noexcept;
// On: break signals become pending break keys. Off: they end the program.
void SetBreakSignalsAsKey(bool on) noexcept;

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
