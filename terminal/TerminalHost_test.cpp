// The terminal host on a real pseudo-terminal. A child process runs a
// TerminalHost on the terminal side and reports every key word it reads, as
// four hex digits and a newline, on a pipe; the test plays the user's
// terminal on the other side: it sends bytes as a terminal would, reads what
// the host sent, and sends signals. No terminal emulator is involved: the
// tests check the key words, the bytes sent and the terminal's modes.
#include "terminal/TerminalHost.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

// The key that ends the child's loop: ^] (0x1D).
constexpr const char* endKey = "\x1d";

// The child's loop ends after this many Ctrl-Break keys in a row: more than
// the host hands out at full speed before it slows a reader that goes on.
constexpr int breaksToEnd = 80;

// After the first Ctrl-Break key, the child turns the break check on, as
// the program does when an editor has ended.
bool checkOnAfterBreak = false;

// When set, the first Ctrl-Break key makes the child do what the program
// does when its editor ends: switch the break check on and write its file,
// slowly enough (about half a second) for signals to arrive meanwhile, by
// way of a temporary file renamed at the end. The child then ends with 0.
const char* saveOnBreak = nullptr;
constexpr int saveChunks = 25;
constexpr const char* saveChunk = "0123456789abcdefghijklmnopqrstuvwxyz\n";

void SaveSlowly(const char* path) {
  const std::string temp = std::string(path) + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "w");
  if (f == nullptr) _exit(4);
  for (int i = 0; i < saveChunks; ++i) {
    std::fputs(saveChunk, f);
    std::fflush(f);
    timespec t{0, 20 * 1000 * 1000};
    while (nanosleep(&t, &t) != 0) {
    }
  }
  std::fclose(f);
  std::rename(temp.c_str(), path);
}

// How many characters of a paste the child reads before it reads the next
// key (-1: all of them).
int pasteReadLimit = -1;

// When set, the child first waits for a terminal of 80x24 (AwaitScreenSize),
// as the program does before it touches anything, and reports "FITS" or
// "LEFT"; having left, it gives the terminal back and ends with 1.
bool awaitSizeFirst = false;

// What the child does once its host runs: a banner, then every key read is
// reported and printable ones are echoed on row 10; after a paste key
// (E800) the pasted characters are reported as "=XX". It ends on ^], or
// after breaksToEnd Ctrl-Break keys in a row.
void EchoKeys(int report, bool breakCheck) {
  ClearRect(1, 1, 80, 25, ' ', 0x07);
  WriteAt("READY \xC9\xCD\xBB \x82", 1, 1, 0x1F);
  SetBreakCheck(breakCheck);
  int col = 1, zeros = 0;
  for (;;) {
    CursorTo(col, 10);
    const KeyWord k = GetKey();
    char line[8];
    // A Ctrl-Break that stands for a stop request is reported as such.
    if (k == 0 && StopRequested()) {
      std::snprintf(line, sizeof line, "STOP\n");
    } else {
      std::snprintf(line, sizeof line, "%04X\n", k);
    }
    if (write(report, line, 5) != 5) break;
    if (k == 0x1B1D) break;
    if (k == kb::Paste) {
      std::uint8_t ch = 0;
      for (int n = 0; n != pasteReadLimit && ReadPasteChar(ch); ++n) {
        std::snprintf(line, sizeof line, "=%02X\n", ch);
        if (write(report, line, 4) != 4) break;
      }
    }
    if (k == 0 && checkOnAfterBreak) SetBreakCheck(true);
    if (k == 0 && saveOnBreak != nullptr) {
      SetBreakCheck(true);
      SaveSlowly(saveOnBreak);
      break;
    }
    zeros = k == 0 ? zeros + 1 : 0;
    if (zeros >= breaksToEnd) break;
    if (k >= 0x20 && k <= 0xFF) {
      const char c = static_cast<char>(k);
      WriteAt(std::string_view(&c, 1), 10, col, 0x0B);
      col = col % 79 + 1;
    }
  }
}

