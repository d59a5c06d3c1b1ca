// The distance of the program's output to the fewest bytes: for each step
// of a scripted session, under each terminal type, the bytes the program
// sends against the fewest that the type's capabilities allow for the same
// change of the screen (ByteModel), read through the emulator of the
// end-to-end tests in an 80x25 pty.
//
// The session: screen 1; F1 and the key that closes the help; Ctrl-L; the
// 50-character short description typed one key at a time; Enter (screen
// 2); Ctrl-L; F1 and its close; the paragraph of BenchTexts.hpp typed one
// key at a time; a bracketed paste of 400 characters in 6 lines; Ctrl-L.
// The first screen is weighed without the mode strings the program sets up
// first (everything before its own reset for its first repaint; keypad,
// paste, meta and insert modes, scroll regions and cursor styles after it);
// every other step as it is. A repaint is weighed as a whole screen on a
// terminal whose screen is unknown.
//
// Then the slow line: the pty at 9600 baud, the session of start-up, the
// short description, Enter, the paragraph, ^B and F2, in all against the
// fewest bytes in all (the first screen's mode strings and the leaving
// sequence of F2 counted as they are on both sides), and its line time.
//
// Usage: bytesbench [--filedesc PATH] [--compare NAME=PATH]... [--term TERM]...
//                   [--key-quiet MS]
// Each program (filedesc, then the builds to compare) runs once per terminal
// type, interleaved. Goals, for filedesc: every step within 1.15 times the
// fewest bytes under every type, and the slow-line session within 1.10.
#include <termios.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BenchTexts.hpp"
#include "ByteModel.hpp"
#include "PtySession.hpp"

namespace {

struct Options {
  std::vector<std::pair<std::string, std::string>> programs;  // name, path; filedesc first
  std::vector<std::string> terms;
  int keyQuietMs = 20;
};

// One measured step: what the program sent, and the fewest bytes.
struct Step {
  std::string name;
  std::size_t bytes = 0, fewest = 0;
};

// A run of the program through the session's keys, step by step.
class Run {
 public:
  Run(const ByteModel& model, const Options& opt) : model_(model), opt_(opt) {}

  bool Start(const std::string& path, const std::string& term, speed_t baud) {
    PtyOptions o;
    o.dir = dir_.Path();
    o.term = term;
    o.argv = {path};
    o.baud = baud;
    if (!s_.Start(o) || !s_.WaitForText("Short Desc", 10000) || !s_.WaitSettled(200, 10000)) {
      error_ = "the first screen did not come: " + s_.Error() + "\n" + s_.ScreenText();
      return false;
    }
    Follow();
    shot_ = TakeShot(s_, lineSet_);
    const std::string& out = s_.RawOutput();
    modes_ = ModeBytes(out);
    steps_.push_back({"screen 1 (modes aside)", out.size() - modes_, model_.Whole(shot_)});
    return true;
  }

  // `keys` (a key script, or raw bytes with `raw`) as one step, weighed as
  // a change, or as a whole screen (a repaint).
  void Key(const std::string& name, const std::string& keys, bool raw = false, bool whole = false) {
    s_.Mark();
    if (raw) {
      s_.Send(keys);
    } else {
      s_.Type(keys);
    }
    s_.WaitUntil([&] { return s_.OutputSinceMark() || s_.Exited(); }, 1000);
    s_.WaitSettled(opt_.keyQuietMs, 5000);
    Follow();
    const ScreenShot next = TakeShot(s_, lineSet_);
    const std::size_t fewest = whole ? model_.Whole(next) : model_.Change(shot_, next);
    if (!steps_.empty() && steps_.back().name == name) {
      steps_.back().bytes += s_.BytesSinceMark();
      steps_.back().fewest += fewest;
    } else {
      steps_.push_back({name, s_.BytesSinceMark(), fewest});
    }
    shot_ = next;
  }

  // The characters of `text`, one key each, as one step.
  void Typed(const std::string& name, const std::string& text) {
    for (char c : text) Key(name, std::string(1, c), true);
  }

  // The last step's bytes count as mode strings on both sides (leaving).
  void CountLastAsModes() { steps_.back().fewest = steps_.back().bytes; }

  const std::vector<Step>& Steps() const { return steps_; }
  std::size_t Modes() const { return modes_; }
  const std::string& Error() const { return error_; }

