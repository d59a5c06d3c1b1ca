// Output economy of the memo editor, measured on the in-memory host: how
// many screen cells change, on how many rows, per character typed in the
// middle of a 15-line text, and an estimate of the terminal bytes that this
// costs.
//
// The memo is set up as the description flow sets it up (flow/FlowSettings:
// window (2,9)-(79,23), status line on row 25, right margin 78, at most 15
// lines) over a text of as many lines as the flow allows; the cursor is
// moved to line 8, column 21 with the memo's own keys (^X down, ^D right)
// and then a phrase is typed there in insert mode.
//
// The host sees the screen each time the program waits for a key, so the
// difference between two consecutive frames is the output caused by one key.
// The byte estimate models a terminal updater that sends only changed cells:
// for every run of changed cells on a row, a cursor move ESC [ row ; col H
// (unless the cursor already stands there, or rewriting the few unchanged
// cells in between is cheaper), the cells themselves, an attribute change
// where the attribute differs from the last one sent (ESC [ 3x m, 5 bytes,
// when only the foreground colour changes; ESC [ 0 ; ... m, 12 bytes,
// otherwise; the terminal keeps the last attribute from frame to frame),
// and the final cursor move. It does not use insert-character, which a
// real updater may use for the shifted tail of the line, so it is an upper
// estimate. The pty benchmark (ptybench memoedit) measures the real bytes.
//
// Usage: memoeconomy [--text PHRASE]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flow/FlowSettings.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"

namespace {

struct FrameCost {
  int cells = 0;   // cells that differ from the previous frame
  int rows = 0;    // rows that hold such cells
  long bytes = 0;  // estimated terminal bytes
  bool onlyCurrentAndStatus = true;
};

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
// Bytes of the attribute change from `from` (-1: unknown) to `to`.
int AttrCost(int from, int to) { return from >= 0 && ((from ^ to) & ~0x07) == 0 ? 5 : 12; }
// The attribute the terminal was last given, kept from frame to frame.
int terminalAttr = -1;
int MoveCost(int row, int col) { return 4 + Digits(row) + Digits(col); }

// A MemoryHost that keeps every frame it is shown.
class RecordingHost : public MemoryHost {
 public:
  RecordingHost() : MemoryHost(80, 25, true) {}
  void Present(const Cell* cells, int col, int row, std::uint16_t shape) noexcept override {
    MemoryHost::Present(cells, col, row, shape);
    frames.push_back(shown);
    cursors.emplace_back(col, row);
  }
  std::vector<std::vector<Cell>> frames;
  std::vector<std::pair<int, int>> cursors;
};

// The cost of going from frame a (cursor at ca) to frame b (cursor at cb).
FrameCost Cost(const std::vector<Cell>& a, const std::vector<Cell>& b, std::pair<int, int> ca, std::pair<int, int> cb,
               int currentRow) {
  FrameCost c;
  int curCol = ca.first, curRow = ca.second;
  int& attr = terminalAttr;
  for (int row = 1; row <= 25; ++row) {
    bool rowChanged = false;
    for (int col = 1; col <= 80; ++col) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + (col - 1));
      if (a[i] == b[i]) continue;
      rowChanged = true;
      ++c.cells;
      if (curRow != row || curCol != col) {
        const int gap = col - curCol;
        c.bytes += (curRow == row && gap > 0 && gap < MoveCost(row, col)) ? gap : MoveCost(row, col);
      }
      if (b[i].Attr != attr) {
        c.bytes += AttrCost(attr, b[i].Attr);
        attr = b[i].Attr;
      }
      c.bytes += 1;
      curRow = row;
      curCol = col + 1;
    }
    if (rowChanged) {
      ++c.rows;
      if (row != currentRow && row != FlowBottomRow) c.onlyCurrentAndStatus = false;
    }
  }
  if (curRow != cb.second || curCol != cb.first) c.bytes += MoveCost(cb.second, cb.first);
  return c;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
  std::vector<double> cells, bytes, rows;
  bool economical = true;
};

// Types `phrase` after the `setup` keys in a fresh memo over the text of the
// flow's most lines and measures each typed character.
bool Measure(RecordingHost& host, const std::vector<KeyWord>& setup, const std::string& phrase, Result& r) {
  host.frames.clear();
  host.cursors.clear();
  std::string text;
  for (int line = 1; line <= LongDescriptionMaxLines; ++line) {
    char l[64];
    std::snprintf(l, sizeof l, "Line %02d of the long description, words", line);
    text += l;
    if (line < LongDescriptionMaxLines) text += "\r\n";
  }
  static std::uint8_t buffer[LongDescriptionBufferSize];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0x1A;

  MemoEditor memo;
  if (!InitLongDescriptionMemo(memo, buffer, sizeof buffer)) {
    std::fprintf(stderr, "memoeconomy: memo not built (%u)\n", static_cast<unsigned>(ConstructionStatus));
    return false;
  }
  ConfigureLongDescriptionMemo(memo);
  for (KeyWord k : setup) host.Keys({k});
  host.Type(phrase);
  host.Keys({kb::Esc});
  memo.Process();
  memo.Erase();
  memo.Done();

  // Frame k is shown while key k is awaited: frames[n + j + 1] against
  // frames[n + j] is the output of typed character j.
  const std::size_t n = setup.size();
  for (std::size_t j = 0; j < phrase.size() && n + j + 1 < host.frames.size(); ++j) {
    const std::size_t k = n + j;
    const FrameCost c =
        Cost(host.frames[k], host.frames[k + 1], host.cursors[k], host.cursors[k + 1], LongDescriptionY1 + 7);
    r.cells.push_back(c.cells);
    r.bytes.push_back(static_cast<double>(c.bytes));
    r.rows.push_back(c.rows);
    r.economical = r.economical && c.onlyCurrentAndStatus;
  }
  return true;
}

void Report(const char* where, const Result& r) {
  std::printf("%s: %zu characters typed\n", where, r.cells.size());
  std::printf("  median changed cells per key:  %.1f (max %.0f)\n", Median(r.cells),
              r.cells.empty() ? 0.0 : *std::max_element(r.cells.begin(), r.cells.end()));
  std::printf("  median rows touched per key:   %.1f\n", Median(r.rows));
  std::printf("  estimated bytes per key:       %.1f median (upper estimate, no insert-character)\n", Median(r.bytes));
  std::printf("  only the current row and the status row changed: %s\n", r.economical ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
  std::string phrase = "quick brown fox jumps over";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--text") == 0) phrase = argv[++i];

  RecordingHost host;
  StartScreen(&host);
  if (!StartKeyDispatchers()) {
    std::fprintf(stderr, "memoeconomy: key dispatchers not built\n");
    return 1;
  }
  std::vector<KeyWord> down7(7, kb::Ctrl('X'));
  std::vector<KeyWord> middle = down7, end = down7;
  middle.insert(middle.end(), 20, kb::Ctrl('D'));         // line 8, column 21
  end.insert(end.end(), {kb::Ctrl('Q'), kb::Ctrl('D')});  // line 8, after its end
  Result mid, atEnd;
  if (!Measure(host, middle, phrase, mid) || !Measure(host, end, " " + phrase, atEnd)) return 1;
  std::printf("memo output economy on the in-memory host, %u-line text, typing on line 8 in insert mode\n",
              static_cast<unsigned>(LongDescriptionMaxLines));
  Report("inside the line (column 21, the rest of the line shifts)", mid);
  Report("at the end of the line", atEnd);
  return mid.economical && atEnd.economical ? 0 : 3;
}
