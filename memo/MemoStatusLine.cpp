// The memo's status line. StatusLineText keeps the last values written into
// it; its fixed characters never change. Positions are 1-based.
#include "memo/MemoStatusLine.hpp"

#include <cstring>

#include "memo/MemoEditor.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"

MemoRowSetting StatusRow = {2, {0x0F, 0x0F}};
PString StatusLineText(" Line: xxxxx  Column: xxx  100%  Insert: Off  Indent: Off  Word wrap: Off  SAVE ");
const char* const MemoModeWords[2] = {"Off", "On "};
const char* const MemoModifiedWords[2] = {"    ", "SAVE"};

namespace {
// Writes `width` characters of `s` at position `pos` of the status text.
void Put(int pos, const char* s, int width) noexcept { std::memcpy(StatusLineText.Data + pos - 1, s, width); }

// `value` (not negative) in decimal, padded with blanks on the right
// (left-aligned) or on the left to `width` (at most 8) characters; a wider
// number keeps its first `width` digits. Written out by hand: the status
// line is rewritten on every key, and a formatted print costs more than the
// rest of it.
void PutNumber(int pos, unsigned long value, int width, bool leftAligned) noexcept {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char text[32];
  int len = 0;
  const int pad = width > n ? width - n : 0;
  if (!leftAligned)
    for (int i = 0; i < pad; ++i) text[len++] = ' ';
  while (n > 0) text[len++] = digits[--n];
  if (leftAligned)
    for (int i = 0; i < pad; ++i) text[len++] = ' ';
  Put(pos, text, width);
}
}  // namespace

void MemoStatusLine(MemoEditor& memo) noexcept {
  PutNumber(8, memo.CurLine, 5, true);
  PutNumber(23, memo.CurColumn, 3, true);
  // The share of the usable buffer (all but the 2-byte reserve), truncated.
  // A buffer too small to have a usable part counts as full; values are
  // kept to the 3 places of the field.
  unsigned long percent = 100;
  if (memo.BufferSize > 2) {
    const double share = static_cast<double>(memo.TextLength) * 100.0 / (memo.BufferSize - 2);
    percent = share >= 999.0 ? 999 : static_cast<unsigned long>(share);
  }
  PutNumber(28, percent, 3, false);
  Put(42, MemoModeWords[memo.TestOptions(moInsert)], 3);
  Put(55, MemoModeWords[memo.TestOptions(moAutoIndent)], 3);
  Put(71, MemoModeWords[memo.TestOptions(moWordWrap)], 3);
  Put(76, MemoModifiedWords[memo.TestOptions(moModified)], 4);
  const bool shown = MouseHideSaving();
  WriteAt(StatusLineText.View(), StatusRow.Row, 1, ChooseAttr(StatusRow.Colors));
  MouseRestore(shown);
}
