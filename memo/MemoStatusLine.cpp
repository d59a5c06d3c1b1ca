// The memo's status line. StatusLineText keeps the last values written into
// it; its fixed characters never change. Positions are 1-based.
#include "memo/MemoStatusLine.hpp"

#include <cstdio>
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

// `value` in decimal, padded on the right (left-aligned) or on the left.
void PutNumber(int pos, long value, int width, bool leftAligned) noexcept {
  char text[16];
  std::snprintf(text, sizeof text, leftAligned ? "%-*ld" : "%*ld", width, value);
  Put(pos, text, width);
}
}  // namespace

void MemoStatusLine(MemoEditor& memo) noexcept {
  PutNumber(8, memo.CurLine, 5, true);
  PutNumber(23, memo.CurColumn, 3, true);
  // The share of the usable buffer (all but the 2-byte reserve), truncated.
  // A buffer too small to have a usable part counts as full; values are
  // kept to the 3 places of the field.
  long percent = 100;
  if (memo.BufferSize > 2) {
    const double share = static_cast<double>(memo.TextLength) * 100.0 / (memo.BufferSize - 2);
    percent = share >= 999.0 ? 999 : static_cast<long>(share);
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