class HostRun {
 public:
  ~HostRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_})
      if (fd >= 0) close(fd);
  }

  // Starts the child on a terminal of cols x rows with TERM=xterm-256color
  // in a UTF-8 locale, plus `env`; true once `ready` has been shown.
  bool Start(bool breakCheck = false, const Env& env = {}, int cols = 80, int rows = 25, const char* ready = "READY") {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return false;
    tcgetattr(slave_, &initial_);
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(master_);
      close(fds[0]);
      if (controllingTerminal) {
        if (login_tty(slave_) != 0) _exit(2);
      } else {
        // The terminal as standard input and output only: closing it ends
        // the input, and no hangup signal comes from the kernel.
        setsid();
        for (int fd = 0; fd <= 2; ++fd)
          if (dup2(slave_, fd) != fd) _exit(2);
        close(slave_);
      }
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("ESCDELAY");
      unsetenv("NO_COLOR");
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      std::setlocale(LC_ALL, "C.UTF-8");
      TerminalHost host;
      if (!host.Init()) {
        // Why, and whether the handlers are gone again (SIGTERM's action is
        // the default one).
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        const std::string why =
            std::string(host.Failure()) + (now.sa_handler == SIG_DFL ? "" : " (handlers left)") + "\n";
        if (write(fds[1], why.data(), why.size()) < 0) _exit(4);
        _exit(3);
      }
      StartScreen(&host);
      if (awaitSizeFirst) {
        const bool fits = AwaitScreenSize(80, 24);
        if (write(fds[1], fits ? "FITS\n" : "LEFT\n", 5) != 5) _exit(4);
        if (!fits) {
          host.Done();
          _exit(1);
        }
      }
      EchoKeys(fds[1], breakCheck);
      host.Done();
      _exit(0);
    }
    close(fds[1]);
    report_ = fds[0];
    return PumpUntil([&] { return output.find(ready) != std::string::npos; }, 5000);
  }

  void Send(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void Signal(int sig) { kill(pid_, sig); }
  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
  }
  // Closes the terminal side the user holds: the host's input ends.
  void HangUp() {
    close(master_);
    master_ = -1;
  }

  // Reads output and reports until `until` holds (true) or `ms` pass.
  bool PumpUntil(const std::function<bool()>& until, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!until()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      Pump(static_cast<int>(left));
    }
    return true;
  }
  // Reads until nothing has come for `quietMs`.
  void PumpQuiet(int quietMs = 150) {
    while (Pump(quietMs)) {
    }
  }
  // Sends `bytes`, waits `gapMs`, sends the end-of-case key, and returns the
  // words read before it.
  std::vector<std::string> KeysFor(std::string_view bytes, int gapMs = 0) {
    keys.clear();
    Send(bytes);
    if (gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    Send("\x1c");  // ^\ marks the end of the case
    PumpUntil([&] { return !keys.empty() && keys.back() == "2B1C"; }, 3000);
    std::vector<std::string> got = keys;
    if (!got.empty() && got.back() == "2B1C") got.pop_back();
    keys.clear();
    return got;
  }
  // Waits for the child to end; its wait status, or -1 after `ms`.
  int WaitExit(int ms = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        PumpQuiet(50);  // what it wrote last may still be in the terminal
        return status;
      }
      Pump(20);
    }
    return -1;
  }
  // Whether the terminal's modes are those it had before the child started.
  bool ModesAsBefore() const {
    termios now{};
    if (tcgetattr(slave_, &now) != 0) return false;
    return now.c_iflag == initial_.c_iflag && now.c_oflag == initial_.c_oflag && now.c_lflag == initial_.c_lflag &&
           now.c_cflag == initial_.c_cflag && now.c_cc[VMIN] == initial_.c_cc[VMIN] &&
           now.c_cc[VINTR] == initial_.c_cc[VINTR];
  }
  termios Modes() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }
  pid_t Pid() const { return pid_; }

  // Whether the pty becomes the child's controlling terminal (set before Start).
  bool controllingTerminal = true;
  std::string output;             // every byte the host sent to the terminal
  std::vector<std::string> keys;  // key words reported since the last clear

 private:
  // One round of reading; false when nothing came within `ms`.
  bool Pump(int ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
    if (poll(fds, 2, ms) <= 0) return false;
    char buf[4096];
    bool got = false;
    if (master_ >= 0 && (fds[0].revents & POLLIN) != 0) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        output.append(buf, static_cast<std::size_t>(n));
        got = true;
      }
    }
    if ((fds[1].revents & POLLIN) != 0) {
      const ssize_t n = read(report_, buf, sizeof buf);
      if (n > 0) {
        pending_.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos; pending_.erase(0, nl + 1))
          keys.push_back(pending_.substr(0, nl));
        got = true;
      }
    }
    if ((fds[0].revents & (POLLHUP | POLLERR)) != 0 && (fds[1].revents & POLLIN) == 0 && !got) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return false;
    }
    return got;
  }

  int master_ = -1, slave_ = -1, report_ = -1;
  pid_t pid_ = -1;
  termios initial_{};
  std::string pending_;
};

