// The steps an update of the terminal output is made of: the pen (the
// rendition, changed only where it differs), one cell, a run of equal cells
// repeated or erased, the blanks to a row's end erased, and the cheapest
// cursor move. Model and coordinates (0-based inside the program's
// 80 x 25): TerminalOutput.hpp; the plans built from these steps are in
// TerminalOutput.cpp.
#include "terminal/TerminalOutput.hpp"

#include <cstring>

// Appends capability `cap` as it is kept (without padding marks).
void TerminalOutput::PutCap(Out& out, const char* cap) noexcept {
  if (cap != nullptr) out.Put(cap, std::strlen(cap));
}

// Whether writing `c` with `pen` shows it right, with no change of pen.
bool TerminalOutput::PenFits(const Pen& pen, const Cell& c) const noexcept {
  if (!pen.known) return false;
  const GlyphTable::Look& look = glyphs_.LookOf(c.Attr);
  const GlyphTable::Glyph& g = glyphs_.GlyphOf(c);
  if (pen.flags != look.flags) return false;
  if (mode_.color && (pen.bg != look.bg || pen.fg != look.fg)) return false;
  if (glyphs_.UsesLineSet() && pen.acs != (g.acs ? 1 : 0)) return false;
  return true;
}

// Whether cells `a` and `b` show the same on the terminal: the same glyph in
// the same rendition (two attributes may look alike, dark grey on black as
// light grey on black on 8 colours, for one).
bool TerminalOutput::LookAlike(const Cell& a, const Cell& b) const noexcept {
  if (a == b) return true;
  const GlyphTable::Look& la = glyphs_.LookOf(a.Attr);
  const GlyphTable::Look& lb = glyphs_.LookOf(b.Attr);
  if (la.fg != lb.fg || la.bg != lb.bg || la.flags != lb.flags) return false;
  const GlyphTable::Glyph& ga = glyphs_.GlyphOf(a);
  const GlyphTable::Glyph& gb = glyphs_.GlyphOf(b);
  return ga.len == gb.len && ga.acs == gb.acs && std::memcmp(ga.bytes, gb.bytes, ga.len) == 0;
}

// Whether cell `c` is a blank that an erase (ech, el, clear) under its own
// pen makes. Where erasing fills with the current rendition (bce), a plain
// space whose look has no rendition but bold: bold is how a light foreground
// shows on a terminal of 8 colours (the memo's interior there), and the
// erased cells take it, with the colours; a blank shows its background (its
// foreground only under the cursor, where the pen's is kept too). Elsewhere
// the erase leaves the terminal's own blanks: a plain space without colours
// or rendition (monochrome).
bool TerminalOutput::ErasableBlank(const Cell& c) const noexcept {
  if (!GlyphTable::IsPlainSpace(glyphs_.GlyphOf(c))) return false;
  const std::uint8_t flags = glyphs_.LookOf(c.Attr).flags;
  return caps_->bce ? (flags & ~GlyphTable::fBold) == 0 : !mode_.color && flags == 0;
}

// Whether `c` already shows right on a terminal just cleared with the
// rendition of attribute `clearedAttr` (-1: plain, the terminal's own
// colours).
bool TerminalOutput::CanSkipAfterClear(const Cell& c, int clearedAttr) const noexcept {
  if (!GlyphTable::IsPlainSpace(glyphs_.GlyphOf(c))) return false;
  const GlyphTable::Look& look = glyphs_.LookOf(c.Attr);
  if (clearedAttr < 0) return !mode_.color && look.flags == 0;
  const GlyphTable::Look& cleared = glyphs_.LookOf(clearedAttr);
  return look.fg == cleared.fg && look.bg == cleared.bg && look.flags == cleared.flags;
}

// All attributes off; the colours are then unknown (the description does
// not promise what sgr0 does to them), and so is the line-drawing set unless
// sgr0 sends rmacs itself.
void TerminalOutput::ResetPen(Out& out, State& st) const noexcept {
  PutCap(out, caps_->sgr0);
  st.pen = Pen{};
  st.pen.known = true;
  st.pen.fg = st.pen.bg = mode_.color ? -2 : -1;
  st.pen.acs = glyphs_.UsesLineSet() && !sgr0EndsLineSet_ ? -1 : 0;
}

