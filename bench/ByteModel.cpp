// The fewest bytes a change of the screen can be sent in; the model is in
// ByteModel.hpp.
#include "ByteModel.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "terminal/GlyphTable.hpp"

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;

// The same colours and rendition (the character aside).
bool SameRendition(const TermCell& a, const TermCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline && a.blink == b.blink &&
         a.reverse == b.reverse;
}

bool SameLook(const TermCell& a, const TermCell& b) { return a.ch == b.ch && SameRendition(a, b); }

std::size_t Utf8Length(char32_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4; }

std::size_t SequenceLength(bool built, const CapSequence& s) { return built ? s.len : kNever; }

}  // namespace

// What the model knows of the terminal while it encodes.
struct ByteModel::State {
  int row = -1, col = -1;  // -1 unknown; col == cols: waiting at the right margin
  TermCell pen;
  bool penKnown = false;
  int set = -1;  // the line-drawing set: -1 unknown, 0 out, 1 in
};

ScreenShot TakeShot(const PtySession& s, bool lineSet) {
  ScreenShot shot;
  shot.cells.reserve(ScreenShot::rows * ScreenShot::cols);
  for (int r = 1; r <= ScreenShot::rows; ++r)
    for (int c = 1; c <= ScreenShot::cols; ++c) shot.cells.push_back(s.Cell(r, c));
  shot.row = s.CursorRow() - 1;
  shot.col = s.CursorCol() - 1;
  shot.cursorVisible = s.CursorVisible();
  shot.pen = s.Pen();
  shot.lineSet = lineSet;
  return shot;
}

bool ByteModel::SetUp(const char* term) { return caps_.FetchFor(term) && caps_.cup != nullptr; }

std::size_t ByteModel::Len(const char* cap) const { return cap != nullptr ? std::strlen(cap) : 0; }

// Whether an erase can make a cell of `look`: a blank in the pen's colours
// and bold where the erase fills with the pen, else in the terminal's own.
bool ByteModel::Erasable(const TermCell& look) const {
  if (look.ch != U' ' || look.underline || look.blink || look.reverse) return false;
  return caps_.bce || (look.fg.kind == TermColor::Default && look.bg.kind == TermColor::Default && !look.bold);
}

// The byte that writes single box line `u` from the line-drawing set, 0
// where the set does not serve for it.
char ByteModel::LineLetter(char32_t u) const {
  if (!caps_.lineSetInUtf8 || caps_.smacs == nullptr || caps_.rmacs == nullptr || caps_.acsc == nullptr) return 0;
  const char letter = GlyphTable::BoxLetterOf(u);
  if (letter == 0) return 0;
  for (const char* p = caps_.acsc; p[0] != '\0' && p[1] != '\0'; p += 2)
    if (p[0] == letter) return p[1] > 0x20 && p[1] < 0x7F ? p[1] : '\0';
  return 0;
}

// The bytes of cell `c`'s character, the switch of the line-drawing set
// included, the cheaper way; `fromSet` tells which.
std::size_t ByteModel::GlyphCost(const State& st, const TermCell& c, bool& fromSet) const {
  const std::size_t plain = Utf8Length(c.ch) + (st.set == 0 ? 0 : Len(caps_.rmacs));
  fromSet = false;
  if (LineLetter(c.ch) == 0) return plain;
  const std::size_t inSet = 1 + (st.set == 1 ? 0 : Len(caps_.smacs));
  fromSet = inSet < plain || (inSet == plain && st.set == 1);
  return fromSet ? inSet : plain;
}