std::size_t Count(const std::string& hay, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

using Words = std::vector<std::string>;

TEST(TerminalHost, KeysArriveAsThePcGivesThem) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  struct Case {
    std::string bytes;
    Words expected;
    int gapMs;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a", {"0061"}, 0},
      {"\r", {"1C0D"}, 0},
      {"\n", {"240A"}, 0},  // Ctrl-J, not a second Enter
      {"\x7f", {"0E08"}, 0},
      {"\t", {"0F09"}, 0},
      // Flow control, signal, literal-next and discard keys are keys too.
      {"\x13\x11\x03\x1a\x0f\x16\x19", {"1F13", "1011", "2E03", "2C1A", "180F", "2F16", "1519"}, 0},
      {std::string(1, '\0'), {"0300"}, 0},
      {"\x1bOP\x1bOQ\x1b[21~", {"3B00", "3C00", "4400"}, 0},
      {"\x1b[A\x1bOA\x1b[3~\x1b[2~\x1b[5~\x1b[6~", {"4800", "4800", "5300", "5200", "4900", "5100"}, 0},
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {"7300", "7400", "7700", "7500", "8400", "7600"}, 0},
      // Alt+letter as Escape and the letter arriving together.
      {"\x1bx", {"2D00"}, 0},
      {"\x1bQ\x1b" "1", {"1000", "7800"}, 0},
      // Escape alone, once the escape delay has passed.
      {"\x1b", {"011B"}, 300},
      // UTF-8 typed text becomes code page 437; a character without a
      // code page 437 form and an unknown sequence give nothing (a beep).
      {"\xc3\xa9\xc3\x9c", {"0082", "009A"}, 0},
      {"\xe2\x82\xac", {}, 0},
      {"\x1b[1;9Q", {}, 0},
      {"\x1b[38;2;255;255;255;1;2;3;4m", {}, 0},  // longer than the host gathers at once
      // Pasted text is the paste key and its characters.
      {"\x1b[200~hi\x1b[201~", {"E800", "=68", "=69"}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string shown;
    for (unsigned char b : c.bytes)
      shown += b >= 0x20 && b < 0x7F ? std::string(1, char(b)) : "\\x" + std::to_string(b);
    EXPECT_EQ(run.KeysFor(c.bytes, c.gapMs), c.expected) << shown;
  }
  run.PumpQuiet();
  EXPECT_EQ(Count(run.output, "\a"), 3u) << "one bell for each refused key";
  run.Send(endKey);
  EXPECT_EQ(run.WaitExit(), 0);
  EXPECT_TRUE(run.ModesAsBefore());
}

TEST(TerminalHost, EscapeDelayComesFromTheEnvironment) {
  {
    HostRun run;
    ASSERT_TRUE(run.Start(false, {{"ESCDELAY", "1500"}}));
    run.keys.clear();
    run.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.Send("x");
    ASSERT_TRUE(run.PumpUntil([&] { return !run.keys.empty(); }, 3000));
    EXPECT_EQ(run.keys, (Words{"2D00"})) << "a letter 200 ms after Escape is still Alt+letter";
  }
  {
    HostRun run;
    ASSERT_TRUE(run.Start());
    run.keys.clear();
    run.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Send("x");
    ASSERT_TRUE(run.PumpUntil([&] { return run.keys.size() >= 2; }, 3000));
    EXPECT_EQ(run.keys, (Words{"011B", "0078"})) << "the default delay is short";
  }
}

TEST(TerminalHost, AFastBurstLosesNoKey) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  std::string burst;
  Words expected;
  for (int i = 0; i < 2000; ++i) {
    const char c = static_cast<char>('a' + i % 26);
    burst.push_back(c);
    char w[8];
    std::snprintf(w, sizeof w, "%04X", c);
    expected.push_back(w);
  }
  EXPECT_EQ(run.KeysFor(burst), expected);
}

