// The memory the memo's undo journal takes, measured on the in-memory host:
// the 400-character paragraph of the pty benchmark's memo scenario is typed
// into a memo set up as the description flow sets it up (flow/FlowSettings:
// window (2,9)-(79,23), right margin 78, at most 15 lines, a 1200-byte
// buffer, the flow's keys with ^U and ^Q ^U),
// and the journal's steps and blocks are counted once the run of typing has
// ended. Then every step is undone, which must give the empty text back, and
// redone, which must give the paragraph; the time of each undo is reported
// (the median of --runs runs).
//
// Usage: memoundo [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTexts.hpp"
#include "base/Allocator.hpp"
#include "flow/FlowSettings.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  std::size_t steps = 0, stepBytes = 0, mirrorBytes = 0;
  long blocks = 0;
  double undoMicros = 0, redoMicros = 0;  // per step
  bool undone = false, redone = false;
};

std::string TextOf(const MemoEditor& m) {
  return std::string(reinterpret_cast<const char*>(m.Buffer), m.TextLength - 1u);
}

// Runs the command loop over `keys` and then Escape; gives the time it took.
double Process(MemoryHost& host, MemoEditor& memo, const std::vector<KeyWord>& keys) {
  for (KeyWord k : keys) host.Keys({k});
  host.Keys({kb::Esc});
  const Clock::time_point t0 = Clock::now();
  memo.Process();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

bool Measure(MemoryHost& host, Figures& f) {
  static std::uint8_t buffer[LongDescriptionBufferSize];
  buffer[0] = 0x1A;
  MemoEditor memo;
  if (!InitLongDescriptionMemo(memo, buffer, sizeof buffer)) {
    std::fprintf(stderr, "memoundo: memo not built (%u)\n", static_cast<unsigned>(ConstructionStatus));
    return false;
  }
  ConfigureLongDescriptionMemo(memo);
  memo.Process();  // Escape after the script: the window drawn, the journal started
  const long drawn = alloc_control::Outstanding();
  host.Type(kParagraph);
  memo.Process();
  const std::string paragraph = TextOf(memo);
  f.steps = memo.Journal.StepCount();
  f.stepBytes = memo.Journal.StepBytes();
  f.mirrorBytes = memo.Journal.MirrorBytes();
  f.blocks = alloc_control::Outstanding() - drawn + 1;  // the steps and the mirror

  f.undoMicros = Process(host, memo, std::vector<KeyWord>(f.steps, kb::Ctrl('U'))) / static_cast<double>(f.steps);
  f.undone = TextOf(memo).empty();
  std::vector<KeyWord> redo;
  for (std::size_t i = 0; i < f.steps; ++i) redo.insert(redo.end(), {kb::Ctrl('Q'), kb::Ctrl('U')});
  f.redoMicros = Process(host, memo, redo) / static_cast<double>(f.steps);
  f.redone = TextOf(memo) == paragraph;
  memo.Erase();
  memo.Done();
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));

  MemoryHost host(80, 25, true);
  StartScreen(&host);
  if (!StartKeyDispatchers()) {
    std::fprintf(stderr, "memoundo: key dispatchers not built\n");
    return 1;
  }
  AddMemoFlowBindings(MemoDispatcher);

  Figures f;
  std::vector<double> undo, redo;
  bool ok = true;
  for (int r = 0; r < runs; ++r) {
    if (!Measure(host, f)) return 1;
    undo.push_back(f.undoMicros);
    redo.push_back(f.redoMicros);
    ok = ok && f.undone && f.redone;
  }
  std::printf("memo undo journal after the %zu-character paragraph, flow settings, in-memory host\n",
              std::strlen(kParagraph));
  std::printf("  steps kept:          %zu\n", f.steps);
  std::printf("  bytes of the steps:  %zu (limit %zu)\n", f.stepBytes, UndoJournal::DefaultLimit);
  std::printf("  bytes of the mirror: %zu\n", f.mirrorBytes);
  std::printf("  journal in all:      %zu bytes in %ld blocks\n", f.stepBytes + f.mirrorBytes, f.blocks);
  std::printf("  undo of every step gives the empty text: %s; redo of every step the paragraph: %s\n",
              f.undone ? "yes" : "NO", f.redone ? "yes" : "NO");
  std::printf("  time per undo: %.2f us, per redo: %.2f us (median of %d runs, whole command loop)\n", Median(undo),
              Median(redo), runs);
  return ok ? 0 : 3;
}
