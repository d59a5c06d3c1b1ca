// Reformat: refilling paragraphs to WrapMargin.
//
// A paragraph is a run of lines that ends before the first following line
// that is empty, holds only blanks, or (with moIndentedParagraph) starts
// with a blank, and at the end of the text. Reformat joins the lines of a
// paragraph with exactly one blank and wraps them again at WrapMargin.
// While it runs, moQuiet keeps the window still and MaxLines is lifted; the
// command that asked for it reports an excess of lines afterwards.
//
// Line numbers are 1-based; columns are 1-based positions in LineText.
#include <cstring>

#include "memo/MemoEditor.hpp"

namespace {
// The lines after those a reformat is working on, set aside at the top of
// the buffer. Every commit, wrap and join moves the bytes after the place it
// changes; with the rest of the text aside, those are only the few lines
// ahead of the cursor, and the lines come back a few at a time as the
// reformat reaches them. The text is then moved about twice in all, once
// aside and once back, where it was moved once for every refilled line.
//
// While lines are aside, the bytes before them are the memo's text as the
// primitives see it: it ends with a 0x1A of its own where the line break
// before the first line aside stood, TextLength counts it alone, and
// BufferSize is lowered by what the whole text has beyond it, so that every
// room check (HasRoom, ShiftText, CommitLine) comes out as on the whole text
// and no primitive reaches the part aside. LineCount stays the whole text's,
// for the line limit, the line numbers and the walk's end. The bytes aside
// begin with the first byte of a line and end with the text's 0x1A; the line
// break before them is not kept (the 0x1A of the part in front stands in
// its place), so that the two parts fit in the buffer with a byte to spare.
class TextAside {
 public:
  explicit TextAside(MemoEditor& memo) noexcept : memo_(memo), size_(memo.BufferSize) {}
  TextAside(const TextAside&) = delete;
  TextAside& operator=(const TextAside&) = delete;
  ~TextAside() { PutBack(); }

  // Sets aside the lines after line `keep`, once: a reformat calls it when
  // it starts on a paragraph, with moQuiet set, since no row can be drawn
  // while lines are missing.
  void Begin(std::uint16_t keep) noexcept {
    if (begun_ || memo_.Buffer == nullptr || keep >= memo_.LineCount) return;
    const std::uint16_t start = memo_.LineOffset(keep);
    const auto breakAt = static_cast<std::uint16_t>(start + memo_.LineLength(keep));  // the CR after line `keep`
    // A text whose bytes do not hold the break that LineCount promises is
    // left whole.
    if (breakAt + 1 >= memo_.TextLength || memo_.Buffer[breakAt - 1] != chCR || memo_.Buffer[breakAt] != chLF) return;
    begun_ = true;
    bytes_ = static_cast<std::uint16_t>(memo_.TextLength - breakAt - 1);
    std::memmove(Aside(), memo_.Buffer + breakAt + 1, bytes_);
    memo_.Buffer[breakAt - 1] = chEndOfText;
    memo_.TextLength = breakAt;
    lines_ = memo_.LineCount - keep;
    memo_.BufferSize = static_cast<std::uint16_t>(size_ - Missing());
  }

  // Brings lines back until line `n` is in front, when the text has it, and
  // a few lines more.
  void Reach(std::int32_t n) noexcept {
    if (lines_ > 0 && n > memo_.LineCount - lines_) Bring(n - (memo_.LineCount - lines_) + linesAhead);
  }

  // Brings every line back: the text is whole again.
  void PutBack() noexcept {
    if (lines_ > 0) Bring(lines_);
  }

  // Calls the status routine with the figures of the whole text.
  void ShowStatus() noexcept {
    const std::uint16_t length = memo_.TextLength, size = memo_.BufferSize;
    memo_.TextLength = static_cast<std::uint16_t>(length + Missing());
    memo_.BufferSize = size_;
    memo_.StatusRoutine(memo_);
    memo_.TextLength = length;
    memo_.BufferSize = size;
  }

 private:
  // Lines brought back beyond the one asked for: the moves in front cost
  // the bytes ahead of the change, so few, but enough that a bring is not
  // needed at every line.
  static constexpr std::int32_t linesAhead = 4;

  std::uint8_t* Aside() const noexcept { return memo_.Buffer + size_ - bytes_; }
  // What the whole text has beyond the part in front: the bytes aside and
  // the line break before them, less the 0x1A in front.
  std::uint16_t Missing() const noexcept { return lines_ > 0 ? static_cast<std::uint16_t>(bytes_ + 1) : 0; }