// The host sends its own differences and keeps the terminal's rendition and
// cursor between updates: the second of two typed characters costs its one
// byte, and reading a key that changes nothing sends nothing at all (the
// terminal library draws nothing on a read).
TEST(TerminalHost, OneTypedCharacterSendsOnlyItsByte) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  run.PumpQuiet();
  const auto bytesFor = [&](std::string_view key) {
    const std::size_t first = run.output.size();
    run.keys.clear();
    run.Send(key);
    EXPECT_TRUE(run.PumpUntil([&] { return !run.keys.empty(); }, 3000));
    run.PumpQuiet(100);
    return run.output.substr(first);
  };
  const std::string q = bytesFor("q");
  EXPECT_NE(q.find('q'), std::string::npos);
  EXPECT_LT(q.size(), 16u) << "the screen was sent again";
  EXPECT_EQ(bytesFor("r"), "r");
  EXPECT_EQ(bytesFor("\x1bOP"), "") << "F1 changes nothing on the screen";
  EXPECT_EQ(bytesFor("\x1b[1;5D"), "");
}

// One break signal while an editor waits (the check off) asks the run to
// stop: that read and every later one is Ctrl-Break at once, and keys typed
// afterwards are never read. The child ends after breaksToEnd of them.
TEST(TerminalHost, ABreakSignalWhileWaitingStopsTheRunForGood) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    HostRun run;
    ASSERT_TRUE(run.Start(false));
    EXPECT_EQ(run.KeysFor("a"), (Words{"0061"})) << sig;
    run.Signal(sig);
    ASSERT_TRUE(run.PumpUntil([&] { return !run.keys.empty(); }, 3000)) << sig;
    run.Send("zz\x1d");
    EXPECT_EQ(run.WaitExit(8000), 0) << sig;
    EXPECT_GE(run.keys.size(), std::size_t{breaksToEnd}) << sig;
    for (const std::string& k : run.keys) EXPECT_EQ(k, "STOP") << sig;
    EXPECT_TRUE(run.ModesAsBefore()) << sig;
  }
}

TEST(TerminalHost, BreakSignalWithTheCheckOnEndsTheProgramAndRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    HostRun run;
    ASSERT_TRUE(run.Start(true));
    EXPECT_FALSE(run.ModesAsBefore()) << "raw while running";
    run.Signal(sig);
    const int status = run.WaitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << sig << " status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(run.ModesAsBefore()) << sig;
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos) << "main screen back";
  }
}

// After the stop request the check goes back on (the editor has ended);
// later break signals must not end the program in the middle of its work.
TEST(TerminalHost, OnceABreakHasComeInLaterOnesAreKeysEvenWithTheCheckOn) {
  checkOnAfterBreak = true;
  HostRun run;
  const bool started = run.Start(false);
  checkOnAfterBreak = false;
  ASSERT_TRUE(started);
  run.Signal(SIGHUP);
  ASSERT_TRUE(run.PumpUntil([&] { return !run.keys.empty(); }, 3000));
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    run.Signal(sig);
  }
  const int status = run.WaitExit(8000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const std::string& k : run.keys) EXPECT_EQ(k, "STOP");
}

TEST(TerminalHost, CrashSignalsRestoreTheTerminalAndKeepTheirMeaning) {
  for (int sig : {SIGSEGV, SIGABRT, SIGQUIT, SIGUSR1}) {
    HostRun run;
    ASSERT_TRUE(run.Start(false));
    run.Signal(sig);
    const int status = run.WaitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(run.ModesAsBefore()) << sig;
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos);
  }
}

TEST(TerminalHost, ASignalIgnoredAtStartStaysIgnored) {
  // As under nohup: the hangup changes nothing, the program reads on.
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &old);
  HostRun run;
  const bool started = run.Start(false);
  sigaction(SIGHUP, &old, nullptr);
  ASSERT_TRUE(started);
  run.Signal(SIGHUP);
  EXPECT_EQ(run.KeysFor("n"), (Words{"006E"}));
  run.Send(endKey);
  EXPECT_EQ(run.WaitExit(), 0);
}

TEST(TerminalHost, EndOfInputIsCtrlBreakOnEveryRead) {
  HostRun run;
  ASSERT_TRUE(run.Start(false));
  run.PumpQuiet();
  run.HangUp();  // the hangup signal comes in as Ctrl-Break, then the end of input
  const int status = run.WaitExit(8000);
  ASSERT_NE(status, -1) << "the reads after the end of input must keep returning";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GE(run.keys.size(), std::size_t{breaksToEnd});
  for (const std::string& k : run.keys) EXPECT_EQ(k, "STOP");
}

