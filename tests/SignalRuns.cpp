// Signal runs of filedesc: see SignalRuns.hpp.
#include "SignalRuns.hpp"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

namespace {

// `start`, then `keys` `n` times.
std::string Repeated(std::string start, const std::string& keys, int n) {
  for (int i = 0; i < n; ++i) start += keys;
  return start;
}

using Clock = PtySession::Clock;

constexpr const char* kShort = "Short_D.txt";
constexpr const char* kLong = "Long_D.TXT";
constexpr const char* kMissing = "<missing>";
constexpr const char* kDirectory = "<directory>";

std::string Path(const std::string& dir, const char* name) { return dir + "/" + name; }

// What a file of the folder holds: its bytes, kMissing, or kDirectory.
std::string Contents(const std::string& dir, const char* name) {
  struct stat st {};
  if (::lstat(Path(dir, name).c_str(), &st) != 0) return kMissing;
  if (S_ISDIR(st.st_mode)) return kDirectory;
  return ReadFile(Path(dir, name));
}

std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// "" when the file holds one of `allowed`, else what it holds.
std::string CheckFile(const std::string& dir, const char* name, const std::vector<std::string>& allowed) {
  const std::string got = Contents(dir, name);
  for (const std::string& a : allowed)
    if (got == a) return "";
  std::string want;
  for (const std::string& a : allowed) want += (want.empty() ? "" : " or ") + Shown(a);
  return std::string(name) + " holds " + Shown(got) + ", not " + want + "; ";
}

// No NUL in what the program wrote, and no temporary file left.
std::string CheckLeftovers(const std::string& dir) {
  std::string p;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".tmp") p += "temporary file " + name + " left; ";
    if (e.is_regular_file(ec) && ReadFile(e.path().string()).find('\0') != std::string::npos)
      p += name + " holds a NUL; ";
  }
  return p;
}

void BusyWaitUntil(Clock::time_point t) {
  while (Clock::now() < t) {
  }
}

// What the memo shows once it is editing.
constexpr const char* kMemoReady = "Extended (long) file description";

// One stage: how the folder starts, how the program gets there, what the
// files must hold at the end (each a list of what is allowed), and the exit
// status: 0, or 1 when a text could not be saved or the run was left before
// anything was touched.
struct Stage {
  std::function<void(const std::string& dir, PtyOptions& o)> prepare;
  std::function<bool(PtySession& s)> reach;  // false when the stage was not reached
  std::vector<std::string> shortFile, longFile;
  int exitCode = 0;
};

