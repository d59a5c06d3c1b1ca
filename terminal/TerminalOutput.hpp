// What the terminal host sends to the terminal: the differences between the
// program's 80 x 25 cells (80 x 24 on a terminal of 24 rows) and the cells
// last sent, as bytes built from the
// terminal's description (terminfo, read through the terminal library), in
// one write per update.
//
// Model: the program's screen sits at the top left of a terminal of
// termRows x termCols (at least as large). Inside, rows and columns are
// 0-based. The output keeps what it knows of the terminal across updates:
// the cells last sent, the current rendition (colours, bold, blink,
// reverse, underline, the line-drawing set), the cursor's position (its
// wait at the right margin too), its visibility and its style. Anything it
// cannot be sure of is "unknown" and is set again before it is relied on.
// Nothing is reset at the end of an update; the terminal is put back to
// plain only by Leave (at exit, before a stop) and before the size notice.
//
// Every cell is one column wide, and no control byte is ever sent as a
// glyph (GlyphTable). The capabilities come from TermCaps.
//
// Why the host sends its own differences rather than through the terminal
// library's doupdate(): doupdate() puts the terminal back to plain
// attributes at the end of every update, which costs a dozen or more bytes
// per key and cannot be switched off (one character typed in the field cost
// 25 bytes, one in the memo 50 to 59). Built here from the terminal's own
// capabilities (tigetstr/tiparm: cursor moves, colours, attributes, erase to
// end of line, erase and repeat characters, save/restore cursor, the
// line-drawing set), with the attributes and the cursor kept between
// updates, a typed character costs 1 byte in the field and about 19 in the
// memo (the character, the changed status digit and the moves between them),
// and screen 1 under xterm 434 bytes. No escape sequence is written into the
// program but the terminal modes no description names (see
// TerminalModes). The library still reads terminfo and
// decodes the keys' escape sequences; after start-up it draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Types.hpp"
#include "terminal/ColorMap.hpp"
#include "terminal/CursorStyle.hpp"
#include "terminal/GlyphTable.hpp"
#include "terminal/TermCaps.hpp"

class TerminalOutput {
 public:
  // Where the bytes go: a file descriptor, unless a sink is given (tests).
  using Sink = void (*)(void* context, const char* bytes, std::size_t n);

  TerminalOutput() noexcept = default;
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Takes the terminal's capabilities (`caps`, which must outlive the
  // output) and chooses the glyphs: `utf8` says whether the locale is
  // UTF-8, `mode` how attributes become colours. Everything about the
  // terminal is unknown afterwards, so the first update redraws it all.
  void Setup(int fd, bool utf8, ColorMode mode, const TermCaps& caps) noexcept;
  void SetSink(void* context, Sink sink) noexcept {
    sinkContext_ = context;
    sink_ = sink;
  }
  // The terminal's size in rows and columns.
  void SetTerminalSize(int rows, int cols) noexcept;
  int TerminalRows() const noexcept { return termRows_; }
  int TerminalCols() const noexcept { return termCols_; }
  // The rows of the program's screen: 25, or 24 (1 to 25).
  void SetScreenRows(int rows) noexcept;
  // Forgets everything known about the terminal (after a stop, a resize or
  // the size notice): the next update clears it and sends every cell.
  void Invalidate() noexcept;

  // Brings the terminal up to date with `frame` (80 x the screen's rows
  // cells) and puts
  // the cursor at 0-based (row, col) in `cursor` style (Hidden hides it).
  void Update(const Cell* frame, int row, int col, TermCursor cursor) noexcept;
  // The whole terminal blank in its own colours but for `text` from its
  // first row on, in words over as many rows as it takes at the terminal's
  // width (a word longer than that is cut), the cursor hidden.
  void ShowNotice(const char* text) noexcept;
  // The bell, sent at once.
  void Bell() noexcept;
  // `bytes` as they are, sent at once (the host's terminal modes).
  void Write(const char* bytes) noexcept { Send(bytes, std::strlen(bytes)); }
  // Puts the terminal back to plain: attributes off, line-drawing set off,
  // the cursor visible in the terminal's own style (style 0 of Ss), at the
  // top left.
  void Leave() noexcept;

  // Bytes sent by the last Update (for the tests and the benchmarks).
  std::size_t LastUpdateBytes() const noexcept { return lastUpdate_; }