// The terminal goes away while the program waits for a key: the end of the
// input and the kernel's hangup signal arrive a moment apart, in either
// order. The program quits its editor, switches the break check on and
// saves; whatever comes after must not cut the save short.
TEST(TerminalHost, AHangupLetsTheProgramSaveItsFile) {
  struct Case {
    const char* name;
    bool closeTerminal;  // the pty goes away (the end of the input)
    bool controlling;    // ... and, as the controlling terminal, the kernel sends its hangup
    int signalsAfter;    // hangup signals sent once the Ctrl-Break key has come in
  };
  const Case cases[] = {
      {"controlling terminal closed", true, true, 0},
      {"controlling terminal closed, then more hangups while saving", true, true, 3},
      // The end of the input seen first, the hangup signal only after it.
      {"end of input, then hangups while saving", true, false, 3},
      {"hangup signal, then more while saving", false, true, 3},
  };
  for (const Case& c : cases) {
    char dir[] = "/tmp/hostsaveXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/Long_D.TXT";
    saveOnBreak = path.c_str();
    HostRun run;
    run.controllingTerminal = c.controlling;
    const bool started = run.Start(false);
    saveOnBreak = nullptr;
    ASSERT_TRUE(started) << c.name;
    run.PumpQuiet(50);
    run.keys.clear();
    if (c.closeTerminal) {
      run.HangUp();
    } else {
      run.Signal(SIGHUP);
    }
    ASSERT_TRUE(run.PumpUntil([&] { return !run.keys.empty(); }, 3000)) << c.name;
    EXPECT_EQ(run.keys.front(), "STOP") << c.name;
    for (int i = 0; i < c.signalsAfter; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      run.Signal(SIGHUP);
    }
    const int status = run.WaitExit(8000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": status " << status;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string expected;
    for (int i = 0; i < saveChunks; ++i) expected += saveChunk;
    EXPECT_EQ(text.str(), expected) << c.name << ": the file is complete";
    std::remove(path.c_str());
    std::remove((path + ".tmp").c_str());
    rmdir(dir);
  }
}

TEST(TerminalHost, StopAndContinue) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  run.PumpQuiet();
  run.Signal(SIGTSTP);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(run.Pid(), &status, WUNTRACED | WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  run.PumpQuiet();
  EXPECT_TRUE(run.ModesAsBefore()) << "the user's terminal, usable while stopped";
  const std::size_t before = run.output.size();
  run.Signal(SIGCONT);
  ASSERT_TRUE(run.PumpUntil([&] { return run.output.find("READY", before) != std::string::npos; }, 3000))
      << "the screen is painted again";
  EXPECT_NE(run.output.find("\x1b[?1049h", before), std::string::npos);
  EXPECT_EQ(run.KeysFor("w"), (Words{"0077"})) << "raw keys again";
  run.Send(endKey);
  EXPECT_EQ(run.WaitExit(), 0);
  EXPECT_TRUE(run.ModesAsBefore());
}

TEST(TerminalHost, TooSmallATerminalShowsANoticeAndDropsKeys) {
  HostRun run;
  ASSERT_TRUE(run.Start(false, {}, 60, 20, "at least 80x24"));
  EXPECT_EQ(run.output.find("READY"), std::string::npos);
  run.Send("zz");
  run.PumpQuiet();
  const std::size_t before = run.output.size();
  run.Resize(80, 25);
  ASSERT_TRUE(run.PumpUntil([&] { return run.output.find("READY", before) != std::string::npos; }, 3000));
  EXPECT_EQ(run.KeysFor("y"), (Words{"0079"})) << "keys typed while too small are dropped";
}

// The wait for room before anything is touched: on a terminal too small,
// the notice says what it has and needs and how to leave; Escape, a break
// signal or the end of the input leaves (no key is delivered, the terminal
// is given back, the signal ends nothing by itself); other keys are
// dropped; a resize to a size that fits goes on, and the keys typed after
// it are read. A terminal that fits goes on at once, with nothing shown.
TEST(TerminalHost, TheFirstWaitForRoom) {
  struct Case {
    const char* what;
    std::function<void(HostRun&)> leave;  // null: resized instead
    bool controllingTerminal = true;
  };
  const std::vector<Case> cases = {
      {"Escape", [](HostRun& r) { r.Send("\x1b"); }},
      {"Ctrl-C", [](HostRun& r) { r.Send("\x03"); }},
      {"SIGHUP", [](HostRun& r) { r.Signal(SIGHUP); }},
      {"SIGTERM", [](HostRun& r) { r.Signal(SIGTERM); }},
      {"SIGINT", [](HostRun& r) { r.Signal(SIGINT); }},
      {"end of the input", [](HostRun& r) { r.HangUp(); }, false},
      {"resized to 80x24", nullptr},
  };
  awaitSizeFirst = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostRun run;
    run.controllingTerminal = c.controllingTerminal;
    ASSERT_TRUE(run.Start(false, {}, 79, 23, "anything."));
    EXPECT_NE(run.output.find("filedesc needs at least 80x24; this terminal is 79x23."), std::string::npos);
    EXPECT_NE(run.output.find("Esc to leave without changing"), std::string::npos);
    run.Send("xy");  // dropped
    run.PumpQuiet();
    if (c.leave) {
      c.leave(run);
      const int status = run.WaitExit();
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(run.keys, (Words{"LEFT"}));
      if (c.controllingTerminal) {
        EXPECT_TRUE(run.ModesAsBefore());
      }
    } else {
      run.Resize(80, 24);
      ASSERT_TRUE(
          run.PumpUntil([&] { return run.output.find("READY") != std::string::npos && !run.keys.empty(); }, 3000));
      EXPECT_EQ(run.keys, (Words{"FITS"}));
      EXPECT_EQ(run.KeysFor("z"), (Words{"007A"}));
      run.Send(endKey);
      EXPECT_EQ(run.WaitExit(), 0);
    }
  }
  HostRun fits;
  ASSERT_TRUE(fits.Start(false, {}, 80, 24));
  ASSERT_TRUE(fits.PumpUntil([&] { return !fits.keys.empty(); }, 3000));
  EXPECT_EQ(fits.keys, (Words{"FITS"}));
  EXPECT_EQ(fits.output.find("needs"), std::string::npos);
  EXPECT_EQ(fits.KeysFor("a"), (Words{"0061"}));
  fits.Send(endKey);
  EXPECT_EQ(fits.WaitExit(), 0);
  awaitSizeFirst = false;
}

