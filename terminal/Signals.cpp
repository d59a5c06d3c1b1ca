// The handlers and their shared state. Everything a handler touches is a
// volatile sig_atomic_t flag or memory filled before the handlers can read
// it (the restore strings are filled while `restoreSet` is 0).
#include "terminal/Signals.hpp"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

// Every signal other than the break signals whose default action ends the
// process: the faults, and those that only a sender outside would send.
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,   SIGQUIT, SIGTRAP, SIGSYS,
                                SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE};
constexpr int signalCount = sizeof HandledSignals / sizeof HandledSignals[0];

struct sigaction previous[signalCount];
bool installed = false;

volatile sig_atomic_t breakAsKey = 0;
// A break signal has come as a key: the run is stopping, and every later
// one is a key too, whatever SetBreakSignalsAsKey says.
volatile sig_atomic_t stopCame = 0;
volatile sig_atomic_t pendingBreak = 0;
volatile sig_atomic_t pendingResize = 0;
volatile sig_atomic_t pendingResume = 0;
// The program sleeps in a read of the terminal (or is about to), which only
// a signal can wake; and the timer that makes sure one does.
volatile sig_atomic_t blockingWait = 0;
volatile sig_atomic_t timerArmed = 0;

// The terminal, for the handlers, in the order the host sets it up: the
// user's modes (restoreSet), the bytes of the screen (screenSet), the
// program's modes (programSet). Each part is filled while its flag is 0.
volatile sig_atomic_t restoreSet = 0;
volatile sig_atomic_t screenSet = 0;
volatile sig_atomic_t programSet = 0;
volatile sig_atomic_t terminalGiven = 0;  // given back and not taken again
int ttyFd = -1;
termios userModes{};
termios programModes{};
constexpr std::size_t stringRoom = 256;
char leaveBytes[stringRoom];
std::size_t leaveLen = 0;
char enterBytes[stringRoom];
std::size_t enterLen = 0;

// After a handler has left an event: a signal that came just before the
// host's read began would leave it asleep until the next key, so a timer
// signal a moment later interrupts it then.
void ArmReadTimer() noexcept {
  if (blockingWait != 0) {
    itimerval t{};
    t.it_value.tv_usec = 2000;
    timerArmed = 1;
    setitimer(ITIMER_REAL, &t, nullptr);
  }
}