// The bytes that give the pen `look`'s rendition: what differs added, or
// sgr0 and all the look needs; `st` takes the rendition.
std::size_t ByteModel::PenCost(State& st, const TermCell& look) const {
  CapSequence s;
  const auto flags = [&](const TermCell& from) {
    std::size_t n = 0;
    if (look.bold && !from.bold) n += Len(caps_.bold);
    if (look.blink && !from.blink) n += Len(caps_.blink);
    if (look.reverse && !from.reverse) n += Len(caps_.rev);
    if (look.underline && !from.underline) n += Len(caps_.smul);
    return n;
  };
  const auto colours = [&](const TermCell& from) {
    std::size_t n = 0;
    if (look.fg != from.fg && look.fg.kind == TermColor::Indexed) n += SequenceLength(caps_.Setaf(s, look.fg.index), s);
    if (look.bg != from.bg && look.bg.kind == TermColor::Indexed) n += SequenceLength(caps_.Setab(s, look.bg.index), s);
    return n;
  };
  const TermCell plain;
  const std::size_t reset = Len(caps_.sgr0) + flags(plain) + colours(plain);
  std::size_t added = kNever;
  const TermCell& p = st.pen;
  const bool canAdd = st.penKnown && !(p.bold && !look.bold) && !(p.blink && !look.blink) &&
                      !(p.reverse && !look.reverse) && !(p.underline && !look.underline) &&
                      !(look.fg.kind == TermColor::Default && p.fg.kind != TermColor::Default) &&
                      !(look.bg.kind == TermColor::Default && p.bg.kind != TermColor::Default);
  if (canAdd) added = flags(p) + colours(p);
  if (added > reset) {
    const bool sgr0EndsSet = caps_.sgr0 != nullptr && caps_.rmacs != nullptr && std::strstr(caps_.sgr0, caps_.rmacs);
    st.set = sgr0EndsSet ? 0 : -1;
  }
  st.pen = look;
  st.pen.ch = U' ';
  st.penKnown = true;
  return std::min(added, reset);
}

// The bytes of the cheapest move of the cursor from where `st` has it to
// (row, col), the cells in between written again among the ways.
std::size_t ByteModel::MoveCost(const State& st, const ScreenShot& to, int row, int col) const {
  if (st.row == row && st.col == col) return 0;
  CapSequence s;
  std::size_t best = SequenceLength(caps_.Cup(s, row, col), s);
  const auto consider = [&](std::size_t n) { best = std::min(best, n); };
  if (row == 0 && col == 0 && caps_.home != nullptr) consider(Len(caps_.home));
  const bool waiting = st.col >= ScreenShot::cols;
  if (st.row == row && st.col >= 0) {
    if (caps_.Hpa(s, col)) consider(s.len);
    if (col == 0 && caps_.cr != nullptr) consider(Len(caps_.cr));
    if (!waiting && col < st.col && caps_.cub1 != nullptr)
      consider(static_cast<std::size_t>(st.col - col) * Len(caps_.cub1));
    if (!waiting && col > st.col) {
      if (col == st.col + 1 && caps_.cuf1 != nullptr) consider(Len(caps_.cuf1));
      if (caps_.Cuf(s, col - st.col)) consider(s.len);
      std::size_t again = 0;
      for (int c = st.col; c < col && again < best; ++c) {
        const TermCell& cell = to.At(row, c);
        bool fromSet = false;
        if (!st.penKnown || !SameRendition(cell, st.pen)) again = kNever;
        const std::size_t n = GlyphCost(st, cell, fromSet);
        again += (fromSet ? st.set == 1 : st.set == 0) ? n : kNever;
      }
      consider(again);
    }
  }
  if (st.col == col && st.row >= 0 && !waiting) {
    if (caps_.Vpa(s, row)) consider(s.len);
    if (row == st.row - 1 && caps_.cuu1 != nullptr) consider(Len(caps_.cuu1));
  }
  if (row == st.row + 1 && col == 0 && st.col >= 0 && caps_.cr != nullptr && caps_.cud1 != nullptr)
    consider(Len(caps_.cr) + Len(caps_.cud1));
  return best;
}

// Writes `n` cells of row `row` from `col` on, one by one, from the cursor
// there; their bytes.
std::size_t ByteModel::PutCells(State& st, const ScreenShot& to, int row, int col, int n) const {
  std::size_t cost = 0;
  for (int c = col; c < col + n; ++c) {
    const TermCell& cell = to.At(row, c);
    cost += PenCost(st, cell);
    bool fromSet = false;
    cost += GlyphCost(st, cell, fromSet);
    st.set = fromSet ? 1 : 0;
    if (c + 1 < ScreenShot::cols) {
      st.col = c + 1;
    } else if (caps_.wrapWaits) {
      st.col = ScreenShot::cols;
    } else {
      st.row = st.col = -1;
    }
  }
  return cost;
}