// What the keyboard sends, as PC key words, under each terminal type: the
// keypad in application mode types digits and operators (vt100's
// description calls its digits F5 to F10), a control byte is its control
// key (the Linux console's description calls ^Z "suspend"), and xterm's
// modifier forms of the function and cursor keys are decoded whether the
// description lists them or not.
TEST(TerminalHost, KeySequencesPerTerminalType) {
  struct Case {
    const char* what;
    std::string bytes;
    Words expected;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"keypad digits", "\x1bOp\x1bOq\x1bOt\x1bOu\x1bOw\x1bOx\x1bOy",
       {"5230", "4F31", "4B34", "4C35", "4737", "4838", "4939"}},
      {"keypad operators and Enter", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn\x1bOM",
       {"4E2B", "4A2D", "372A", "352F", "532E", "1C0D"}},
      {"keypad with NumLock as the terminal sends it", "7+\r", {"0037", "002B", "1C0D"}},
      {"control bytes", "\x1a\x08\x7f\x11", {"2C1A", "0E08", "0E08", "1011"}},
      {"Shift, Ctrl, Alt with F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {"5400", "5E00", "6800"}},
      {"Shift-F12, Ctrl-F5, Alt-F10", "\x1b[24;2~\x1b[15;5~\x1b[21;3~", {"8800", "6200", "7100"}},
      {"Shift-Home and End, Ctrl-Home, Alt-PgDn", "\x1b[1;2H\x1b[1;2F\x1b[1;5H\x1b[6;3~",
       {"4700", "4F00", "7700", "A100"}},
      {"Ctrl and Alt with the arrows", "\x1b[1;5D\x1b[1;3A\x1b[1;6C", {"7300", "9800", "7400"}},
      {"Alt+Space and Alt+letter", "\x1b \x1b" "a", {"3920", "1E00"}},
      {"Ctrl+Alt has no PC word", "\x1b[1;7P", {}},
  };
  // clang-format on
  for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    HostRun run;
    ASSERT_TRUE(run.Start(false, {{"TERM", term}}));
    for (const Case& c : cases) EXPECT_EQ(run.KeysFor(c.bytes), c.expected) << c.what;
    run.Send(endKey);
    EXPECT_EQ(run.WaitExit(), 0);
  }
}