  // Brings the first `count` lines aside back after the part in front (all
  // of them when there are no more).
  void Bring(std::int32_t count) noexcept {
    const std::uint8_t* from = Aside();
    // The bytes of `count` lines: up to the CR of the count-th pair aside.
    // An LF first aside follows the line break that is not kept, not a CR.
    std::size_t take = bytes_;
    std::int32_t brought = lines_;
    std::int32_t pairs = 0;
    for (std::size_t at = 0; count < lines_ && at < bytes_;) {
      const void* lf = std::memchr(from + at, chLF, bytes_ - at);
      if (lf == nullptr) break;
      const auto i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - from);
      at = i + 1;
      if (i >= 1 && from[i - 1] == chCR && ++pairs == count) {
        take = i - 1;
        brought = count;
        break;
      }
    }
    const std::uint16_t end = memo_.TextLength;  // the 0x1A in front
    memo_.Buffer[end - 1] = chCR;
    memo_.Buffer[end] = chLF;
    std::memmove(memo_.Buffer + end + 1, from, take);
    if (brought == lines_) {
      // The last lines bring the text's own 0x1A.
      memo_.TextLength = static_cast<std::uint16_t>(end + 1 + take);
      bytes_ = 0;
    } else {
      memo_.Buffer[end + 1 + take] = chEndOfText;
      memo_.TextLength = static_cast<std::uint16_t>(end + 2 + take);
      bytes_ = static_cast<std::uint16_t>(bytes_ - take - 2);
    }
    lines_ -= brought;
    memo_.BufferSize = static_cast<std::uint16_t>(size_ - Missing());
  }

  MemoEditor& memo_;
  const std::uint16_t size_;  // the buffer's size
  std::uint16_t bytes_ = 0;   // bytes aside, at the top of the buffer
  std::int32_t lines_ = 0;    // lines aside
  bool begun_ = false;
};

// The state one ReformatParagraph carries between its helpers.
struct ReformatPass {
  MemoEditor& memo;
  TextAside& aside;
  bool insideAll;  // moQuiet was already set: ReformatAll is running
  // The view's top line and where it starts, as the last scroll of the pass
  // left them; 0 before the first.
  std::uint16_t topLine = 0, topOffset = 0;

  // Shows how far a reformat of the whole text has come, every 16 lines.
  void Progress() const noexcept {
    if (insideAll && memo.StatusRoutine != nullptr && memo.CurLine % 16 == 0) aside.ShowStatus();
  }

  // Whether the text goes on after the current line, which is then in front.
  bool HasNextLine() const noexcept {
    aside.Reach(memo.CurLine + 1);
    return memo.CurLine < memo.LineCount;
  }

  // GotoLine to the next line. While moQuiet is set it takes GotoLine's
  // steps itself, so that a scroll of the view (which the window does not
  // show, but keeps) finds its new top line from the top it moves from,
  // the few lines it moves, rather than a window's height back from the
  // cursor: the pass knows where that top starts, since a scroll found it
  // and every change the pass makes lies after the top line.
  void GotoNextLine(bool flag) noexcept {
    aside.Reach(memo.CurLine + 1);
    const auto n = static_cast<std::uint16_t>(std::min<std::int32_t>(memo.CurLine + 1, memo.LineCount));
    if ((memo.Options & moQuiet) == 0) {
      memo.GotoLine(n, flag);
      return;
    }
    memo.CommitLine(flag);
    memo.LoadLine(n, flag);
    if (memo.CurLine < memo.TopLine) {
      memo.ScrollBy(memo.CurLine - memo.TopLine);
    } else if (memo.CurLine > memo.LastShownLine()) {
      const std::uint16_t cacheLine = memo.CacheLine, cacheOffset = memo.CacheOffset;
      if (topLine == memo.TopLine) {
        memo.CacheLine = topLine;
        memo.CacheOffset = topOffset;
      }
      memo.ScrollBy(static_cast<int>(memo.CurLine - memo.LastShownLine()));
      memo.CacheLine = cacheLine;
      memo.CacheOffset = cacheOffset;
    } else {
      return;
    }
    topLine = memo.TopLine;
    topOffset = memo.TopOffset;
  }

  // Wraps the current line until it fits the margin or a wrap is refused.
  // The margin is the one FindWrapPoint works to, so that a line it finds
  // nothing to move in counts as fitting; a wrap that moved nothing ends the
  // loop all the same, so that it can never spin.
  void WrapWhileLong() const noexcept {
    while (memo.LineText.Len > memo.WrapColumn() && memo.CommandOk) {
      Progress();
      const std::int32_t lines = memo.LineCount;
      memo.WrapLine(false);
      if (memo.LineCount == lines) break;
    }
  }

  // Whether line CurLine + 1 can be joined onto the current line: it must
  // exist, not be empty or blank only, not be indented with
  // moIndentedParagraph, and its first word must fit after the current
  // line. `blanks` receives its leading blanks; `continues` tells whether
  // it belongs to the paragraph at all.
  bool NextLineJoinable(int& blanks, bool& continues) const noexcept {
    blanks = 0;
    continues = false;
    if (!HasNextLine()) return false;
    std::uint32_t p = memo.LineOffset(static_cast<std::uint16_t>(memo.CurLine + 1));
    std::uint8_t b = memo.ByteAt(p);
    if (b == chCR || b == chEndOfText) return false;
    if ((memo.Options & moIndentedParagraph) && b == ' ') return false;
    if (b == ' ') {
      int n = 0;
      while (memo.ByteAt(p + n) == ' ') ++n;
      const std::uint8_t after = memo.ByteAt(p + n);
      if (after == chCR || after == chEndOfText) return false;
      blanks = n;
      continues = true;
      return true;
    }
    continues = true;
    int n = 0;
    while (memo.ByteAt(p + n) > 0x20) ++n;
    // The blank the join adds is not counted: the joined line may be one
    // character over the margin, and the next pass wraps it again.
    return memo.LineText.Len + n <= memo.WrapColumn();
  }