// The changed cells of row `row`, left to right; their bytes.
std::size_t ByteModel::Row(State& st, const ScreenShot& to, const std::vector<char>& changed, int row) const {
  std::size_t cost = 0;
  const auto isChanged = [&](int c) { return changed[static_cast<std::size_t>(row * ScreenShot::cols + c)] != 0; };
  for (int c = 0; c < ScreenShot::cols;) {
    if (!isChanged(c)) {
      ++c;
      continue;
    }
    cost += MoveCost(st, to, row, c);
    st.row = row;
    st.col = c;
    const TermCell& look = to.At(row, c);
    int end = c + 1;  // the run of cells like this one
    while (end < ScreenShot::cols && SameLook(to.At(row, end), look)) ++end;
    int last = c;  // its last changed cell
    for (int k = c; k < end; ++k)
      if (isChanged(k)) last = k;
    const int n = last - c + 1;
    CapSequence s;
    // Each way on a copy of the state; the cheapest is taken. Written one
    // by one, the run's unchanged cells are moved over or written again,
    // whichever is shorter; only its first changed stretch is written here,
    // the rest weighed again at the next step.
    int stretch = 1;
    while (c + stretch <= last && isChanged(c + stretch)) ++stretch;
    State plainSt = st;
    std::size_t plain = PutCells(plainSt, to, row, c, stretch);
    const State afterStretch = plainSt;
    const std::size_t stretchCost = plain;
    for (int k = c + stretch; k <= last; ++k) {
      if (!isChanged(k)) continue;
      plain += MoveCost(plainSt, to, row, k);
      plainSt.row = row;
      plainSt.col = k;
      plain += PutCells(plainSt, to, row, k, 1);
    }
    State repeatSt = st;
    std::size_t repeat = kNever;
    bool fromSet = false;
    // A repeat leaves the cursor short of the last column (see the header):
    // the cells after it are written one by one.
    const int repeated = std::min(n, ScreenShot::cols - 2 - c);
    if (repeated >= 2 && caps_.Rep(s, repeated)) {
      repeat = PenCost(repeatSt, look) + GlyphCost(repeatSt, look, fromSet) + s.len - 1;
      if (fromSet) repeat = kNever;  // a repeat of a symbol of the set is not relied on
      repeatSt.set = 0;
      repeatSt.col = c + repeated;
      repeat += PutCells(repeatSt, to, row, c + repeated, n - repeated);
    }
    State eraseSt = st;
    std::size_t erase = kNever;
    std::size_t toEnd = kNever;
    if (Erasable(look)) {
      const std::size_t pen = caps_.bce ? PenCost(eraseSt, look) : 0;
      if (caps_.Ech(s, n)) erase = pen + s.len;
      if (end == ScreenShot::cols && caps_.el != nullptr) toEnd = pen + Len(caps_.el);
    }
    // The ways leave the cursor in different places: each is weighed with
    // the move on to the row's next change (made at the next step).
    int next = last + 1;
    while (next < ScreenShot::cols && !isChanged(next)) ++next;
    const auto onward = [&](const State& s, std::size_t bytes) {
      return bytes >= kNever || next >= ScreenShot::cols ? bytes : bytes + MoveCost(s, to, row, next);
    };
    const std::size_t ways[] = {onward(plainSt, plain), onward(repeatSt, repeat), onward(eraseSt, erase), toEnd};
    const std::size_t least = std::min({ways[0], ways[1], ways[2], ways[3]});
    if (least == ways[3]) {
      cost += toEnd;
      st = eraseSt;
      break;
    }
    if (least == ways[2]) {
      cost += erase;
      st = eraseSt;
    } else if (least == ways[1]) {
      cost += repeat;
      st = repeatSt;
    } else {
      cost += stretchCost;
      st = afterStretch;
      c += stretch;
      continue;
    }
    c += n;
  }
  return cost;
}