// The host decodes UTF-8 itself: a byte that is no character is refused
// alone, with one bell, and nothing around it is lost; typographic
// characters are typed as their plain forms.
TEST(TerminalHost, Utf8IsDecodedByTheHost) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  run.PumpQuiet();
  std::string burst;
  Words expected;
  for (int b = 0x80; b <= 0xFF; ++b) {
    burst += "a";
    burst += static_cast<char>(b);
    burst += "z";
    expected.insert(expected.end(), {"0061", "007A"});
  }
  const std::size_t bellsBefore = Count(run.output, "\a");
  EXPECT_EQ(run.KeysFor(burst), expected);
  run.PumpQuiet();
  EXPECT_EQ(Count(run.output, "\a") - bellsBefore, 128u) << "one bell for each byte";
  // Valid characters amid invalid ones, and the plain forms.
  EXPECT_EQ(run.KeysFor("\xc3\xa9\xe9\xc3\xa9"), (Words{"0082", "0082"}));
  EXPECT_EQ(
      run.KeysFor("\xe2\x80\x9cit\xe2\x80\x99s\xe2\x80\x9d \xe2\x80\x93 \xe2\x80\xa6\xc2\xa0"),
      (Words{"0022", "0069", "0074", "0027", "0073", "0022", "0020", "002D", "0020", "002E", "002E", "002E", "00FF"}));
  run.Send(endKey);
  EXPECT_EQ(run.WaitExit(), 0);
}

// A paste is the key E800 and its characters: line breaks as one CR each,
// characters without a code page 437 form refused with a bell, the rest
// kept. A paste arriving in pieces is one paste; one whose end never comes
// ends when it stalls; what the program does not read of it is dropped.
TEST(TerminalHost, PastesAreReadAsPastes) {
  HostRun run;
  ASSERT_TRUE(run.Start());
  run.PumpQuiet();
  const std::size_t bells = Count(run.output, "\a");
  EXPECT_EQ(run.KeysFor("\x1b[200~a\r\nb\nc\td\xe2\x82\xac\xff\x01"
                        "e\xe2\x80\xa6\x1b[201~x"),
            (Words{"E800", "=61", "=0D", "=62", "=0D", "=63", "=09", "=64", "=65", "=2E", "=2E", "=2E", "0078"}));
  run.PumpQuiet();
  EXPECT_EQ(Count(run.output, "\a") - bells, 3u) << "the euro sign, the stray byte and ^A";
  run.keys.clear();
  run.Send("\x1b[200~ab");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(run.KeysFor("cd\x1b[201~y"), (Words{"E800", "=61", "=62", "=63", "=64", "0079"}));
  run.keys.clear();
  run.Send("\x1b[200~gh");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(run.KeysFor("w"), (Words{"E800", "=67", "=68", "0077"})) << "a paste that stalls has ended";
  run.Send(endKey);
  EXPECT_EQ(run.WaitExit(), 0);

  pasteReadLimit = 2;
  HostRun partial;
  const bool started = partial.Start();
  pasteReadLimit = -1;
  ASSERT_TRUE(started);
  EXPECT_EQ(partial.KeysFor("\x1b[200~abcdef\x1b[201~k"), (Words{"E800", "=61", "=62", "006B"}))
      << "the rest of a paste not read is dropped, the keys after it are not";
  partial.Send(endKey);
  EXPECT_EQ(partial.WaitExit(), 0);
}

