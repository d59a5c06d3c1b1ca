// The terminal output: cell differences to terminfo bytes. Model and
// coordinates (0-based inside the program's screen): TerminalOutput.hpp.
//
// An update is built in cell order from the steps in
// TerminalOutputSteps.cpp. A cell has changed when it would look different
// (its glyph or its rendition). Before each changed cell the cursor is moved
// the cheapest way the description offers (or not at all when writing the
// previous cell left it there; after the last column, where the cursor waits
// at the margin, by cr and cud1 to the next row), and only the parts of the
// rendition that differ are sent. A run of cells alike is written once and
// repeated (rep), or, when blank, erased (ech, where the erase leaves that
// blank: ErasableBlank) and stepped over, when that is shorter than writing
// them all; blanks to the end of a row are erased to its end (el). When the
// terminal's save/restore cursor also keeps the rendition, a trip away from
// the cursor's place and back (typically to the status row) may be
// bracketed by it instead of a move back; every such split is tried and the
// shortest result is sent.
#include "terminal/TerminalOutput.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

void TerminalOutput::Out::Put(const char* s, std::size_t n) noexcept {
  if (len + n > room) {
    if (flushTo == nullptr) {
      overflow = true;
      return;
    }
    flushTo->Flush(*this);
    if (n > room) {
      flushTo->Send(s, n);
      flushed += n;
      return;
    }
  }
  std::memcpy(data + len, s, n);
  len += n;
}

void TerminalOutput::Setup(int fd, bool utf8, ColorMode mode, const TermCaps& caps) noexcept {
  fd_ = fd;
  mode_ = mode;
  caps_ = &caps;
  if (caps.setaf == nullptr || caps.setab == nullptr) mode_.color = false;
  elLength_ = caps.el != nullptr ? std::strlen(caps.el) : 0;
  {
    Move m;
    cupLeast_ = caps.Cup(m, 0, 0) ? m.len : 0;
    homeLength_ = m.Set(caps.home) ? m.len : 0;
  }
  crCud1_ = Move{};
  if (caps.cr != nullptr && caps.cud1 != nullptr && crCud1_.Set(caps.cr)) {
    Move down;
    if (down.Set(caps.cud1) && crCud1_.len + down.len <= sizeof crCud1_.bytes) {
      std::memcpy(crCud1_.bytes + crCud1_.len, down.bytes, down.len);
      crCud1_.len += down.len;
    } else {
      crCud1_.len = 0;
    }
  }
  sgr0EndsLineSet_ = caps.sgr0 != nullptr && caps.rmacs != nullptr && std::strstr(caps.sgr0, caps.rmacs) != nullptr;
  glyphs_.Build(utf8, mode_, caps);
  Invalidate();
}

void TerminalOutput::SetTerminalSize(int rows, int cols) noexcept {
  if (rows != termRows_ || cols != termCols_) Invalidate();
  termRows_ = rows;
  termCols_ = cols;
}

void TerminalOutput::SetScreenRows(int rows) noexcept {
  if (rows < 1) rows = 1;
  if (rows > maxRows_) rows = maxRows_;
  if (rows != rows_) Invalidate();
  rows_ = rows;
}

void TerminalOutput::Invalidate() noexcept {
  sentValid_ = false;
  state_ = State{};
  cursorShown_ = -1;
}

