// How the memo's whole-text operations scale with the text: ReformatAll and
// cursor walks over buffers from 1 KB up to a full 65,000 bytes, on the
// in-memory host (no terminal), built optimised by bench/run.sh.
//
// Texts: paragraphs of 6 lines of about 40 characters (words of 3 to 9
// letters), separated by empty lines, filling the buffer up to `size` bytes.
// The memo is set up in the description flow's window with its right margin
// (flow/FlowSettings: (2,9)-(79,23), 78), except that MaxLines is lifted, so
// that every line fits, and without a status line. The row "flow" is the
// description flow's own memo: a 1,200-byte buffer holding 15 such lines,
// under the flow's limit of 15 lines.
//
//   - ReformatAll: the median time of refilling the whole text to column 77
//     (the text is rebuilt before each run; the small texts are timed more
//     often, so that each size has as many samples as the time they take
//     allows); "refilled" is the number of lines afterwards. "growth" is
//     its time at 65,000 bytes over its time at 1 KB.
//   - cursor walk: cmdDown from line 1 to the last line, then cmdUp back,
//     each step as the command loop does it (AfterCommand, then the command);
//     reported per line walked, so a constant figure means a linear cost.
//   - jumps: cmdTextEnd then cmdTextStart, as one pair.
//
// Usage: memoscaling [--runs N]; exits 3 when ReformatAll of the largest
// text takes more than 0.4 ms or grows more than 80 times from 1 KB, or when
// the walk's cost per line at the largest size is more than 3 times the
// cost at the smallest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "flow/FlowSettings.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "windows/WindowPile.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A text of paragraphs that fills `size` - 3 bytes at most, and has at
// most `maxLines` lines.
std::string MakeText(std::size_t size, int maxLines = 32767) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> len(3, 9), letter('a', 'z');
  std::string text, line;
  int lines = 0;
  for (;;) {
    std::string word;
    for (int i = len(rng); i > 0; --i) word += static_cast<char>(letter(rng));
    if (line.size() + 1 + word.size() > 40) {
      std::string add = (text.empty() ? "" : "\r\n") + line;
      if (++lines % 6 == 0) add += "\r\n";
      if (text.size() + add.size() > size - 3 || lines > maxLines) break;
      text += add;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return text;
}

struct Memo {
  std::vector<std::uint8_t> buffer;
  MemoEditor memo;

  bool Make(const std::string& text, std::size_t size, std::uint16_t maxLines = 32767) {
    memo.Done();
    buffer.assign(size, 0);
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = 0x1A;
    if (!InitLongDescriptionMemo(memo, buffer.data(), static_cast<std::uint16_t>(size))) return false;
    memo.SetRightMargin(LongDescriptionRightMargin);
    memo.SetMaxLines(maxLines);
    memo.Draw();
    memo.Options |= moProcessing;
    return true;
  }
  // One command as the command loop applies it.
  void Step(CommandCode c) {
    memo.CommandOk = true;
    memo.AfterCommand();
    memo.ApplyCommand(c, 0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: memoscaling [--runs N]\n");
      return 2;
    }
  }
  MemoryHost host(80, 25, true);
  StartScreen(&host);
  if (!StartKeyDispatchers()) return 1;

  // The median time of ReformatAll over `text` in a buffer of `size`, in
  // microseconds, and the line count before and after.
  const auto timeReformat = [runs](const std::string& text, std::size_t size, std::uint16_t maxLines,
                                   std::int32_t& lines, std::int32_t& refilled) {
    Memo m;
    std::vector<double> times;
    const int samples = runs * static_cast<int>(std::max<std::size_t>(1, 16000 / size));
    for (int r = 0; r < samples; ++r) {
      if (!m.Make(text, size, maxLines)) return -1.0;
      lines = m.memo.LineCount;
      const auto t0 = Clock::now();
      m.memo.ReformatAll();
      times.push_back(Ms(Clock::now() - t0) * 1000.0);
      refilled = m.memo.LineCount;
    }
    m.memo.Done();
    return Median(times);
  };

  const std::size_t sizes[] = {1024, 4000, 16000, 65000};
  std::printf("memo scaling: medians of %d runs, in-memory host\n", runs);
  std::printf("%8s %7s %9s %14s %14s %11s %10s\n", "bytes", "lines", "refilled", "ReformatAll us", "walk ns/line",
              "walk lines", "jumps us");
  std::int32_t lines = 0, refilled = 0;
  const std::string flowText = MakeText(LongDescriptionBufferSize, LongDescriptionMaxLines);
  const double flow = timeReformat(flowText, LongDescriptionBufferSize, LongDescriptionMaxLines, lines, refilled);
  if (flow < 0) return 1;
  std::printf("%8zu %7d %9d %14.1f %14s %11s %10s  flow\n", flowText.size(), lines, refilled, flow, "", "", "");
  double reformatSmallest = 0, reformatLargest = 0, walkSmallest = 0, walkLargest = 0;
  for (std::size_t size : sizes) {
    const std::string text = MakeText(size);
    const double rf = timeReformat(text, size, 32767, lines, refilled);
    if (rf < 0) return 1;
    Memo m;
    std::vector<double> walk, jumps;
    for (int r = 0; r < runs; ++r) {
      if (!m.Make(text, size)) return 1;
      auto t0 = Clock::now();
      for (std::int32_t i = 1; i < lines; ++i) m.Step(cmdDown);
      for (std::int32_t i = 1; i < lines; ++i) m.Step(cmdUp);
      walk.push_back(Ms(Clock::now() - t0) * 1e6 / (2.0 * (lines - 1)));
      if (m.memo.CurLine != 1) {
        std::fprintf(stderr, "memoscaling: the walk did not come back to line 1\n");
        return 1;
      }

      t0 = Clock::now();
      m.Step(cmdTextEnd);
      m.Step(cmdTextStart);
      jumps.push_back(Ms(Clock::now() - t0) * 1000.0);
    }
    const double wk = Median(walk), jp = Median(jumps);
    std::printf("%8zu %7d %9d %14.1f %14.0f %11d %10.1f\n", text.size(), lines, refilled, rf, wk, 2 * (lines - 1), jp);
    if (size == sizes[0]) {
      reformatSmallest = rf;
      walkSmallest = wk;
    }
    reformatLargest = rf;
    walkLargest = wk;
    m.memo.Done();
  }
  const double growth = reformatLargest / reformatSmallest;
  const bool reformatOk = reformatLargest <= 400.0;
  const bool growthOk = growth <= 80.0;
  const bool walkOk = walkLargest <= 3.0 * walkSmallest;
  std::printf("target: ReformatAll of a full 65,000-byte buffer at most 0.4 ms: %.3f ms  %s\n",
              reformatLargest / 1000.0, reformatOk ? "met" : "MISSED");
  std::printf("target: ReformatAll grows at most 80 times from 1 KB to 65,000 bytes: %.0f times  %s\n", growth,
              growthOk ? "met" : "MISSED");
  std::printf(
      "target: cursor walk linear in the distance (cost per line at 65,000 bytes within 3x of 1 KB): "
      "%.0f vs %.0f ns  %s\n",
      walkLargest, walkSmallest, walkOk ? "met" : "MISSED");
  return reformatOk && growthOk && walkOk ? 0 : 3;
}