// The changed cells and the cursor put on its place, the cheapest of the
// plain order and the trips through sc and rc.
std::size_t ByteModel::Plan(State st, const ScreenShot& to, const std::vector<char>& changed) const {
  std::vector<int> rows;
  for (int r = 0; r < ScreenShot::rows; ++r)
    for (int c = 0; c < ScreenShot::cols; ++c)
      if (changed[static_cast<std::size_t>(r * ScreenShot::cols + c)] != 0) {
        rows.push_back(r);
        break;
      }
  const auto finish = [&](State& s) { return to.cursorVisible ? MoveCost(s, to, to.row, to.col) : 0; };
  State plainSt = st;
  std::size_t best = 0;
  for (int r : rows) best += Row(plainSt, to, changed, r);
  best += finish(plainSt);
  if (!to.cursorVisible || caps_.sc == nullptr || caps_.rc == nullptr || !caps_.restoreKeepsPen) return best;
  const std::size_t trip = Len(caps_.sc) + Len(caps_.rc);
  // The rows before row `rows[k]`, the cursor, sc, the rest, rc; and the
  // cursor's row first.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    State s = st;
    std::size_t cost = trip;
    for (std::size_t i = 0; i < k; ++i) cost += Row(s, to, changed, rows[i]);
    cost += finish(s);
    for (std::size_t i = k; i < rows.size(); ++i) cost += Row(s, to, changed, rows[i]);
    best = std::min(best, cost);
  }
  if (std::find(rows.begin(), rows.end(), to.row) != rows.end()) {
    State s = st;
    std::size_t cost = trip + Row(s, to, changed, to.row);
    cost += finish(s);
    for (int r : rows)
      if (r != to.row) cost += Row(s, to, changed, r);
    best = std::min(best, cost);
  }
  return best;
}

std::size_t ByteModel::Change(const ScreenShot& from, const ScreenShot& to) const {
  State st;
  st.row = from.row;
  st.col = from.col;
  st.pen = from.pen;
  st.penKnown = true;
  st.set = from.lineSet ? 1 : 0;
  std::vector<char> changed(to.cells.size());
  for (std::size_t i = 0; i < to.cells.size(); ++i) changed[i] = SameLook(from.cells[i], to.cells[i]) ? 0 : 1;
  std::size_t cost = 0;
  if (from.cursorVisible != to.cursorVisible) cost += Len(to.cursorVisible ? caps_.cnorm : caps_.civis);
  return cost + Plan(st, to, changed);
}

std::size_t ByteModel::Whole(const ScreenShot& to) const {
  // The clear in the terminal's own colours, or, where it fills with the
  // pen, in the picture's commonest blank that an erase can make.
  std::vector<TermCell> blanks(1);
  if (caps_.bce) {
    std::vector<std::pair<int, std::size_t>> counts;  // count, index of a cell of that look
    for (std::size_t i = 0; i < to.cells.size(); ++i) {
      if (!Erasable(to.cells[i])) continue;
      auto it = std::find_if(counts.begin(), counts.end(),
                             [&](const auto& e) { return SameLook(to.cells[e.second], to.cells[i]); });
      if (it == counts.end()) {
        counts.emplace_back(1, i);
      } else {
        ++it->first;
      }
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    if (most != counts.end()) blanks.push_back(to.cells[most->second]);
  }
  std::size_t best = kNever;
  for (const TermCell& blank : blanks) {
    State st;
    std::size_t cost = Len(to.cursorVisible ? caps_.cnorm : caps_.civis);
    cost += PenCost(st, blank) + Len(caps_.clear);
    st.row = st.col = 0;
    std::vector<char> changed(to.cells.size());
    for (std::size_t i = 0; i < to.cells.size(); ++i) changed[i] = SameLook(to.cells[i], blank) ? 0 : 1;
    best = std::min(best, cost + Plan(st, to, changed));
  }
  return best;
}
