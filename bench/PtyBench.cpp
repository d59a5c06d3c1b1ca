// Pseudo-terminal benchmark driver: starts programs in an 80x25 pty (80x24
// where a scenario says so) read through the terminal emulator of the
// end-to-end tests, and measures what a user's terminal receives.
//
// For each program of a scenario and each run:
//   - start-up: the time from the fork to the last output byte of the first
//     complete screen (a given text visible, then no output for --quiet ms),
//     and the bytes written up to then;
//   - peak memory: VmHWM from /proc/PID/status, read just before the program
//     is ended;
//   - for each key of the scenario's list: the bytes written in response, and
//     the time from the write of the key to
//       - the echo: the output that shows the typed character in a cell
//         that did not show it (typed blanks and other keys have none);
//       - the first output byte, whatever it does (some programs first hide
//         the cursor, which is not yet an echo);
//       - the last output byte before the output settled (--key-quiet ms).
// The programs of a scenario run interleaved (A B C, B C A, C A B, ...) so
// that the noise of a shared machine falls on all of them alike; medians are
// reported.
//
// Usage: ptybench SCENARIO [--runs N] [--quiet MS] [--key-quiet MS]
//                 [--filedesc PATH] [--compare NAME=PATH]...
// Scenarios: screen1 (filedesc, nano, mg), screens (filedesc's screen 1 and,
// after Escape, screen 2, in 80x24 and 80x25 under xterm-256color and
// tmux-256color: the bytes of each), field (typing in filedesc's field
// vs nano), memo (typing a 400-character paragraph in filedesc's memo vs
// nano, jstar, mg), memojstar (the same at one key per second, vs jstar),
// memoedit and memoappend (typing inside / at the end of line 8 of a 15-line
// text in the memo vs nano -c and mg with column-number-mode), screen1terms
// (screen 1 under xterm-256color, tmux-256color, screen, linux and vt100,
// each checked cell by cell as the emulator shows it), paste (a 400-character,
// 6-line bracketed paste into filedesc's memo vs nano; its bytes and the
// time to the last byte), help (F1 and a key to close the help window, in
// the memo and in the field, under xterm-256color and tmux-256color: the
// bytes and the time of each, and the bytes per cell the window changes).
// --compare adds another build of filedesc to any scenario, run as each
// filedesc program of it is, for side-by-side figures of a change.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchTexts.hpp"
#include "ExpectedScreens.hpp"
#include "PtySession.hpp"

namespace {

using Clock = PtySession::Clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One program of a scenario.
struct Program {
  std::string name;
  std::vector<std::string> argv;  // "{FILE}" is replaced by a new file's path in the run's folder
  std::string ready;              // text that shows the first screen is there
  std::string setupKeys = {};     // sent after the first screen, before the measured keys
  std::string setupReady = {};    // text that shows the setup keys have been acted on
  std::vector<std::string> keys;  // measured one at a time
  std::vector<std::pair<std::string, std::string>> env = {};
  std::vector<std::pair<std::string, std::string>> homeFiles = {};  // written to HOME (the run's folder) first
  // Further set-up steps after setupKeys: keys, and the text that shows they
  // have been acted on.
  std::vector<std::pair<std::string, std::string>> moreSetup = {};
  // Time from one measured key to the next (0: as soon as the output of the
  // last one has settled).
  int keyIntervalMs = 0;
  std::string term = "xterm-256color";
  // Whether the first screen must be screen 1 exactly, cell by cell.
  bool checkScreenOne = false;
  // Whether to count the cells each measured key changes on the screen.
  bool countCells = false;
  // The pty's rows (80 columns).
  int rows = 25;
  // Text that also counts as the first screen (a build's too-small notice).
  std::string readyElse = {};
};

struct RunResult {
  bool ok = false;
  std::string error;
  double readyMs = 0;
  std::size_t readyBytes = 0;
  long hwmKiB = 0;
  std::vector<std::size_t> keyBytes;
  std::vector<std::size_t> keyCells;  // cells each key changed (countCells)
  std::vector<double> echoMs;         // only the keys whose echo was seen
  std::vector<double> firstMs, settleMs;
};

struct Options {
  int runs = 15;  // a multiple of the number of programs in most scenarios
  int quietMs = 300;
  int keyQuietMs = 60;
  std::string filedesc = FiledescBinary();
  // Other builds of filedesc run beside it (NAME=PATH), e.g. to weigh a
  // change of the build or of the start-up.
  std::vector<std::pair<std::string, std::string>> variants;
};

long ReadHwmKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Every cell of the terminal, row by row.
std::vector<TermCell> Cells(const PtySession& s) {
  std::vector<TermCell> cells;
  for (int r = 1; r <= s.Rows(); ++r)
    for (int c = 1; c <= s.Cols(); ++c) cells.push_back(s.Cell(r, c));
  return cells;
}

// The cells that look different in `after`: another character, another
// background (the foreground, when reversed) or underline, and for a cell
// that is not blank another foreground or rendition. A blank's foreground
// does not show, so a blank written in another foreground is no change.
std::size_t ChangedCells(const std::vector<TermCell>& before, const std::vector<TermCell>& after) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const TermCell& a = before[i];
    const TermCell& b = after[i];
    const TermColor& aBack = a.reverse ? a.fg : a.bg;
    const TermColor& bBack = b.reverse ? b.fg : b.bg;
    const TermColor& aFore = a.reverse ? a.bg : a.fg;
    const TermColor& bFore = b.reverse ? b.bg : b.fg;
    bool differs = a.ch != b.ch || aBack != bBack || a.underline != b.underline;
    if (!differs && a.ch != U' ')
      differs = aFore != bFore || a.bold != b.bold || a.blink != b.blink || a.italic != b.italic;
    if (differs) ++n;
  }
  return n;
}