 private:
  // Whether the line-drawing set is selected after the output so far (the
  // emulator does not tell): SO and SI, ESC ( 0 and ESC ( B.
  void Follow() {
    const std::string& out = s_.RawOutput();
    for (; seen_ < out.size(); ++seen_) {
      if (out[seen_] == 0x0E || out[seen_] == 0x0F) lineSet_ = out[seen_] == 0x0E;
      if (out[seen_] == 0x1B && out.compare(seen_, 3, "\x1b(0") == 0) lineSet_ = true;
      if (out[seen_] == 0x1B && out.compare(seen_, 3, "\x1b(B") == 0) lineSet_ = false;
    }
  }

  // The bytes of the first output that set modes rather than draw:
  // everything before the program's own reset (the last sgr0 before the
  // first clear; curses' start-up and the program's modes), and after it
  // the keypad, paste, meta and insert modes, scroll regions and cursor
  // styles.
  std::size_t ModeBytes(const std::string& out) const {
    const TermCaps& caps = model_.Caps();
    std::size_t clear = caps.clear != nullptr ? out.find(caps.clear) : std::string::npos;
    if (clear == std::string::npos) clear = out.size();
    std::size_t reset = caps.sgr0 != nullptr ? out.rfind(caps.sgr0, clear) : std::string::npos;
    if (reset == std::string::npos) reset = 0;
    std::size_t modes = reset;
    std::string rest = out.substr(reset);
    for (const char* fixed :
         {caps.smkx, caps.smcup, caps.enacs, "\x1b[4l", "\x1b[?7h", "\x1b[?2004h", "\x1b[?1036s\x1b[?1036h"}) {
      if (fixed == nullptr) continue;
      for (std::size_t at; (at = rest.find(fixed)) != std::string::npos;) {
        rest.erase(at, std::strlen(fixed));
        modes += std::strlen(fixed);
      }
    }
    // CSI digits ; digits r (a scroll region), CSI digit SP q (a cursor style).
    for (std::size_t i = 0; i + 2 < rest.size(); ++i) {
      if (rest[i] != 0x1B || rest[i + 1] != '[') continue;
      std::size_t j = i + 2;
      while (j < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[j])) || rest[j] == ';')) ++j;
      std::size_t end = 0;
      if (j < rest.size() && rest[j] == 'r') end = j + 1;
      if (j + 1 < rest.size() && rest[j] == ' ' && rest[j + 1] == 'q') end = j + 2;
      if (end == 0) continue;
      modes += end - i;
      rest.erase(i, end - i);
      --i;
    }
    return modes;
  }

  const ByteModel& model_;
  const Options& opt_;
  TempDir dir_;
  PtySession s_;
  ScreenShot shot_;
  std::vector<Step> steps_;
  std::size_t modes_ = 0, seen_ = 0;
  bool lineSet_ = false;
  std::string error_;
};

// The session's steps.
bool Session(Run& r, const std::string& path, const std::string& term) {
  if (!r.Start(path, term, 0)) return false;
  r.Key("F1 in the field", "{F1}");
  r.Key("its close in the field", "x");
  r.Key("^L on screen 1", "{^L}", false, true);
  r.Typed("the field typed (50 keys)", kShortDescription);
  r.Key("screen 2 (Enter)", "{Enter}");
  r.Key("^L on screen 2", "{^L}", false, true);
  r.Key("F1 in the memo", "{F1}");
  r.Key("its close in the memo", "x");
  r.Typed("the memo typed (" + std::to_string(std::strlen(kParagraph)) + " keys)", kParagraph);
  r.Key("a paste (400 characters)", "\x1b[200~" + PastedText() + "\x1b[201~", true);
  r.Key("^L with the text", "{^L}", false, true);
  return true;
}