const std::map<std::string, Stage>& Stages() {
  // "x" and 14 line ends: 15 lines.
  static const std::string fifteen = [] {
    std::string s = "x";
    for (int i = 0; i < 14; ++i) s += "\r\n";
    return s;
  }();
  const auto plain = [](const std::string& dir, PtyOptions&) { WriteFile(Path(dir, kShort), "old\r\n"); };
  const auto unwritable = [](const std::string& dir, PtyOptions&) {
    std::filesystem::create_directory(Path(dir, kShort));
  };
  const auto field = [](PtySession& s) { return s.WaitForText("Short Desc", 3000) && s.WaitSettled(30); };
  const auto memo = [field](PtySession& s, const char* shortText) {
    if (!field(s)) return false;
    s.Type(shortText);
    s.Type("{Enter}");
    return s.WaitForText(kMemoReady, 3000) && s.WaitSettled(30);
  };
  // Types the key script `keys` and waits for `echo`.
  const auto typed = [](PtySession& s, const std::string& keys, const std::string& echo) {
    s.Type(keys);
    return s.WaitForText(echo, 3000) && s.WaitSettled(30);
  };
  static const std::map<std::string, Stage> stages = {
      {"before screen 1",
       {[](const std::string& dir, PtyOptions&) {
          WriteFile(Path(dir, kShort), "old\r\n");
          WriteFile(Path(dir, kLong), "old long");
        },
        [](PtySession& s) { return s.WaitUntil([&] { return s.BytesTotal() > 0; }, 3000); },
        {"old\r\n", "\r\n"},
        {"old long", kMissing}}},
      {"field",
       {plain,
        [=](PtySession& s) { return field(s) && typed(s, "  typed text ", "typed text"); },
        {"typed text\r\n"},
        {kMissing}}},
      {"too small a terminal",
       {[](const std::string& dir, PtyOptions& o) {
          WriteFile(Path(dir, kShort), "old\r\n");
          WriteFile(Path(dir, kLong), "old long");
          o.cols = 60;
          o.rows = 20;
        },
        [](PtySession& s) { return s.WaitForText("80x24", 3000) && s.WaitSettled(30); },
        {"old\r\n"},
        {"old long"},
        1}},
      {"field after ^P",
       {plain, [=](PtySession& s) { return field(s) && typed(s, "ab{^P}", "ab"); }, {"ab\r\n"}, {kMissing}}},
      {"field, Short_D.txt unwritable",
       {unwritable, [=](PtySession& s) { return field(s) && typed(s, "abc", "abc"); }, {kDirectory}, {kMissing}, 1}},
      {"between the screens",
       {unwritable,
        [=](PtySession& s) { return field(s) && typed(s, "abc{Enter}", "Unable to write Short_D.txt"); },
        {kDirectory},
        {kMissing},
        1}},
      {"memo",
       {plain,
        [=](PtySession& s) { return memo(s, "s") && typed(s, "memo text", "memo text"); },
        {"s\r\n"},
        {"memo text"}}},
      {"memo, nothing typed", {plain, [=](PtySession& s) { return memo(s, ""); }, {"\r\n"}, {kMissing}}},
      {"memo message",
       {plain,
        [=](PtySession& s) {
          return memo(s, "") && typed(s, Repeated("x", "{Enter}", 15), "Limit on number of lines has been reached");
        },
        {"\r\n"},
        {fifteen}}},
      {"memo after ^P",
       {plain, [=](PtySession& s) { return memo(s, "") && typed(s, "ab{^P}", "ab"); }, {"\r\n"}, {"ab"}}},
      {"memo after ^K",
       {plain, [=](PtySession& s) { return memo(s, "") && typed(s, "ab{^K}", "ab"); }, {"\r\n"}, {"ab"}}},
      {"memo, failed save",
       {[](const std::string&, PtyOptions& o) { o.fileSizeLimit = 8; },
        [=](PtySession& s) {
          if (!memo(s, "s") || !typed(s, "twelve bytes", "twelve bytes")) return false;
          s.Type("{F2}");
          return s.WaitForText("Error writing to file", 3000) && s.WaitSettled(30);
        },
        {"s\r\n"},
        {kMissing},
        1}},
  };
  return stages;
}

}  // namespace

std::string TerminalProblem(const PtySession& s) {
  std::string p;
  if (!s.ModesAsBefore()) p += "terminal modes changed; ";
  if (s.AltScreen()) p += "alternate screen still on; ";
  if (!s.CursorVisible()) p += "cursor hidden; ";
  if (!s.KeypadModesLeft()) p += "keypad or cursor-key mode left on; ";
  return p;
}

std::vector<std::string> StopStages() {
  return {"before screen 1",
          "too small a terminal",
          "field",
          "field after ^P",
          "field, Short_D.txt unwritable",
          "between the screens",
          "memo",
          "memo, nothing typed",
          "memo message",
          "memo after ^P",
          "memo after ^K",
          "memo, failed save"};
}

StopOutcome RunStopStage(const std::string& stageName, int sig, const std::string& dir) {
  StopOutcome out;
  const auto found = Stages().find(stageName);
  if (found == Stages().end()) {
    out.problem = "no stage " + stageName;
    return out;
  }
  const Stage& stage = found->second;
  PtyOptions o;
  o.dir = dir;
  stage.prepare(dir, o);
  PtySession s;
  if (!s.Start(o)) {
    out.problem = s.Error();
    return out;
  }
  if (!stage.reach(s)) {
    out.problem = "stage not reached; screen:\n" + s.ScreenText();
    return out;
  }
  const Clock::time_point sent = Clock::now();
  if (sig != 0) {
    s.Signal(sig);
  } else {
    s.Hangup();
  }
  if (!s.WaitExit(3000)) {
    out.problem = "still running 3 s after the signal; screen:\n" + s.ScreenText();
    return out;
  }
  out.msToExit = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  std::string& p = out.problem;
  const bool killed = s.TermSignal() == sig && sig != 0;
  if (stageName == "before screen 1") {
    // Ended by the signal itself before the field, with Short_D.txt as it
    // was; or, had the field begun, as a stop request in it.
    if (killed) {
      p += CheckFile(dir, kShort, {"old\r\n"});
    } else if (s.ExitCode() == 0) {
      p += CheckFile(dir, kShort, {"\r\n"});
    } else {
      p += "ended with status " + std::to_string(s.ExitCode()) + " signal " + std::to_string(s.TermSignal()) + "; ";
    }
  } else {
    if (s.ExitCode() != stage.exitCode)
      p += "ended with status " + std::to_string(s.ExitCode()) + " signal " + std::to_string(s.TermSignal()) + "; ";
    p += CheckFile(dir, kShort, stage.shortFile);
  }
  p += CheckFile(dir, kLong, stage.longFile);
  p += CheckLeftovers(dir);
  if (sig != 0) p += TerminalProblem(s);
  if (out.msToExit > 1000)
    p += "ended only " + std::to_string(static_cast<int>(out.msToExit)) + " ms after the signal; ";
  return out;
}