RunResult RunOnce(const Program& p, const Options& opt) {
  RunResult r;
  TempDir dir;
  for (const auto& [name, text] : p.homeFiles) WriteFile(dir.File(name), text);
  PtyOptions o;
  o.dir = dir.Path();
  o.env = p.env;
  o.term = p.term;
  o.rows = p.rows;
  for (std::string a : p.argv) {
    auto at = a.find("{FILE}");
    if (at != std::string::npos) a.replace(at, 6, dir.File("new.txt"));
    o.argv.push_back(a);
  }
  PtySession s;
  Clock::time_point start = Clock::now();  // fork and exec count as start-up
  if (!s.Start(o)) {
    r.error = s.Error();
    return r;
  }
  const auto shows = [&](const std::string& text) {
    return !text.empty() && s.ScreenText().find(text) != std::string::npos;
  };
  if (!s.WaitUntil([&] { return shows(p.ready) || shows(p.readyElse); }, 10000) || !s.WaitSettled(opt.quietMs, 10000)) {
    r.error = p.name + ": first screen not seen:\n" + s.ScreenText();
    return r;
  }
  r.readyMs = Ms(s.LastOutputTime() - start);
  r.readyBytes = s.BytesTotal();
  if (p.checkScreenOne) {
    const std::string diff = CheckRows(s, ScreenOneRows());
    if (!diff.empty()) {
      r.error = p.name + ": screen 1 is not exact: " + diff;
      return r;
    }
  }
  if (!p.setupKeys.empty()) {
    s.Send(p.setupKeys);
    if (!s.WaitForText(p.setupReady, 10000) || !s.WaitSettled(opt.quietMs, 10000)) {
      r.error = p.name + ": set-up keys not acted on:\n" + s.ScreenText();
      return r;
    }
  }
  for (const auto& [keys, ready] : p.moreSetup) {
    s.Send(keys);
    if (!s.WaitForText(ready, 10000) || !s.WaitSettled(opt.quietMs, 10000)) {
      r.error = p.name + ": set-up keys not acted on (" + ready + "):\n" + s.ScreenText();
      return r;
    }
  }
  for (const std::string& key : p.keys) {
    const bool echoed = key.size() == 1 && key[0] > ' ' && key[0] < 0x7F;
    if (echoed) s.WatchFor(static_cast<char32_t>(key[0]));
    const std::vector<TermCell> before = p.countCells ? Cells(s) : std::vector<TermCell>{};
    s.Mark();
    s.Send(key);
    s.WaitSettled(opt.keyQuietMs, 5000);
    r.keyBytes.push_back(s.BytesSinceMark());
    if (p.countCells) r.keyCells.push_back(ChangedCells(before, Cells(s)));
    if (echoed && s.WatchSeen()) r.echoMs.push_back(Ms(s.WatchTime() - s.MarkTime()));
    r.firstMs.push_back(s.OutputSinceMark() ? Ms(s.FirstOutputAfterMark() - s.MarkTime()) : 0.0);
    r.settleMs.push_back(s.OutputSinceMark() ? Ms(s.LastOutputTime() - s.MarkTime()) : 0.0);
    if (p.keyIntervalMs > 0) {
      // Output during the wait (a clock or status refresh) counts for the key.
      const double left = p.keyIntervalMs - Ms(Clock::now() - s.MarkTime());
      if (left > 0) s.Pump(static_cast<int>(left));
      r.keyBytes.back() = s.BytesSinceMark();
    }
  }
  r.hwmKiB = ReadHwmKiB(s.Pid());
  s.Signal(SIGKILL);
  s.WaitExit(2000);
  r.ok = true;
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary {
  double readyMs = 0, readyMin = 0, readyMax = 0, readyBytes = 0, hwmKiB = 0;
  double keyBytes = 0, keyBytesMax = 0, echoMs = 0, firstMs = 0, settleMs = 0;
  std::size_t keys = 0, echoes = 0;
};

Summary Summarise(const std::vector<RunResult>& runs) {
  Summary s;
  std::vector<double> ready, bytes, hwm, keyBytes, echo, first, settle;
  for (const RunResult& r : runs) {
    ready.push_back(r.readyMs);
    bytes.push_back(static_cast<double>(r.readyBytes));
    hwm.push_back(static_cast<double>(r.hwmKiB));
    for (std::size_t i = 0; i < r.keyBytes.size(); ++i) {
      keyBytes.push_back(static_cast<double>(r.keyBytes[i]));
      first.push_back(r.firstMs[i]);
      settle.push_back(r.settleMs[i]);
    }
    echo.insert(echo.end(), r.echoMs.begin(), r.echoMs.end());
    s.keys = r.keyBytes.size();
  }
  s.readyMs = Median(ready);
  s.readyMin = *std::min_element(ready.begin(), ready.end());
  s.readyMax = *std::max_element(ready.begin(), ready.end());
  s.readyBytes = Median(bytes);
  s.hwmKiB = Median(hwm);
  if (!keyBytes.empty()) {
    s.keyBytes = Median(keyBytes);
    s.keyBytesMax = *std::max_element(keyBytes.begin(), keyBytes.end());
    s.echoMs = Median(echo);
    s.echoes = echo.size();
    s.firstMs = Median(first);
    s.settleMs = Median(settle);
  }
  return s;
}

// The characters of `text`, one key each.
std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

std::vector<Program> Scenario(const std::string& name, const Options& opt) {
  Program filedesc{"filedesc", {opt.filedesc}, "Short Desc :", "", "", {}, {}, {}};
  Program nano{"nano", {"/usr/bin/nano", "{FILE}"}, "^X Exit", "", "", {}, {}, {}};
  Program mg{"mg", {"/usr/bin/mg", "{FILE}"}, "Mg:", "", "", {}, {}, {}};
  if (name == "screen1") {
    return {filedesc, nano, mg};
  }
  if (name == "screen1terms") {
    std::vector<Program> all;
    for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "vt100"}) {
      Program p = filedesc;
      p.name = std::string("filedesc ") + term;
      p.term = term;
      p.checkScreenOne = true;
      all.push_back(p);
    }
    return all;
  }
  if (name == "screens") {
    // Screen 1 and, after Escape, screen 2, in 80x24 and 80x25 under
    // xterm's and tmux's types: the bytes of each. A build that does not run
    // in 24 rows shows its notice instead (screen 2: none).
    std::vector<Program> all;
    for (const char* term : {"xterm-256color", "tmux-256color"})
      for (int rows : {24, 25}) {
        Program p = filedesc;
        p.name = std::string("filedesc ") + term + " 80x" + std::to_string(rows);
        p.term = term;
        p.rows = rows;
        p.readyElse = "filedesc needs";
        p.keys = {"\x1b"};
        all.push_back(p);
      }
    return all;
  }
  if (name == "paste") {
    const std::vector<std::string> keys = {"\x1b[200~" + PastedText() + "\x1b[201~"};
    filedesc.setupKeys = "\x1b";
    filedesc.setupReady = "Line: 1";
    filedesc.keys = keys;
    nano.keys = keys;
    return {filedesc, nano};
  }
  if (name == "field") {
    auto keys = Keys("Short description typed here");
    filedesc.keys = keys;
    nano.keys = keys;
    return {filedesc, nano};
  }
  if (name == "memo") {
    auto keys = Keys(kParagraph);
    // filedesc: Escape leaves the field empty; the memo then edits.
    filedesc.setupKeys = "\x1b";
    filedesc.setupReady = "Line: 1";
    filedesc.keys = keys;
    // Peers set up to wrap like the memo: at column 77/78, with the cursor
    // position shown.
    Program nanoWrap{.name = "nano -c -b -r 77",
                     .argv = {"/usr/bin/nano", "-c", "-b", "-r", "77", "{FILE}"},
                     .ready = "^X Exit",
                     .keys = keys};
    Program jstar{.name = "jstar",
                  .argv = {"/usr/bin/jstar", "-wordwrap", "-rmargin", "78", "{FILE}"},
                  .ready = "new.txt",
                  .keys = keys};
    Program mgFill{.name = "mg auto-fill 77",
                   .argv = {"/usr/bin/mg", "{FILE}"},
                   .ready = "Mg:",
                   .keys = keys,
                   .homeFiles = {{".mg", "auto-fill-mode\nset-fill-column 77\ncolumn-number-mode\n"}}};
    return {filedesc, nanoWrap, jstar, mgFill};
  }
  if (name == "memojstar") {
    // jstar refreshes its status line once a second: compared at one key
    // per second, over the first 20 characters of the paragraph.
    auto keys = Keys(std::string(kParagraph).substr(0, 20));
    filedesc.setupKeys = "\x1b";
    filedesc.setupReady = "Line: 1";
    filedesc.keys = keys;
    filedesc.keyIntervalMs = 1000;
    Program jstar{.name = "jstar",
                  .argv = {"/usr/bin/jstar", "-wordwrap", "-rmargin", "78", "{FILE}"},
                  .ready = "new.txt",
                  .keys = keys,
                  .keyIntervalMs = 1000};
    return {filedesc, jstar};
  }
  if (name == "memoedit" || name == "memoappend") {
    // Output economy: one character at a time typed into line 8 of a 15-line
    // text, inside the line at column 21 (memoedit) or after its end
    // (memoappend), against the peers that show the cursor position on every
    // key. filedesc types the text itself (its Long_D.TXT is erased at
    // start); the peers open it as a file.
    const bool append = name == "memoappend";
    std::string lines, typed;
    for (int i = 1; i <= 15; ++i) {
      char l[64];
      std::snprintf(l, sizeof l, "Line %02d of the long description, words", i);
      lines += std::string(l) + "\n";
      typed += std::string(l) + (i < 15 ? "\r" : "");
    }
    auto keys = Keys(append ? " quick brown fox jumps over" : "quick brown fox jumps over");
    std::string up7(7, '\x05'), down7(7, '\x0e'), right20(20, '\x04'), forward20(20, '\x06');
    filedesc.setupKeys = "\x1b";
    filedesc.setupReady = "Line: 1";
    filedesc.moreSetup = {{typed, "Line: 15"},
                          {up7 + (append ? "\x11\x04" : "\x11\x13" + right20),
                           append ? "Line: 8      Column: 39" : "Line: 8      Column: 21"}};
    filedesc.keys = keys;
    Program nanoPos{.name = "nano -c",
                    .argv = {"/usr/bin/nano", "-c", "-b", "{FILE}"},
                    .ready = "^X Exit",
                    .keys = keys,
                    .homeFiles = {{"new.txt", lines}}};
    nanoPos.moreSetup = {{down7 + (append ? "\x05" : forward20), append ? "col 39/" : "col 21/"}};
    Program mgCol{.name = "mg column-number",
                  .argv = {"/usr/bin/mg", "{FILE}"},
                  .ready = "Mg:",
                  .keys = keys,
                  .homeFiles = {{".mg", "column-number-mode\n"}, {"new.txt", lines}}};
    mgCol.moreSetup = {{down7 + (append ? "\x05" : forward20), append ? "C38" : "C20"}};
    return {filedesc, nanoPos, mgCol};
  }
  if (name == "help") {
    // F1 and a key to close the help, ten times over: in the memo with a few
    // lines of text under the window, and in the field; under the two
    // terminal types whose F1 is ESC O P.
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) {
      keys.push_back("\x1bOP");  // F1, as xterm sends it
      keys.push_back("x");
    }
    std::vector<Program> all;
    for (const char* term : {"xterm-256color", "tmux-256color"}) {
      Program memo = filedesc;
      memo.name = std::string("filedesc memo ") + term;
      memo.term = term;
      memo.setupKeys = "\x1b";
      memo.setupReady = "Line: 1";
      memo.moreSetup = {{"One line of text\rand another one\rand a third", "Line: 3"}};
      memo.keys = keys;
      memo.countCells = true;
      Program field = memo;
      field.name = std::string("filedesc field ") + term;
      field.setupKeys.clear();
      field.moreSetup = {{"a short description", "a short description"}};
      all.push_back(memo);
      all.push_back(field);
    }
    return all;
  }
  return {};
}

