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
#include "memo/MemoEditor.hpp"

namespace {
// The state one ReformatParagraph carries between its helpers.
struct ReformatPass {
  MemoEditor& memo;
  bool insideAll;  // moQuiet was already set: ReformatAll is running

  // Shows how far a reformat of the whole text has come, every 16 lines.
  void Progress() const noexcept {
    if (insideAll && memo.StatusRoutine != nullptr && memo.CurLine % 16 == 0) memo.StatusRoutine(memo);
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
    if (memo.CurLine >= memo.LineCount) return false;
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
};
}  // namespace

void MemoEditor::ReformatParagraph() noexcept { (void)ReflowParagraph(); }

bool MemoEditor::ReflowParagraph() noexcept {
  ReformatPass pass{*this, (Options & moQuiet) != 0};
  // A line of blanks counts as empty: it is passed over, never made the
  // start of a paragraph.
  TrimLine();
  if (LineText.Len == 0) {
    pass.Progress();
    const std::uint16_t empty = CurLine;
    GotoLine(static_cast<std::uint16_t>(CurLine + 1), true);
    return CurLine > empty;
  }
  Options |= moQuiet;
  const std::uint16_t savedMaxLines = MaxLines;
  MaxLines = 32767;

  bool continues = false;
  while (CurLine < LineCount && CommandOk) {
    bool nextLine = false;
    pass.WrapWhileLong();
    if (CommandOk) {
      int blanks = 0;
      const bool joinable = pass.NextLineJoinable(blanks, continues);
      if (joinable) {
        // Exactly one blank between the two parts. The current line is
        // committed trimmed first: a stored line that ends in blanks (read
        // from a file) would otherwise bring its own blanks into the join.
        CommitLine(true);
        if (blanks == 0) {
          LineInsert(LineText.Len + 1, ' ', 1);
          CommitLine(false);
        } else if (blanks > 1) {
          const std::uint16_t next = LineOffset(static_cast<std::uint16_t>(CurLine + 1));
          ShiftText(next, -(blanks - 1));
          CharsChanged(static_cast<std::uint16_t>(CurLine + 1), 1, -(blanks - 1));
        }
        const std::int32_t lines = LineCount;
        const int length = LineText.Len;
        JoinLine(static_cast<std::uint16_t>(CurLine + 1));
        LoadLine(CurLine, false);
        TrimLine();
        if (LineCount != lines || LineText.Len != length) continue;
        // LoadLine broke the joined line (over 255 bytes) again at the same
        // place: no progress is possible here.
        if (continues) {
          nextLine = true;
        } else {
          CommandOk = false;
        }
      } else {
        nextLine = true;
      }
    } else {
      nextLine = true;
    }
    if (nextLine) {
      if (continues) {
        // The paragraph goes on with its next line, which did not fit.
        pass.Progress();
        CurColumn = 1;
        GotoLine(static_cast<std::uint16_t>(CurLine + 1), false);
      } else {
        CommandOk = false;
      }
    }
  }

  CommandOk = true;
  pass.WrapWhileLong();
  pass.Progress();
  const bool movesOn = CurLine < LineCount;
  if (movesOn) {
    GotoLine(static_cast<std::uint16_t>(CurLine + 1), true);
    TrimLine();
    if (!(LineText == OrigText)) Options |= moModified;
  }
  CurColumn = static_cast<std::uint8_t>(LineText.Len < 255 ? LineText.Len + 1 : 255);
  OrigColumn = CurColumn;
  ColumnOffset = 0;
  NeedRedraw = true;
  MaxLines = savedMaxLines;
  if (!pass.insideAll) Options &= ~moQuiet;
  return movesOn;
}

void MemoEditor::ReformatAll() noexcept {
  if (TextLength == 1) return;
  Options |= moQuiet;
  TextStart();
  // Paragraph after paragraph until one ends the text. Each ends on the line
  // after it, which is yet to be reflowed even when it is the last line: a
  // walk "while CurLine < LineCount" would leave out a text of one line and
  // a last paragraph of one line.
  while (ReflowParagraph()) {
  }
  CurColumn = static_cast<std::uint8_t>(LineText.Len < 255 ? LineText.Len + 1 : 255);
  OrigColumn = CurColumn;
  Options &= ~moQuiet;
  DrawAll();
}