// Bracketed paste, xterm's Alt-sends-Escape and the cursor style: set while
// the program runs where the terminal has them, and put back at the end, at
// a stop and when a signal ends the program; the cursor style goes back to
// the terminal's own (style 0), not to a fixed one.
TEST(TerminalHost, ModesAreSetAndPutBackOnEveryWayOut) {
  struct Term {
    const char* name;
    bool paste, meta;
  };
  for (const Term t : {Term{"xterm-256color", true, true}, Term{"tmux-256color", true, false},
                       Term{"screen", true, false}, Term{"linux", false, false}, Term{"vt100", false, false}}) {
    SCOPED_TRACE(t.name);
    HostRun run;
    ASSERT_TRUE(run.Start(false, {{"TERM", t.name}}));
    run.PumpQuiet();
    EXPECT_EQ(run.output.find("\x1b[?2004h") != std::string::npos, t.paste);
    EXPECT_EQ(run.output.find("\x1b[?1036s\x1b[?1036h") != std::string::npos, t.meta);
    run.Send(endKey);
    EXPECT_EQ(run.WaitExit(), 0);
    EXPECT_EQ(run.output.find("\x1b[?2004l") != std::string::npos, t.paste);
    EXPECT_EQ(run.output.find("\x1b[?1036r") != std::string::npos, t.meta);
  }
  // xterm: a normal end, a stop and continue, and a signal that ends it.
  {
    HostRun run;
    ASSERT_TRUE(run.Start());
    run.PumpQuiet();
    run.Signal(SIGTSTP);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(run.Pid(), &status, WUNTRACED | WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WIFSTOPPED(status));
    run.PumpQuiet();
    const std::size_t stopped = run.output.size();
    for (const char* mode : {"\x1b[?2004l", "\x1b[?1036r", "\x1b[0 q"})
      EXPECT_NE(run.output.rfind(mode), std::string::npos) << "at the stop: " << mode + 1;
    EXPECT_EQ(run.output.find("\x1b[2 q"), std::string::npos) << "not the description's steady block";
    run.Signal(SIGCONT);
    ASSERT_TRUE(run.PumpUntil([&] { return run.output.find("\x1b[?2004h", stopped) != std::string::npos; }, 3000));
    EXPECT_NE(run.output.find("\x1b[?1036s\x1b[?1036h", stopped), std::string::npos);
    run.Send(endKey);
    EXPECT_EQ(run.WaitExit(), 0);
    const std::size_t last = run.output.rfind("\x1b[?2004l");
    ASSERT_NE(last, std::string::npos);
    EXPECT_GT(last, stopped);
    EXPECT_NE(run.output.find("\x1b[0 q", stopped), std::string::npos);
    EXPECT_EQ(run.output.find("\x1b[2 q"), std::string::npos);
  }
  {
    HostRun run;
    ASSERT_TRUE(run.Start(true));
    run.PumpQuiet();
    const std::size_t before = run.output.size();
    run.Signal(SIGTERM);
    const int status = run.WaitExit();
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const char* mode : {"\x1b[?2004l", "\x1b[?1036r", "\x1b[0 q"})
      EXPECT_NE(run.output.find(mode, before), std::string::npos) << "when a signal ends it: " << mode + 1;
  }
}

// Taking the terminal clears its screen once: curses' first update does
// not, the first full repaint does.
TEST(TerminalHost, TheScreenIsClearedOnceAtStartUp) {
  const std::pair<const char*, std::string> terms[] = {
      {"xterm-256color", "\x1b[H\x1b[2J"}, {"tmux-256color", "\x1b[H\x1b[J"}, {"linux", "\x1b[H\x1b[J"}};
  for (const auto& [term, clear] : terms) {
    SCOPED_TRACE(term);
    HostRun run;
    ASSERT_TRUE(run.Start(false, {{"TERM", term}}));
    run.PumpQuiet();
    const std::size_t first = run.output.find(clear);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(run.output.find(clear, first + 1), std::string::npos);
    run.Send(endKey);
    EXPECT_EQ(run.WaitExit(), 0);
  }
}

// A terminal type that is not known, or that cannot place the cursor, is
// refused: nothing is sent, the modes and the signal handlers are as they
// were, and Failure() says why.
TEST(TerminalHost, AnUnusableTerminalTypeIsRefusedWithNothingChanged) {
  const struct {
    const char* term;
    const char* why;
  } cases[] = {{"no-such-terminal", "the terminal type (TERM) is not known"},
               {"dumb", "the terminal type (TERM) cannot place the cursor"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    HostRun run;
    ASSERT_TRUE(run.Start(false, {{"TERM", c.term}}, 80, 25, ""));  // no screen to wait for
    const int status = run.WaitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(run.keys, Words{c.why});
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.ModesAsBefore());
  }
}

// NO_COLOR counts only when it is set and not empty.
TEST(TerminalHost, AnEmptyNoColorKeepsTheColours) {
  const auto coloured = [](const Env& env) {
    HostRun run;
    EXPECT_TRUE(run.Start(false, env));
    run.PumpQuiet();
    const bool colours = run.output.find("\x1b[44m") != std::string::npos;  // the banner's blue background
    run.Send(endKey);
    EXPECT_EQ(run.WaitExit(), 0);
    return colours;
  };
  EXPECT_TRUE(coloured({}));
  EXPECT_TRUE(coloured({{"NO_COLOR", ""}}));
  EXPECT_FALSE(coloured({{"NO_COLOR", "1"}}));
}

}  // namespace
