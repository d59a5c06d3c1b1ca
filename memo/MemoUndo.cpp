// Undo and redo in the memo: what one step is, and taking a step back or
// making it again within the memo's limits. The journal itself (how a
// change is found and kept) is UndoJournal.
//
// One step is
//   - a run of typed characters: it begins at a typed character and goes on
//     while characters are typed; a typed blank ends it and begins the next
//     one (so a word goes with the blank before it), and any other command
//     ends it, a cursor move among them;
//   - a line break by wrap, with the character whose typing caused it;
//   - every other command that changed the text: a new line, a deletion, a
//     join, a restore of the line, a reformat of a paragraph or of the whole
//     text, a paste (all of it), and a line broken because it was too long
//     when the cursor entered it (the change the move made).
// The command loop tells the journal of each command before it is applied
// (NoteCommand); the change the previous one made is recorded then, once the
// loop has trimmed the line and drawn the result. Undo puts the cursor back
// where it stood when the change began, redo where it stood after it, and
// the view follows the cursor.
//
// Lines and columns are 1-based; offsets into the text 0-based.
#include <algorithm>
#include <cstring>

#include "keys/Beep.hpp"
#include "keys/CommandCodes.hpp"
#include "memo/MemoEditor.hpp"

namespace {
// The longest line among those that hold bytes from..to - 1 of the text t
// of n bytes (the last is the 0x1A).
std::uint32_t LongestLineAround(const std::uint8_t* t, std::uint32_t n, std::uint32_t from, std::uint32_t to) {
  const std::uint32_t end = n - 1;
  auto breakAt = [&](std::uint32_t i) { return i + 1 < end && t[i] == chCR && t[i + 1] == chLF; };
  std::uint32_t s = std::min(from, end);
  while (s > 0 && !(s >= 2 && breakAt(s - 2))) --s;
  std::uint32_t longest = 0;
  std::uint32_t lineStart = s;
  for (std::uint32_t i = s; i <= end; ++i) {
    if (i < end && !breakAt(i)) continue;
    longest = std::max(longest, i - lineStart);
    if (i >= to) break;
    lineStart = i + 2;
    ++i;
  }
  return longest;
}

// Line breaks (CR LF pairs) in the n bytes of t.
std::int32_t BreaksIn(const std::uint8_t* t, std::uint32_t n) {
  std::int32_t pairs = 0;
  for (std::uint32_t i = 0; i + 1 < n; ++i)
    if (t[i] == chCR && t[i + 1] == chLF) ++pairs;
  return pairs;
}
}  // namespace

TextPieces MemoEditor::TextNow() const noexcept {
  TextPieces t;
  if (Buffer == nullptr) return t;
  if (CurOffset < 1 || CurOffset > TextLength) {
    t.Add(Buffer, TextLength);
    return t;
  }
  // The buffer with the current line as CommitLine would write it: the
  // loaded part of the stored line replaced by LineText.
  const std::uint32_t at = CurOffset - 1u;
  const std::uint32_t old = std::min<std::uint32_t>(OrigText.Len, TextLength - CurOffset);
  t.Add(Buffer, at);
  t.Add(reinterpret_cast<const std::uint8_t*>(LineText.Data), LineText.Len);
  t.Add(Buffer + at + old, TextLength - at - old);
  return t;
}

void MemoEditor::NoteCommand(CommandCode command, std::uint8_t ch) noexcept {
  UndoJournal& j = Journal;
  const UndoPlace here{CurLine, CurColumn};
  bool started = false;
  if (!j.Started()) {
    // The first command, or the text was attached again, or memory was
    // short: the journal starts from the text as it is (tried again at the
    // next command while the memory is not there).
    if (!j.Start(TextNow(), BufferSize)) return;
    started = true;
  } else {
    if (j.RunOpen && command == cmdChar && ch != chBlank) return;  // the run goes on
    j.Record(TextNow(), j.StepStart, here);
  }
  // A text that is as it was given or last saved: undo and redo that bring
  // it back here clear the modified marker.
  if ((started || j.Entering) && (Options & moModified) == 0) j.MarkClean();
  j.Entering = false;
  j.StepStart = here;
  j.RunOpen = command == cmdChar;
  j.Command = command;
}

void MemoEditor::UndoBoundary() noexcept {
  UndoJournal& j = Journal;
  // Inside a paste the wrap is part of the paste.
  if (!j.Started() || j.Command != cmdChar) return;
  const UndoPlace here{CurLine, CurColumn};
  j.Record(TextNow(), j.StepStart, here);
  j.StepStart = here;
  j.RunOpen = false;
}

bool MemoEditor::UndoFits(const UndoStep& step, bool redo, std::int32_t& lines) const noexcept {
  const std::uint8_t* t = Journal.Text();
  const std::uint32_t n = Journal.TextLength();
  if (n < 1 || n > BufferSize || t[n - 1] != chEndOfText) return false;
  lines = 1 + BreaksIn(t, n - 1);
  // No more lines than MaxLines, unless the text has more already (after a
  // reformat) and the step adds none.
  if (static_cast<std::uint32_t>(lines) > MaxLines && lines > LineCount) return false;
  // No line longer than a line can be held (255 bytes) among those the step
  // changes. Lines longer than RightMargin are held, as they are while
  // being typed: the memo breaks them when the cursor enters them.
  const std::uint32_t length = redo ? step.NewLength : step.OldLength;
  return LongestLineAround(t, n, step.Pos, step.Pos + length) <= 255;
}

void MemoEditor::UndoChange(bool redo) noexcept {
  UndoJournal& j = Journal;
  const UndoStep* step = redo ? j.ToRedo() : j.ToUndo();
  if (step == nullptr || !j.Apply(redo)) {
    CommandOk = false;
    Beep();
    return;
  }
  std::int32_t lines = 0;
  if (!UndoFits(*step, redo, lines)) {
    // Refused: the step stays where it was, to be tried again.
    j.Apply(!redo);
    CommandOk = false;
    Beep();
    return;
  }
  const UndoPlace place = redo ? step->After : step->Before;
  std::memcpy(Buffer, j.Text(), j.TextLength());
  TextLength = static_cast<std::uint16_t>(j.TextLength());
  LineCount = lines;
  SetCache(1, 1);
  TextChanged = !j.AtClean();
  if (TopLine > LineCount) TopLine = static_cast<std::uint16_t>(LineCount);
  TopOffset = LineOffset(TopLine);
  CurColumn = place.Column;
  // Loaded as it stands: a line longer than RightMargin is as it was when
  // the change was made, and is broken when the cursor next enters it.
  LoadLine(static_cast<std::uint16_t>(std::min<std::int32_t>(place.Line, LineCount)), false);
  NeedRedraw = true;
}