int RaceDelayUs(RaceWindow window, int i, int runs) {
  const int steps = window == RaceWindow::StartUp ? 60 : 50;
  return (runs >= steps ? i % steps : i * steps / runs) * 100;
}

void PrintTo(RaceWindow window, std::ostream* os) { *os << (window == RaceWindow::StartUp ? "StartUp" : "ShutDown"); }

std::string RunRace(RaceWindow window, int sig, int delayUs, const std::string& dir, bool* stopped) {
  PtyOptions o;
  o.dir = dir;
  PtySession s;
  if (!s.Start(o)) return s.Error();
  Clock::time_point t0 = s.StartTime();
  if (window == RaceWindow::ShutDown) {
    if (!s.WaitForText("Short Desc", 3000)) return "no field; screen:\n" + s.ScreenText();
    s.Type("abc{Enter}");
    if (!s.WaitForText(kMemoReady, 3000)) return "no memo; screen:\n" + s.ScreenText();
    s.Type("memo");
    if (!s.WaitForText("memo", 3000) || !s.WaitSettled(20)) return "no echo; screen:\n" + s.ScreenText();
    s.Type("{F2}");
    t0 = Clock::now();
  }
  BusyWaitUntil(t0 + std::chrono::microseconds(delayUs));
  s.Signal(sig);

  std::string p;
  if (sig == SIGTSTP) {
    // Stopped (unless the signal came before the handlers or after them,
    // when the kernel drops it): the terminal must be the user's meanwhile.
    // The continue signal is sent only once the stop is seen, as a shell
    // sends it only to a program it saw stop, or once it is plain that the
    // signal was dropped: the program has ended, or it shows the field, a
    // while has passed (a program waiting for a key stops at once) and the
    // stop is not on its way (a loaded machine may leave it pending longer).
    const Clock::time_point sent = Clock::now();
    const Clock::time_point until = sent + std::chrono::milliseconds(3000);
    const auto dropped = [&] {
      return s.Exited() || (window == RaceWindow::StartUp && Clock::now() - sent > std::chrono::milliseconds(200) &&
                            s.ScreenText().find("Short Desc") != std::string::npos && !s.StopUnderway());
    };
    while (Clock::now() < until && !s.Stopped() && !dropped()) s.Pump(1);
    if (s.Stopped()) {
      if (stopped != nullptr) *stopped = true;
      s.Pump(30);
      const std::string stopped = TerminalProblem(s);
      if (!stopped.empty()) p += "while stopped: " + stopped;
    }
    s.Signal(SIGCONT);
    if (window == RaceWindow::StartUp && !s.Exited()) {
      // The run goes on: to the field, where a stop request ends it.
      if (!s.WaitForText("Short Desc", 3000)) return p + "no field after SIGCONT; screen:\n" + s.ScreenText();
      s.WaitSettled(20);
      s.Signal(SIGTERM);
    }
  }
  if (!s.WaitExit(3000)) return p + "still running 3 s after the signal; screen:\n" + s.ScreenText();
  const std::string atEnd = TerminalProblem(s);
  if (!atEnd.empty()) p += "at the end: " + atEnd;
  if (window == RaceWindow::ShutDown) {
    p += CheckFile(dir, kShort, {"abc\r\n"});
    p += CheckFile(dir, kLong, {"memo"});
    p += CheckLeftovers(dir);
  }
  return p;
}