// Changes the rendition to that of cell `c`, sending only what differs.
void TerminalOutput::SetPen(Out& out, State& st, const Cell& c) const noexcept {
  const GlyphTable::Look& look = glyphs_.LookOf(c.Attr);
  const GlyphTable::Glyph& g = glyphs_.GlyphOf(c);
  Pen& p = st.pen;
  // The description has no way to switch bold or blink off alone.
  if (!p.known || (p.flags & ~look.flags) != 0) ResetPen(out, st);
  const std::uint8_t add = look.flags & ~p.flags;
  if ((add & GlyphTable::fBold) != 0) PutCap(out, caps_->bold);
  if ((add & GlyphTable::fBlink) != 0) PutCap(out, caps_->blink);
  if ((add & GlyphTable::fReverse) != 0) PutCap(out, caps_->rev);
  if ((add & GlyphTable::fUnderline) != 0) PutCap(out, caps_->smul);
  p.flags |= add;
  if (mode_.color) {
    Move m;
    if (p.bg != look.bg) {
      if (caps_->Setab(m, look.bg)) out.Put(m.bytes, m.len);
      p.bg = look.bg;
    }
    if (p.fg != look.fg) {
      if (caps_->Setaf(m, look.fg)) out.Put(m.bytes, m.len);
      p.fg = look.fg;
    }
  }
  if (glyphs_.UsesLineSet()) {
    const std::int8_t acs = g.acs ? 1 : 0;
    if (p.acs != acs) {
      PutCap(out, acs != 0 ? caps_->smacs : caps_->rmacs);
      p.acs = acs;
    }
  }
}

// Writes cell `index` of the frame being sent.
void TerminalOutput::PutCell(Out& out, State& st, int index) const noexcept {
  const int row = index / cols_;
  const int col = index % cols_;
  // Where writing the terminal's last cell would scroll it, that cell is
  // left as it is.
  if (caps_->lastCellScrolls && row == termRows_ - 1 && col == termCols_ - 1) return;
  const Cell& c = frame_[index];
  MoveTo(out, st, row, col);
  SetPen(out, st, c);
  const GlyphTable::Glyph& g = glyphs_.GlyphOf(c);
  out.Put(g.bytes, g.len);
  if (col + 1 < termCols_) {
    st.col = col + 1;
  } else if (caps_->wrapWaits) {
    // At the right margin the cursor waits (am and xenl) for the next
    // character, which would go to the next row: st.col == termCols_. From
    // there the output moves only by what places the cursor whatever that
    // wait (cup, hpa, cr; cr and cud1 to the next row), not by steps.
    st.col = termCols_;
  } else {
    // It waits, or has wrapped already: which, the output does not rely on.
    st.row = st.col = -1;
  }
}

// When cell `index` begins a run of cells alike on its row (at least
// three), writes the run by rep, or by ech when it is a blank an erase makes,
// where that is shorter than writing each cell, and gives the number of
// cells written; 0 when neither applies. The run never takes the terminal's
// last cell where writing it would scroll.
int TerminalOutput::WriteRun(Out& out, State& st, int index) const noexcept {
  if (caps_->rep == nullptr && caps_->ech == nullptr) return 0;
  const int row = index / cols_;
  const int col = index % cols_;
  const Cell& first = frame_[index];
  int end = col + 1;
  while (end < cols_ && LookAlike(frame_[row * cols_ + end], first)) ++end;
  if (caps_->lastCellScrolls && row == termRows_ - 1 && end >= termCols_) end = termCols_ - 1;
  const GlyphTable::Glyph& g = glyphs_.GlyphOf(first);
  const bool blank = ErasableBlank(first);
  // A repeat ends short of the terminal's last column: some emulators
  // (libvterm) take one that leaves the cursor there as having reached the
  // margin, and would wrap the next character. The rest is written as it is.
  int repeatEnd = end;
  if (repeatEnd > termCols_ - 2) repeatEnd = termCols_ - 2;
  const int n = end - col;
  const int repeated = repeatEnd - col;
  if (n < 3) return 0;
  const std::size_t each = static_cast<std::size_t>(repeated) * g.len;
  Move repeat, erase, step;
  // The run repeated: the glyph, then rep's repeat of it (`repeated` times
  // in all).
  std::size_t byRepeat = 0;
  if (caps_->rep != nullptr && repeated >= 3 && caps_->Rep(repeat, repeated)) {
    std::memmove(repeat.bytes, repeat.bytes + 1, --repeat.len);
    byRepeat = g.len + repeat.len;
  }
  // Blanks erased, and the cursor stepped over them.
  std::size_t byErase = 0;
  if (caps_->ech != nullptr && blank && caps_->Ech(erase, n) && caps_->Cuf(step, n)) byErase = erase.len + step.len;
  const bool useRepeat =
      byRepeat > 0 && byRepeat < each && (byErase == 0 || byRepeat + (n - repeated) * g.len <= byErase);
  const bool useErase = !useRepeat && byErase > 0 && byErase < static_cast<std::size_t>(n) * g.len;
  if (!useRepeat && !useErase) return 0;
  MoveTo(out, st, row, col);
  SetPen(out, st, first);
  if (useRepeat) {
    out.Put(g.bytes, g.len);
    out.Put(repeat.bytes, repeat.len);
    st.col = repeatEnd;
    return repeated;
  }
  out.Put(erase.bytes, erase.len);
  out.Put(step.bytes, step.len);
  if (end >= termCols_) {
    st.row = st.col = -1;  // at the right margin: see PutCell
  } else {
    st.col = end;
  }
  return n;
}