// The slow line's session.
bool SlowSession(Run& r, const std::string& path, const std::string& term) {
  if (!r.Start(path, term, B9600)) return false;
  r.Typed("the field typed", kShortDescription);
  r.Key("Enter", "{Enter}");
  r.Typed("the memo typed", kParagraph);
  r.Key("^B", "{^B}");
  r.Key("F2", "{F2}");
  r.CountLastAsModes();
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bytesbench [--filedesc PATH] [--compare NAME=PATH]... [--term TERM]... [--key-quiet MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  opt.programs.emplace_back("filedesc", FiledescBinary());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--filedesc") {
      opt.programs.front().second = next();
    } else if (a == "--compare") {
      const std::string v = next();
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos) return Usage();
      opt.programs.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--term") {
      opt.terms.push_back(next());
    } else if (a == "--key-quiet") {
      opt.keyQuietMs = std::max(1, std::atoi(next().c_str()));
    } else {
      return Usage();
    }
  }
  if (opt.terms.empty()) opt.terms = {"xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100"};

  bool stepsMet = true, slowMet = true;
  std::vector<std::string> missed;
  for (const std::string& term : opt.terms) {
    ByteModel model;
    if (!model.SetUp(term.c_str())) {
      std::fprintf(stderr, "bytesbench: terminal type %s is not known\n", term.c_str());
      return 1;
    }
    // Each program's session, then each one's slow line, interleaved.
    std::vector<std::vector<Step>> steps, slow;
    std::vector<std::size_t> modes, slowModes;
    for (const auto& [name, path] : opt.programs) {
      Run r(model, opt);
      if (!Session(r, path, term)) {
        std::fprintf(stderr, "bytesbench: %s under %s: %s\n", name.c_str(), term.c_str(), r.Error().c_str());
        return 1;
      }
      steps.push_back(r.Steps());
      modes.push_back(r.Modes());
    }
    for (const auto& [name, path] : opt.programs) {
      Run r(model, opt);
      if (!SlowSession(r, path, term)) {
        std::fprintf(stderr, "bytesbench: %s under %s at 9600 baud: %s\n", name.c_str(), term.c_str(),
                     r.Error().c_str());
        return 1;
      }
      slow.push_back(r.Steps());
      slowModes.push_back(r.Modes());
    }

    std::printf("\nTERM=%s: bytes sent / the fewest bytes (the model's, for each program's own screens)\n",
                term.c_str());
    std::printf("%-30s", "step");
    for (const auto& [name, path] : opt.programs) std::printf(" %16s", name.c_str());
    std::printf("\n%-30s", "screen 1 in all (its modes)");
    for (std::size_t p = 0; p < steps.size(); ++p) {
      char cell[40];
      std::snprintf(cell, sizeof cell, "%zu (%zu)", steps[p].front().bytes + modes[p], modes[p]);
      std::printf(" %16s", cell);
    }
    std::printf("\n");
    for (std::size_t k = 0; k < steps.front().size(); ++k) {
      std::printf("%-30s", steps.front()[k].name.c_str());
      for (std::size_t p = 0; p < steps.size(); ++p) {
        const Step& st = steps[p][k];
        const double ratio = st.fewest > 0 ? static_cast<double>(st.bytes) / static_cast<double>(st.fewest) : 1.0;
        char cell[40];
        std::snprintf(cell, sizeof cell, "%zu/%zu %.2f", st.bytes, st.fewest, ratio);
        std::printf(" %16s", cell);
        if (p == 0 && ratio > 1.15) {
          stepsMet = false;
          missed.push_back(term + ": " + st.name);
        }
      }
      std::printf("\n");
    }
    std::printf("%-30s", "at 9600 baud, in all");
    for (std::size_t p = 0; p < slow.size(); ++p) {
      std::size_t bytes = slowModes[p], fewest = slowModes[p];
      for (const Step& st : slow[p]) {
        bytes += st.bytes;
        fewest += st.fewest;
      }
      const double ratio = static_cast<double>(bytes) / static_cast<double>(fewest);
      char cell[48];
      std::snprintf(cell, sizeof cell, "%zu/%zu %.2f %.1fs", bytes, fewest, ratio, static_cast<double>(bytes) / 960.0);
      std::printf(" %16s", cell);
      if (p == 0 && ratio > 1.10) {
        slowMet = false;
        missed.push_back(term + ": at 9600 baud");
      }
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("\ngoal: every step within 1.15 x the fewest bytes under every type: %s\n", stepsMet ? "met" : "MISSED");
  std::printf("goal: the session at 9600 baud within 1.10 x the fewest bytes: %s\n", slowMet ? "met" : "MISSED");
  for (const std::string& m : missed) std::printf("  over: %s\n", m.c_str());
  return stepsMet && slowMet ? 0 : 3;
}