// Writes `n` bytes to the terminal (or the sink), all of them unless the
// terminal has gone.
void TerminalOutput::Send(const char* s, std::size_t n) noexcept {
  if (sink_ != nullptr) {
    sink_(sinkContext_, s, n);
    return;
  }
  while (n > 0) {
    const ssize_t w = write(fd_, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Sends what `out` holds.
void TerminalOutput::Flush(Out& out) noexcept {
  if (out.len == 0) return;
  Send(out.data, out.len);
  out.flushed += out.len;
  out.len = 0;
}

// At least how many bytes MoveTo takes from `st` to (row, col). Along a row
// or a column shorter moves may serve (counted as none); to another row and
// column only cup, or home, can go.
std::size_t TerminalOutput::LeastMove(const State& st, int row, int col) const noexcept {
  if (st.row == row || st.col == col) return 0;
  if (row == st.row + 1 && col == 0 && st.col >= 0 && crCud1_.len > 0 && crCud1_.len < cupLeast_) return crCud1_.len;
  if (row == 0 && col == 0 && homeLength_ > 0 && homeLength_ < cupLeast_) return homeLength_;
  return cupLeast_;
}

// The changed cells in order, and the cursor moved to (row, col) at the end
// (row -1: the cursor is hidden and may stay anywhere); from `splitRow` on
// (when not -1) bracketed by a saved trip from the cursor's place, whose
// restore ends it there with the rendition it had. With `beat` (not 0) the
// build is given up, false, before its last move when it can no longer come to
// `beat` bytes or fewer.
bool TerminalOutput::BuildChanges(Out& out, State& st, int splitRow, int row, int col,
                                  std::size_t beat) const noexcept {
  bool saved = false;
  Pen savedPen;
  for (int i = 0; i < CellCount(); ++i) {
    const int r = i / cols_;
    if (i % cols_ == 0) {
      // Straight to the row's first changed cell, or past the row.
      if (changedFirst_[r] < 0) {
        i += cols_ - 1;
        continue;
      }
      i += changedFirst_[r];
    }
    if (i % cols_ > changedLast_[r]) {
      i = (r + 1) * cols_ - 1;  // nothing changed after this on the row
      continue;
    }
    if (LookAlike(frame_[i], sent_[i])) continue;
    if (splitRow >= 0 && !saved && i / cols_ >= splitRow) {
      MoveTo(out, st, row, col);
      PutCap(out, caps_->sc);
      savedPen = st.pen;
      saved = true;
    }
    int done = EraseToRowEnd(out, st, i, false);
    if (done == 0) done = WriteRun(out, st, i);
    if (done > 0) {
      i += done - 1;
    } else {
      PutCell(out, st, i);
    }
  }
  if (saved) {
    PutCap(out, caps_->rc);
    st.pen = savedPen;
    st.row = row;
    st.col = col;
  } else if (row >= 0) {
    if (beat > 0 && out.len + LeastMove(st, row, col) > beat) return false;
    MoveTo(out, st, row, col);
  }
  return true;
}

// The whole screen: cleared (in the rendition most blanks have, where
// clearing fills with the current rendition and the program's screen is the
// whole terminal), then every cell the clear has not already made.
void TerminalOutput::BuildFull(Out& out, State& st) const noexcept {
  ResetPen(out, st);
  // Scrolling over the whole terminal, whatever region was set before (the
  // program never scrolls the terminal, but a shell or curses' start-up may
  // have left a region); setting it moves the cursor.
  if (caps_->csr != nullptr && termRows_ > 1) {
    Move m;
    if (caps_->Csr(m, 0, termRows_ - 1)) out.Put(m.bytes, m.len);
    st.row = st.col = -1;
  }
  int clearedAttr = -1;
  if (mode_.color && caps_->bce && termRows_ == rows_ && termCols_ == cols_) {
    int count[256] = {};
    for (int i = 0; i < CellCount(); ++i)
      if (ErasableBlank(frame_[i])) ++count[frame_[i].Attr];
    int most = -1;
    for (int a = 0; a < 256; ++a)
      if (count[a] > 0 && (most < 0 || count[a] > count[most])) most = a;
    if (most >= 0) {
      SetPen(out, st, Cell{' ', static_cast<std::uint8_t>(most)});
      clearedAttr = most;
    }
  }
  const bool cleared = caps_->clear != nullptr;
  if (cleared) {
    PutCap(out, caps_->clear);
    st.row = st.col = 0;
  }
  for (int i = 0; i < CellCount(); ++i) {
    if (cleared && CanSkipAfterClear(frame_[i], clearedAttr)) continue;
    int done = EraseToRowEnd(out, st, i, true);
    if (done == 0) done = WriteRun(out, st, i);
    if (done > 0) {
      i += done - 1;
    } else {
      PutCell(out, st, i);
    }
  }
}

// Shows or hides the cursor and gives it its style.
void TerminalOutput::SetCursor(Out& out, TermCursor cursor) noexcept {
  const int kind = static_cast<int>(cursor);
  if (kind == cursorShown_) return;
  if (cursor == TermCursor::Hidden) {
    PutCap(out, caps_->civis);
  } else {
    if (cursorShown_ < 0 || cursorShown_ == static_cast<int>(TermCursor::Hidden)) PutCap(out, caps_->cnorm);
    if (caps_->Ss != nullptr) {
      Move m;
      if (caps_->Style(m, CursorStyleParameter(cursor))) out.Put(m.bytes, m.len);
      styleUsed_ = true;
    }
  }
  cursorShown_ = kind;
}

void TerminalOutput::Update(const Cell* frame, int row, int col, TermCursor cursor) noexcept {
  if (frame == nullptr || caps_ == nullptr || caps_->cup == nullptr) return;
  frame_ = frame;
  for (int& t : blankTail_) t = -1;
  Out out = Writer();
  const bool visible = cursor != TermCursor::Hidden;
  if (!visible) {
    SetCursor(out, cursor);  // hidden before anything is drawn
    row = col = -1;
  }
  bool changesKnown = false;  // changedFirst_ holds this frame's changed rows
  if (!sentValid_) {
    BuildFull(out, state_);
    if (visible) MoveTo(out, state_, row, col);
  } else {
    // The plain update and, where a saved trip can end it, those that
    // bracket the changes from one of the last changed rows on by save and
    // restore cursor; each is built on the side and the shortest is sent.
    // (A split at the first changed row gains nothing.)
    int changed[maxRows_];
    int n = 0;
    for (int r = 0; r < rows_; ++r) {
      changedFirst_[r] = changedLast_[r] = -1;
      const Cell* now = frame_ + r * cols_;
      const Cell* was = sent_ + r * cols_;
      if (std::memcmp(now, was, sizeof(Cell) * cols_) == 0) continue;
      int first = 0, last = cols_ - 1;
      while (first < cols_ && LookAlike(now[first], was[first])) ++first;
      if (first == cols_) continue;  // the row looks as it did
      while (LookAlike(now[last], was[last])) --last;
      changedFirst_[r] = first;
      changedLast_[r] = last;
      changed[n++] = r;
    }
    changesKnown = true;
    int splits[4] = {-1, -1, -1, -1};
    int splitCount = 1;
    if (visible && caps_->restoreKeepsPen)
      for (int k = n - 3 < 1 ? 1 : n - 3; k < n; ++k) splits[splitCount++] = changed[k];
    // The trips are built first and the plain update last, only as far as
    // it can still be the shortest (on equal length it is the one sent): its
    // last move, back to the cursor, is what a trip saves, and a move to a
    // new place is the dearest part of a typed key's update.
    int bestTrial = -1;
    std::size_t bestLen = 0;
    State bestState;
    Out trial[2];
    bool direct = false;
    for (int j = 1; j <= splitCount; ++j) {
      const int k = j % splitCount;  // 1 .. splitCount - 1, then 0, the plain one
      const bool plain = k == 0;
      const int slot = bestTrial == 0 ? 1 : 0;
      trial[slot] = Out{};
      trial[slot].data = trial_[slot];
      trial[slot].room = trialRoom_;
      State st = state_;
      const bool built = BuildChanges(trial[slot], st, splits[k], row, col, plain && bestTrial >= 0 ? bestLen : 0);
      if (trial[slot].overflow) {
        direct = plain;  // a large update: built straight into the output
        continue;
      }
      if (!built) continue;
      if (bestTrial < 0 || trial[slot].len < bestLen || (plain && trial[slot].len == bestLen)) {
        bestTrial = slot;
        bestLen = trial[slot].len;
        bestState = st;
      }
    }
    if (!direct && bestTrial >= 0) {
      out.Put(trial[bestTrial].data, trial[bestTrial].len);
      state_ = bestState;
    } else {
      BuildChanges(out, state_, -1, row, col);
    }
  }
  if (visible) SetCursor(out, cursor);
  // The rows that changed become the sent frame; touching only those keeps
  // a key's update within a few cache lines.
  for (int r = 0; r < rows_; ++r) {
    Cell* to = sent_ + r * cols_;
    const Cell* from = frame + r * cols_;
    if (changesKnown ? changedFirst_[r] >= 0 : std::memcmp(to, from, sizeof(Cell) * cols_) != 0)
      std::memcpy(to, from, sizeof(Cell) * cols_);
  }
  sentValid_ = true;
  frame_ = nullptr;
  Flush(out);
  lastUpdate_ = out.flushed;
}

void TerminalOutput::ShowNotice(const char* text) noexcept {
  if (caps_ == nullptr) return;  // not set up
  Out out = Writer();
  State st;
  ResetPen(out, st);
  if (st.pen.acs != 0) PutCap(out, caps_->rmacs);  // the text in plain characters
  PutCap(out, caps_->clear);
  // Row by row, as many whole words as fit; a word wider than the terminal
  // is cut into rows of its own. Each row is started with a move of its own,
  // so a terminal of any width shows nothing but the words. The bottom-right
  // cell is left alone where writing it would scroll the terminal. (The
  // moves are those of the program's screen: 25 rows at most.)
  const char* p = text;
  const int rows = termRows_ < TermCaps::rows ? termRows_ : TermCaps::rows;
  for (int row = 0; row < rows; ++row) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    const int room = termCols_ - (caps_->lastCellScrolls && row == termRows_ - 1 ? 1 : 0);
    if (room < 1) break;
    const char* end = p;
    for (const char* q = p; *q != '\0';) {
      const char* word = q;
      while (*word != '\0' && *word != ' ') ++word;
      if (word - p > room) break;
      end = word;
      q = word;
      while (*q == ' ') ++q;
    }
    if (end == p) end = p + room;  // the first word alone is too wide: cut
    Move m;
    if (caps_->Cup(m, row, 0)) out.Put(m.bytes, m.len);
    for (; p < end; ++p)
      if (*p >= 0x20 && *p < 0x7F) out.Put(p, 1);
  }
  PutCap(out, caps_->civis);
  Flush(out);
  Invalidate();
  cursorShown_ = static_cast<int>(TermCursor::Hidden);
}

void TerminalOutput::Bell() noexcept {
  if (caps_ == nullptr) return;  // not set up
  Out out = Writer();
  PutCap(out, caps_->bel);
  Flush(out);
}

void TerminalOutput::Leave() noexcept {
  if (caps_ == nullptr) return;  // not set up
  Out out = Writer();
  State st;
  ResetPen(out, st);
  if (st.pen.acs != 0) PutCap(out, caps_->rmacs);
  PutCap(out, caps_->cnorm);
  if (styleUsed_) {
    // The terminal's own style (0), not the description's Se, which is one
    // fixed style (xterm's a steady block).
    Move m;
    if (caps_->Style(m, 0)) out.Put(m.bytes, m.len);
    styleUsed_ = false;
  }
  // A terminal without an alternate screen keeps what the program showed
  // under the shell's next output: leave it cleared, as the program's last
  // screen is.
  Move home;
  if (caps_->smcup == nullptr && caps_->clear != nullptr)
    PutCap(out, caps_->clear);
  else if (caps_->Cup(home, 0, 0))
    out.Put(home.bytes, home.len);
  Flush(out);
  Invalidate();
}