 private:
  static constexpr int maxRows_ = 25;
  static constexpr int cols_ = 80;
  static constexpr std::size_t bufferRoom_ = 16384;
  static constexpr std::size_t trialRoom_ = 2048;

  // The terminal's rendition as far as it is known. Colours: -2 unknown,
  // -1 the terminal's own, else a colour number; acs: -1 unknown.
  struct Pen {
    short fg = -2, bg = -2;
    std::uint8_t flags = 0;
    std::int8_t acs = -1;
    bool known = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // What the output knows of the terminal while it builds an update.
  struct State {
    Pen pen;
    int row = -1, col = -1;  // the cursor; -1 unknown
  };
  // Bytes being built: into the output buffer (flushed when full) or into a
  // trial buffer (marked overflowed when full).
  struct Out {
    char* data = nullptr;
    std::size_t room = 0;
    std::size_t len = 0;
    bool overflow = false;
    TerminalOutput* flushTo = nullptr;
    std::size_t flushed = 0;
    void Put(const char* s, std::size_t n) noexcept;
  };
  // An empty output run over the buffer, flushed through this output.
  Out Writer() noexcept {
    Out out;
    out.data = buffer_;
    out.room = bufferRoom_;
    out.flushTo = this;
    return out;
  }

  int CellCount() const noexcept { return rows_ * cols_; }

  // A candidate cursor move, or any other capability text being sent.
  using Move = CapSequence;

  void Send(const char* s, std::size_t n) noexcept;
  void Flush(Out& out) noexcept;
  static void PutCap(Out& out, const char* cap) noexcept;
  bool PenFits(const Pen& pen, const Cell& c) const noexcept;
  bool CanSkipAfterClear(const Cell& c, int clearedAttr) const noexcept;
  bool ErasableBlank(const Cell& c) const noexcept;
  bool LookAlike(const Cell& a, const Cell& b) const noexcept;
  void SetPen(Out& out, State& st, const Cell& c) const noexcept;
  void PutCell(Out& out, State& st, int index) const noexcept;
  int EraseToRowEnd(Out& out, State& st, int index, bool full) const noexcept;
  int WriteRun(Out& out, State& st, int index) const noexcept;
  void MoveTo(Out& out, State& st, int row, int col) const noexcept;
  void ResetPen(Out& out, State& st) const noexcept;
  int BlankTailStart(int row) const noexcept;
  std::size_t LeastMove(const State& st, int row, int col) const noexcept;
  bool BuildChanges(Out& out, State& st, int splitRow, int row, int col, std::size_t beat = 0) const noexcept;
  void BuildFull(Out& out, State& st) const noexcept;
  void SetCursor(Out& out, TermCursor cursor) noexcept;

  int fd_ = 1;
  void* sinkContext_ = nullptr;
  Sink sink_ = nullptr;
  ColorMode mode_{false, false};
  int rows_ = maxRows_;  // of the program's screen
  int termRows_ = rows_, termCols_ = cols_;

  const TermCaps* caps_ = nullptr;  // null until Setup: nothing is sent
  // The fewest bytes of a move to another row and column: cup's text at the
  // top left, where its numbers are smallest (or home, where it is shorter).
  std::size_t cupLeast_ = 0, homeLength_ = 0;
  std::size_t elLength_ = 0;      // bytes of el
  Move crCud1_;                   // cr then cud1: to the next row's first column (len 0: not both)
  bool sgr0EndsLineSet_ = false;  // sgr0 sends rmacs too
  GlyphTable glyphs_;

  Cell sent_[maxRows_ * cols_]{};
  bool sentValid_ = false;
  const Cell* frame_ = nullptr;  // the frame being sent (during Update)
  // During an update of the changes: per row, the 0-based columns of the
  // first and last cell that differ from sent_ (-1: the row is unchanged);
  // and BlankTailStart's answers for frame_ (-1: not worked out yet).
  int changedFirst_[maxRows_]{};
  int changedLast_[maxRows_]{};
  mutable int blankTail_[maxRows_]{};
  State state_;
  int cursorShown_ = -1;  // TermCursor shown, -1 unknown
  bool styleUsed_ = false;
  std::size_t lastUpdate_ = 0;

  char buffer_[bufferRoom_];
  char trial_[2][trialRoom_];
};