// Moves the cursor to (row, col) the cheapest way: not at all, along the
// row (hpa, a few cub1, cuf, cr, or the cells in between written again when
// they need no change of rendition), along the column (vpa, cuu1), to the
// next row's start (cr and cud1), or by cup.
void TerminalOutput::MoveTo(Out& out, State& st, int row, int col) const noexcept {
  if (st.row == row && st.col == col) return;
  Move best, m;
  caps_->Cup(best, row, col);
  const auto consider = [&](const Move& candidate) {
    if (candidate.len > 0 && candidate.len < best.len) best = candidate;
  };
  if (row == 0 && col == 0 && m.Set(caps_->home)) consider(m);
  if (st.row == row && st.col >= 0) {
    if (caps_->Hpa(m, col)) consider(m);
    if (col == 0 && m.Set(caps_->cr)) consider(m);
    if (col < st.col && st.col < termCols_ && caps_->cub1 != nullptr) {
      const std::size_t one = std::strlen(caps_->cub1);
      const int n = st.col - col;
      if (one > 0 && static_cast<std::size_t>(n) * one < best.len) {
        // cub1 is kept without padding marks: its bytes are copied as they
        // are, n times (they fit, being fewer than best's).
        m.len = 0;
        for (int i = 0; i < n; ++i) {
          std::memcpy(m.bytes + m.len, caps_->cub1, one);
          m.len += one;
        }
        consider(m);
      }
    }
    if (col > st.col) {
      if (col == st.col + 1 && m.Set(caps_->cuf1)) consider(m);
      if (caps_->Cuf(m, col - st.col)) consider(m);
      // The cells in between, as they are, when the pen suits them all.
      m.len = 0;
      bool fits = true;
      for (int c = st.col; c < col && fits; ++c) {
        const Cell& cell = frame_[row * cols_ + c];
        const GlyphTable::Glyph& g = glyphs_.GlyphOf(cell);
        fits = PenFits(st.pen, cell) && m.len + g.len < best.len;
        if (fits) {
          std::memcpy(m.bytes + m.len, g.bytes, g.len);
          m.len += g.len;
        }
      }
      if (fits) consider(m);
    }
  }
  if (st.col == col && st.row >= 0) {
    if (caps_->Vpa(m, row)) consider(m);
    if (row == st.row - 1 && m.Set(caps_->cuu1)) consider(m);
  }
  // The next row's first column: cr, then cud1 (which goes down one row
  // from there, whatever it is), from any known place on the row, the wait
  // at its right margin included.
  if (row == st.row + 1 && col == 0 && st.col >= 0 && crCud1_.len > 0) consider(crCud1_);
  out.Put(best.bytes, best.len);
  st.row = row;
  st.col = col;
}

// When cell `index` and all after it on its row are blanks of one look that
// an erase makes (ErasableBlank), erases them with el under that look's pen
// and gives their count; 0 when that does not apply or would not be
// shorter than writing those that need it (`full`: all of them; else those
// that changed since the last update). Only where the program's screen is as
// wide as the terminal, whose row the erase clears to its end.
int TerminalOutput::EraseToRowEnd(Out& out, State& st, int index, bool full) const noexcept {
  if (caps_->el == nullptr || termCols_ != cols_) return 0;
  const int row = index / cols_;
  const int col = index % cols_;
  const int n = cols_ - col;
  if (static_cast<std::size_t>(n) <= elLength_ + 1) return 0;
  if (col < BlankTailStart(row)) return 0;
  const Cell& first = frame_[index];
  std::size_t writes = 0;
  for (int i = index; i < index + n; ++i)
    if (full || !LookAlike(frame_[i], sent_[i])) ++writes;
  if (writes <= elLength_ + 1) return 0;
  MoveTo(out, st, row, col);
  SetPen(out, st, first);
  PutCap(out, caps_->el);
  return n;
}

// The first column of the run of blanks that ends row `row` of the frame
// being sent: blanks an erase can make, all in the look of the row's last
// cell (cols_ when its last cell is not such a blank). Worked out once per
// row and update, as every changed cell of the row asks.
int TerminalOutput::BlankTailStart(int row) const noexcept {
  int& start = blankTail_[row];
  if (start >= 0) return start;
  const Cell* cells = frame_ + row * cols_;
  const GlyphTable::Look& last = glyphs_.LookOf(cells[cols_ - 1].Attr);
  int c = cols_;
  while (c > 0) {
    const Cell& cell = cells[c - 1];
    const GlyphTable::Look& look = glyphs_.LookOf(cell.Attr);
    if (!ErasableBlank(cell) || look.flags != last.flags || look.fg != last.fg || look.bg != last.bg) break;
    --c;
  }
  start = c;
  return start;
}