  // Joins line CurLine + 1 onto the current line with exactly one blank
  // between them; false when that made no progress.
  bool JoinNextLine(int blanks) const noexcept {
    MemoEditor& m = memo;
    // The current line is committed trimmed first: a stored line that ends
    // in blanks (read from a file) would otherwise bring its own blanks into
    // the join.
    m.CommitLine(true);
    if (blanks == 0) {
      if (m.TextLength >= m.BufferSize) {
        // No byte is free for the blank: a text that fills the buffer to
        // its last byte, as a caller may attach one (editing keeps two
        // bytes in reserve). The lines stay apart, as after a wrap refused
        // for room, rather than be joined without the blank.
        m.ReportMemoError(meBufferFull);
        m.CommandOk = false;
        return false;
      }
      m.LineInsert(m.LineText.Len + 1, ' ', 1);
      m.CommitLine(false);
    } else if (blanks > 1) {
      const std::uint16_t next = m.LineOffset(static_cast<std::uint16_t>(m.CurLine + 1));
      m.ShiftText(next, -(blanks - 1));
      m.CharsChanged(static_cast<std::uint16_t>(m.CurLine + 1), 1, -(blanks - 1));
    }
    const std::int32_t lines = m.LineCount;
    const int length = m.LineText.Len;
    m.JoinLine(static_cast<std::uint16_t>(m.CurLine + 1));
    m.LoadLine(m.CurLine, false);
    m.TrimLine();
    // Unchanged when LoadLine broke the joined line (over 255 bytes) again
    // at the same place.
    return m.LineCount != lines || m.LineText.Len != length;
  }

  // ReformatParagraph; true when it ended by moving to a line that it has
  // not reflowed (the line after the paragraph).
  bool Reflow() noexcept;
};

bool ReformatPass::Reflow() noexcept {
  MemoEditor& m = memo;
  // A line of blanks counts as empty: it is passed over, never made the
  // start of a paragraph.
  m.TrimLine();
  if (m.LineText.Len == 0) {
    Progress();
    const std::uint16_t empty = m.CurLine;
    GotoNextLine(true);
    return m.CurLine > empty;
  }
  m.Options |= moQuiet;
  aside.Begin(m.CurLine);
  const std::uint16_t savedMaxLines = m.MaxLines;
  m.MaxLines = 32767;

  bool continues = false;
  while (HasNextLine() && m.CommandOk) {
    WrapWhileLong();
    int blanks = 0;
    if (m.CommandOk && NextLineJoinable(blanks, continues) && JoinNextLine(blanks)) continue;
    if (continues) {
      // The paragraph goes on with its next line, which did not fit.
      Progress();
      m.CurColumn = 1;
      GotoNextLine(false);
    } else {
      m.CommandOk = false;
    }
  }

  m.CommandOk = true;
  WrapWhileLong();
  Progress();
  const bool movesOn = HasNextLine();
  if (movesOn) {
    GotoNextLine(true);
    m.TrimLine();
    if (!(m.LineText == m.OrigText)) m.Options |= moModified;
  }
  m.CurColumn = static_cast<std::uint8_t>(m.LineText.Len < 255 ? m.LineText.Len + 1 : 255);
  m.OrigColumn = m.CurColumn;
  m.ColumnOffset = 0;
  m.NeedRedraw = true;
  m.MaxLines = savedMaxLines;
  if (!insideAll) {
    aside.PutBack();
    m.Options &= ~moQuiet;
  }
  return movesOn;
}
}  // namespace

void MemoEditor::ReformatParagraph() noexcept {
  TextAside aside(*this);
  ReformatPass pass{*this, aside, (Options & moQuiet) != 0};
  (void)pass.Reflow();
}

void MemoEditor::ReformatAll() noexcept {
  if (TextLength == 1) return;
  Options |= moQuiet;
  TextStart();
  {
    TextAside aside(*this);
    ReformatPass pass{*this, aside, true};
    // Paragraph after paragraph until one ends the text. Each ends on the
    // line after it, which is yet to be reflowed even when it is the last
    // line: a walk "while CurLine < LineCount" would leave out a text of
    // one line and a last paragraph of one line.
    while (pass.Reflow()) {
    }
  }
  CurColumn = static_cast<std::uint8_t>(LineText.Len < 255 ? LineText.Len + 1 : 255);
  OrigColumn = CurColumn;
  Options &= ~moQuiet;
  DrawAll();
}