int Usage() {
  std::fprintf(stderr,
               "usage: ptybench screen1|screen1terms|screens|field|memo|memojstar|memoedit|memoappend|paste|help "
               "[--runs N] "
               "[--quiet MS] "
               "[--key-quiet MS] [--filedesc PATH] [--compare NAME=PATH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string scenario = argv[1];
  Options opt;
  // The long scenarios take fewer runs unless told otherwise: 400 keys a
  // run for memo, 20 seconds a run for memojstar.
  // (Multiples of the number of programs, so that each takes each place in
  // the order equally often.)
  if (scenario == "memo") opt.runs = 4;
  if (scenario == "memojstar") opt.runs = 4;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--runs") {
      opt.runs = std::max(1, std::atoi(next()));
    } else if (a == "--quiet") {
      opt.quietMs = std::atoi(next());
    } else if (a == "--key-quiet") {
      opt.keyQuietMs = std::atoi(next());
    } else if (a == "--filedesc") {
      opt.filedesc = next();
    } else if (a == "--compare") {
      std::string v = next();
      auto eq = v.find('=');
      if (eq == std::string::npos) return Usage();
      opt.variants.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      return Usage();
    }
  }
  std::vector<Program> programs = Scenario(scenario, opt);
  if (programs.empty()) return Usage();
  // Other builds of filedesc, each run in the same way as every filedesc
  // program of the scenario, named by its label in place of "filedesc".
  const std::size_t ownCount = programs.size();
  for (const auto& [label, path] : opt.variants)
    for (std::size_t k = 0; k < ownCount; ++k) {
      if (programs[k].argv.front() != opt.filedesc) continue;
      Program v = programs[k];
      v.name = label + v.name.substr(std::string("filedesc").size());
      v.argv = {path};
      programs.push_back(v);
    }
  for (const Program& p : programs) {
    if (access(p.argv[0].c_str(), X_OK) != 0) {
      std::fprintf(stderr, "ptybench: %s is not installed (%s)\n", p.name.c_str(), p.argv[0].c_str());
      return 1;
    }
  }

  std::map<std::string, std::vector<RunResult>> results;
  // Each round starts one program further on, so that over the rounds each
  // program takes each place in the order alike (a program's figures depend
  // a little on what ran just before it).
  for (int run = 0; run < opt.runs; ++run) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      const Program& p = programs[(k + static_cast<std::size_t>(run)) % programs.size()];
      RunResult r = RunOnce(p, opt);
      if (!r.ok) {
        std::fprintf(stderr, "ptybench: %s\n", r.error.c_str());
        return 1;
      }
      results[p.name].push_back(r);
    }
  }

  std::printf("scenario %s: %d runs each, interleaved, 80x25 pty unless named; medians\n", scenario.c_str(), opt.runs);
  std::printf("%-32s %10s %16s %8s %10s", "program", "screen ms", "(min-max)", "bytes", "VmHWM KiB");
  bool withKeys = !programs.front().keys.empty();
  if (withKeys)
    std::printf(" %9s %9s %9s %9s %9s %7s", "B/key", "max B/key", "echo ms", "1st ms", "settle ms", "echoes");
  std::printf("\n");
  std::map<std::string, Summary> sums;
  for (const Program& p : programs) {
    Summary s = Summarise(results[p.name]);
    sums[p.name] = s;
    char range[40];
    std::snprintf(range, sizeof range, "(%.1f-%.1f)", s.readyMin, s.readyMax);
    std::printf("%-32s %10.1f %16s %8.0f %10.0f", p.name.c_str(), s.readyMs, range, s.readyBytes, s.hwmKiB);
    if (withKeys)
      std::printf(" %9.1f %9.0f %9.3f %9.3f %9.3f %7zu", s.keyBytes, s.keyBytesMax, s.echoMs, s.firstMs, s.settleMs,
                  s.echoes);
    std::printf("\n");
  }

  if (scenario == "help") {
    // The keys alternate: F1 shows the window, the next key closes it. The
    // cells a key changes are counted on the emulator's screen, before the
    // key and after its output settled. Targets, under xterm-256color:
    // showing costs at most 1.05 bytes per cell it changes, and closing at
    // most a byte per cell it gives back. (tmux-256color has no repeat
    // capability, so its figures are for comparison.)
    bool ok = true;
    for (const Program& p : programs) {
      std::vector<double> showBytes, closeBytes, showMs, closeMs, showCells, closeCells;
      for (const RunResult& r : results[p.name])
        for (std::size_t i = 0; i + 1 < r.keyBytes.size(); i += 2) {
          showBytes.push_back(static_cast<double>(r.keyBytes[i]));
          showMs.push_back(r.settleMs[i]);
          showCells.push_back(static_cast<double>(r.keyCells[i]));
          closeBytes.push_back(static_cast<double>(r.keyBytes[i + 1]));
          closeMs.push_back(r.settleMs[i + 1]);
          closeCells.push_back(static_cast<double>(r.keyCells[i + 1]));
        }
      const double show = Median(showBytes), close = Median(closeBytes);
      const double shown = std::max(1.0, Median(showCells)), closed = std::max(1.0, Median(closeCells));
      std::printf(
          "%s: show %.0f bytes for %.0f cells (%.3f a cell) in %.3f ms, close %.0f bytes for %.0f cells "
          "(%.3f a cell) in %.3f ms (to the last byte)\n",
          p.name.c_str(), show, shown, show / shown, Median(showMs), close, closed, close / closed, Median(closeMs));
      if (p.term != "xterm-256color") continue;
      const bool showOk = show <= 1.05 * shown;
      const bool closeOk = close <= closed;
      std::printf("target: <= 1.05 bytes per cell shown: %.3f  %s\n", show / shown, showOk ? "met" : "MISSED");
      std::printf("target: bytes to close <= the %.0f cells given back: %.0f  %s\n", closed, close,
                  closeOk ? "met" : "MISSED");
      // A build given with --compare is shown against the targets, not held to them.
      if (p.argv.front() == opt.filedesc) ok = ok && showOk && closeOk;
    }
    return ok ? 0 : 3;
  }

  if (scenario == "screens") {
    for (const Program& p : programs) {
      const Summary& m = sums[p.name];
      std::printf("%s: screen 1 %.0f bytes, screen 2 %.0f bytes\n", p.name.c_str(), m.readyBytes, m.keyBytes);
    }
  }

  if (scenario == "field") {
    // Typing at the end of the text changes one cell and the cursor.
    const Summary& f = sums["filedesc"];
    const Summary& n = sums["nano"];
    bool bytesOk = f.keyBytes <= 8;
    bool echoOk = f.echoMs <= n.echoMs;
    std::printf("target: <= 8 bytes per typed character: %.1f (max %.0f)  %s\n", f.keyBytes, f.keyBytesMax,
                bytesOk ? "met" : "MISSED");
    std::printf("target: median echo no slower than nano's (%.3f ms): %.3f ms  %s\n", n.echoMs, f.echoMs,
                echoOk ? "met" : "MISSED");
    return bytesOk && echoOk ? 0 : 3;
  }
  if (scenario == "memo") {
    // Against the peers that update their cursor-position display on every
    // key (nano -c, mg with column-number-mode): fewer bytes per typed
    // character; and an echo no slower than any peer's.
    const Summary& f = sums["filedesc"];
    const Summary& n = sums["nano -c -b -r 77"];
    const Summary& m = sums["mg auto-fill 77"];
    const Summary& j = sums["jstar"];
    const bool bytesOk = f.keyBytes < n.keyBytes && f.keyBytes < m.keyBytes;
    const double fastest = std::min({n.echoMs, m.echoMs, j.echoMs});
    const bool echoOk = f.echoMs <= fastest;
    std::printf("target: fewer bytes per typed character than nano -c (%.1f) and mg (%.1f): %.1f  %s\n", n.keyBytes,
                m.keyBytes, f.keyBytes, bytesOk ? "met" : "MISSED");
    std::printf("target: median echo no slower than every peer's (fastest %.3f ms): %.3f ms  %s\n", fastest, f.echoMs,
                echoOk ? "met" : "MISSED");
    return bytesOk && echoOk ? 0 : 3;
  }
  if (scenario == "memojstar") {
    const Summary& f = sums["filedesc"];
    const Summary& j = sums["jstar"];
    const bool bytesOk = f.keyBytes < j.keyBytes;
    const bool echoOk = f.echoMs <= j.echoMs;
    std::printf("target: fewer bytes per typed character than jstar at one key a second (%.1f): %.1f  %s\n", j.keyBytes,
                f.keyBytes, bytesOk ? "met" : "MISSED");
    std::printf("target: median echo no slower than jstar's (%.3f ms): %.3f ms  %s\n", j.echoMs, f.echoMs,
                echoOk ? "met" : "MISSED");
    return bytesOk && echoOk ? 0 : 3;
  }
  if (scenario == "screen1terms") {
    // Every screen was exact (a run that is not fails the benchmark).
    const Summary& x = sums["filedesc xterm-256color"];
    const bool bytesOk = x.readyBytes <= 600;
    std::printf("target: screen 1 exact under every type: met\n");
    std::printf("target: <= 600 bytes for screen 1 under xterm-256color: %.0f  %s\n", x.readyBytes,
                bytesOk ? "met" : "MISSED");
    return bytesOk ? 0 : 3;
  }
  if (scenario == "paste") {
    const Summary& f = sums["filedesc"];
    const Summary& n = sums["nano"];
    const double pasted = static_cast<double>(PastedText().size());
    const bool bytesOk = f.keyBytes <= 1.5 * pasted;
    std::printf("pasted %.0f characters: filedesc %.0f bytes in %.3f ms to the last byte, nano %.0f bytes in %.3f ms\n",
                pasted, f.keyBytes, f.settleMs, n.keyBytes, n.settleMs);
    std::printf("target: at most 1.5 x the bytes pasted (%.0f): %.0f  %s\n", 1.5 * pasted, f.keyBytes,
                bytesOk ? "met" : "MISSED");
    return bytesOk ? 0 : 3;
  }
  if (scenario == "screen1") {
    const Summary& f = sums["filedesc"];
    double faster = std::min(sums["nano"].readyMs, sums["mg"].readyMs);
    bool timeOk = f.readyMs <= 0.9 * faster;
    bool bytesOk = f.readyBytes <= 600;
    bool memOk = f.hwmKiB < sums["nano"].hwmKiB;
    std::printf("target: screen 1 in <= 0.9 x the faster peer (%.1f ms): %.1f ms  %s\n", 0.9 * faster, f.readyMs,
                timeOk ? "met" : "MISSED");
    std::printf("target: <= 600 bytes for screen 1: %.0f  %s\n", f.readyBytes, bytesOk ? "met" : "MISSED");
    std::printf("target: VmHWM below nano's (%.0f KiB): %.0f KiB  %s\n", sums["nano"].hwmKiB, f.hwmKiB,
                memOk ? "met" : "MISSED");
    return timeOk && bytesOk && memOk ? 0 : 3;
  }
  return 0;
}
