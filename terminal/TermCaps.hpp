// The capabilities of the terminal, as the host uses them: every string,
// number and flag it needs from the terminal description, read once when
// the description is set up (setupterm, before the terminal library takes
// the terminal) and kept, so that they outlive that description.
//
// Model: each capability is a field named by its terminfo name, null (or
// false, or 0) when the terminal lacks it. Strings sent as they stand have
// their padding marks ("$<5>", which only tputs understands and only terminals
// slower than any that runs this program need) stripped once here; the
// parameterised ones (cup, hpa, vpa, cuf, csr, ech, rep, setaf, setab, Ss),
// the line-drawing pairs (acsc) and the paste brackets the terminal sends (PS,
// PE) are kept as the description gives them. The parameterised texts the
// output sends over and over (a move to a cell of the 80 x 25 screen, a
// colour, a count) are built once each and kept; 0-based rows and columns.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of one capability as sent, without padding marks, in a small
// buffer: a candidate cursor move, a colour, a count.
struct CapSequence {
  char bytes[64];
  std::size_t len = 0;
  // Sets the sequence to `cap` without its padding marks; false when there
  // is no such capability, it is empty or it does not fit.
  bool Set(const char* cap) noexcept;
};

class TermCaps {
 public:
  static constexpr int rows = 25;  // the program's screen, which the kept texts cover
  static constexpr int cols = 80;

  TermCaps() noexcept = default;
  TermCaps(const TermCaps&) = delete;
  TermCaps& operator=(const TermCaps&) = delete;

  // Reads every capability from the terminal description in use, and
  // forgets the texts built from the one before.
  void Fetch() noexcept;
  // Reads every capability of terminal type `name` without taking any
  // terminal: its description is set up, read and let go, and the one in
  // use before, if any, is in use again (the benchmarks weigh the output
  // against what each type's capabilities allow). False for an unknown type.
  bool FetchFor(const char* name) noexcept;

  // A string capability of the description in use by its name, as the
  // description gives it; null when it lacks it. For the names the host
  // looks up by a key's name.
  static const char* Lookup(const char* name) noexcept;
  // Copies `cap` to `to` (room bytes in all, with the ending NUL) without
  // its padding marks, cut short where it does not fit; the bytes copied.
  static std::size_t CopyWithoutPadding(char* to, std::size_t room, const char* cap) noexcept;

  // The texts of the parameterised capabilities, each built once and then
  // kept: a move to (row, col), to a column, to a row, by n columns to the
  // right (0 to 80); foreground and background colour c (0 to 15); rep of
  // 'x' n times and ech of n (0 to 80). False when the terminal lacks it.
  bool Cup(CapSequence& s, int row, int col) const noexcept;
  bool Hpa(CapSequence& s, int col) const noexcept;
  bool Vpa(CapSequence& s, int row) const noexcept;
  bool Cuf(CapSequence& s, int n) const noexcept;
  bool Setaf(CapSequence& s, int c) const noexcept;
  bool Setab(CapSequence& s, int c) const noexcept;
  bool Rep(CapSequence& s, int n) const noexcept;
  bool Ech(CapSequence& s, int n) const noexcept;
  // Built each time: the scroll region from row `top` to `bottom`, and the
  // cursor style `style` (the parameter of Ss).
  bool Csr(CapSequence& s, int top, int bottom) const noexcept;
  bool Style(CapSequence& s, int style) const noexcept;

  // Cursor: moves, home, carriage return, visibility, style (Ss).
  const char* cup = nullptr;
  const char* hpa = nullptr;
  const char* vpa = nullptr;
  const char* cuf = nullptr;
  const char* cuf1 = nullptr;
  const char* cub1 = nullptr;
  const char* cuu1 = nullptr;
  const char* cud1 = nullptr;
  const char* cr = nullptr;
  const char* home = nullptr;
  const char* sc = nullptr;
  const char* rc = nullptr;
  const char* civis = nullptr;
  const char* cnorm = nullptr;
  const char* Ss = nullptr;
  // Clearing, erasing, repeating, the scroll region.
  const char* clear = nullptr;
  const char* el = nullptr;
  const char* ech = nullptr;  // also for tmux, whose description lacks it (see Fetch)
  const char* rep = nullptr;  // null too where it cannot repeat a glyph of several bytes
  const char* csr = nullptr;
  // Renditions and colours.
  const char* sgr0 = nullptr;
  const char* bold = nullptr;
  const char* blink = nullptr;
  const char* rev = nullptr;
  const char* smul = nullptr;
  const char* smacs = nullptr;
  const char* rmacs = nullptr;
  const char* acsc = nullptr;
  const char* enacs = nullptr;  // designates the line-drawing set that smacs selects
  const char* setaf = nullptr;
  const char* setab = nullptr;
  int colors = -1;
  // The bell (bel, or where there is none the visible flash).
  const char* bel = nullptr;
  // The screen and the keys: alternate screen, keypad mode, bracketed
  // paste on and off, and its brackets as the terminal sends them.
  const char* smcup = nullptr;
  const char* rmcup = nullptr;
  const char* smkx = nullptr;
  const char* rmkx = nullptr;
  const char* BE = nullptr;
  const char* BD = nullptr;
  const char* PS = nullptr;
  const char* PE = nullptr;
  // bce: clearing fills with the current background; also for tmux, whose
  // description lacks the flag (see Fetch).
  bool bce = false;
  // am without xenl: writing the bottom-right cell scrolls the terminal.
  bool lastCellScrolls = false;
  // am with xenl: after a character is written in the last column the
  // cursor waits there, and the next character goes to the next row.
  bool wrapWaits = false;
  // The line-drawing set (smacs, acsc) shows its symbols in a UTF-8 locale
  // too (see Fetch).
  bool lineSetInUtf8 = false;
  // sc and rc are the VT100's (ESC 7, ESC 8), which keep the rendition and
  // the character sets with the position; the description does not say so,
  // so it is recognised by its strings.
  bool restoreKeepsPen = false;

 private:
  // A parameterised text as sent, kept once built (len -1: not built yet;
  // 0: the terminal lacks it or it is too long to keep, and it is built
  // each time).
  struct CapText {
    std::int8_t len = -1;
    char bytes[15];
  };
  bool Param(CapSequence& s, CapText* cache, int index, const char* cap, int p1, int p2 = 0) const noexcept;
  const char* Keep(const char* cap, bool stripped) noexcept;

  static constexpr std::size_t poolRoom_ = 2048;
  char pool_[poolRoom_];
  std::size_t poolUsed_ = 0;

  mutable CapText cupText_[rows * cols];
  mutable CapText hpaText_[cols];
  mutable CapText cufText_[cols + 1];
  mutable CapText vpaText_[rows];
  mutable CapText setafText_[16];
  mutable CapText setabText_[16];
  mutable CapText repText_[cols + 1];
  mutable CapText echText_[cols + 1];
};