void WriteAll(const char* p, std::size_t n) noexcept {
  while (n > 0) {
    const ssize_t w = write(ttyFd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void TakeTerminalAgain() noexcept {
  if (restoreSet == 0 || terminalGiven == 0) return;
  if (programSet != 0) tcsetattr(ttyFd, TCSADRAIN, &programModes);
  if (screenSet != 0) WriteAll(enterBytes, enterLen);
  terminalGiven = 0;
}

// Ends the process by signal `sig` with its default action, after removing
// the file the program asked to be removed then.
void DieBy(int sig) noexcept {
  RemoveFileOfSignal();
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // A fault signal comes back when the faulting instruction runs again;
  // for the others, the default action has ended the process by now.
}

void OnBreak(int sig) {
  const int saved = errno;
  if (breakAsKey != 0 || stopCame != 0) {
    stopCame = 1;
    pendingBreak = 1;
    ArmReadTimer();
    errno = saved;
    return;
  }
  RestoreTerminalNow();
  DieBy(sig);
  errno = saved;
}

void OnCrash(int sig) {
  RestoreTerminalNow();
  DieBy(sig);
}

// The timer's signal only interrupts the read; one from outside ends the
// program like the other signals nobody handles.
void OnAlarm(int sig) {
  if (timerArmed != 0) return;
  OnCrash(sig);
}

void CancelTimer() noexcept {
  if (timerArmed == 0) return;
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  timerArmed = 0;
}

void Install(int sig, void (*handler)(int), struct sigaction* old) noexcept {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // A continue signal that comes while the stop handler gives the terminal
  // back (before the program has stopped) waits until the handler is over:
  // run in between, it would take the terminal again for a program about to
  // stop, and leave the user's shell in the program's modes.
  if (sig == SIGTSTP) sigaddset(&sa.sa_mask, SIGCONT);
  // No SA_RESTART: a signal must interrupt the host's read of the terminal,
  // which is how the wait for a key learns of it.
  sa.sa_flags = 0;
  sigaction(sig, &sa, old);
}

// Whether our process group looks orphaned: no parent in another group of
// our session (judged by our own parent only). The kernel ignores a stop
// signal's default action in such a group.
bool GroupLooksOrphaned() noexcept {
  const pid_t parent = getppid();
  return !(getpgid(parent) != getpgrp() && getsid(parent) == getsid(0));
}

void OnStop(int) {
  const int saved = errno;
  RestoreTerminalNow();
  // Stops here until continued. A stop asked for from outside must stop the
  // program even where no job-control shell is its parent (the kernel
  // would drop SIGTSTP there), so SIGSTOP stands in for it then.
  if (GroupLooksOrphaned()) {
    raise(SIGSTOP);
  } else {
    DieBy(SIGTSTP);
  }
  // Continued: this handler again, the program's terminal modes, a repaint.
  Install(SIGTSTP, OnStop, nullptr);
  TakeTerminalAgain();
  pendingResume = 1;
  ArmReadTimer();
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  TakeTerminalAgain();  // stopped by something other than SIGTSTP after all
  pendingResume = 1;
  ArmReadTimer();
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  pendingResize = 1;
  ArmReadTimer();
  errno = saved;
}

std::size_t CopyCut(char* to, const char* from) noexcept {
  std::size_t n = from != nullptr ? std::strlen(from) : 0;
  if (n > stringRoom) n = stringRoom;
  if (n > 0) std::memcpy(to, from, n);
  return n;
}

}  // namespace

bool InstallSignalHandlers() noexcept {
  if (installed) return true;
  pendingBreak = 0;
  pendingResize = 0;
  pendingResume = 0;
  breakAsKey = 0;
  stopCame = 0;
  for (int i = 0; i < signalCount; ++i) {
    const int sig = HandledSignals[i];
    void (*handler)(int) = OnResize;
    for (int s : BreakSignalSet)
      if (s == sig) handler = OnBreak;
    for (int s : fatalSignals)
      if (s == sig) handler = OnCrash;
    if (sig == SIGALRM) handler = OnAlarm;
    if (sig == SIGTSTP) handler = OnStop;
    if (sig == SIGCONT) handler = OnContinue;
    if (sig == SIGXFSZ) {
      // A file that grows past the size limit (ulimit -f) would end the
      // program in the middle of a save; ignored, the write fails with
      // EFBIG instead, and the save reports it as it reports a full disk.
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(sig, &ignore, &previous[i]);
      continue;
    }
    Install(sig, handler, &previous[i]);
    // A signal the program was started with ignored stays ignored (nohup
    // ignores hangups; a shell without job control ignores interrupts and
    // stops for its background jobs). The faults are always caught.
    bool fault = false;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      if (s == sig) fault = true;
    if (!fault && previous[i].sa_handler == SIG_IGN) sigaction(sig, &previous[i], nullptr);
  }
  installed = true;
  return true;
}

void RemoveSignalHandlers() noexcept {
  if (!installed) return;
  blockingWait = 0;
  CancelTimer();
  for (int i = 0; i < signalCount; ++i) sigaction(HandledSignals[i], &previous[i], nullptr);
  installed = false;
  breakAsKey = 0;
}

bool SignalEventsPending() noexcept { return pendingBreak != 0 || pendingResize != 0 || pendingResume != 0; }

SignalEvents TakeSignalEvents() noexcept {
  SignalEvents e;
  if (pendingBreak != 0) {
    pendingBreak = 0;
    e.breakKey = true;
  }
  if (pendingResize != 0) {
    pendingResize = 0;
    e.resized = true;
  }
  if (pendingResume != 0) {
    pendingResume = 0;
    e.resumed = true;
  }
  return e;
}

void SetBreakSignalsAsKey(bool on) noexcept { breakAsKey = on ? 1 : 0; }

void SetBlockingWait(bool on) noexcept {
  blockingWait = on ? 1 : 0;
  if (!on) CancelTimer();
}

void SetTerminalRestore(int fd, const termios& user) noexcept {
  restoreSet = 0;
  screenSet = 0;
  programSet = 0;
  ttyFd = fd;
  userModes = user;
  terminalGiven = 0;
  restoreSet = 1;
}

void SetScreenRestore(const char* leave, const char* enter) noexcept {
  screenSet = 0;
  leaveLen = CopyCut(leaveBytes, leave);
  enterLen = CopyCut(enterBytes, enter);
  screenSet = 1;
}

void SetProgramModes(const termios& program) noexcept {
  programSet = 0;
  programModes = program;
  programSet = 1;
}

void ClearTerminalRestore() noexcept {
  restoreSet = 0;
  screenSet = 0;
  programSet = 0;
}

void RestoreTerminalNow() noexcept {
  if (restoreSet == 0 || terminalGiven != 0) return;
  const int saved = errno;
  if (screenSet != 0) WriteAll(leaveBytes, leaveLen);
  tcsetattr(ttyFd, TCSADRAIN, &userModes);
  terminalGiven = 1;
  errno = saved;
}
