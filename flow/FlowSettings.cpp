// The flow's settings of its field and its memo, applied in the order the
// flow has always applied them.
#include "flow/FlowSettings.hpp"

#include "fieldedit/FieldEditor.hpp"
#include "flow/FlowScreens.hpp"
#include "frames/FrameHeader.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoErrorDisplay.hpp"
#include "memo/MemoFile.hpp"
#include "memo/MemoStatusLine.hpp"
#include "screen/ColorPalette.hpp"
#include "screen/KeyCodes.hpp"
#include "windows/WindowOptions.hpp"

namespace {
// Maps a row of the 80 x 25 layout to this display, as the byte the editors take: row 25 stays 25
// on 25 rows and becomes 24 on 24 rows. ScreenHeight must already be read, so screen 1 has to be
// drawn first.
std::uint8_t Row(int row) noexcept { return static_cast<std::uint8_t>(LayoutRow(row)); }
}  // namespace

void ConfigureShortDescriptionField(FieldEditor& field) noexcept {
  field.SetFieldOptions(feBeep);
  field.ClearFieldOptions(feUpperCase);
  field.SetFieldColors(ShortDescFieldColors.Color, ShortDescFieldColors.Mono);
  field.SetPromptColors(ShortDescPromptColors.Color, ShortDescPromptColors.Mono);
}

void ReadShortDescriptionField(PString& s, FieldEditor& field) noexcept {
  // On 24 rows the field moves up one with the gauge above it; the column is the prompt's, and the
  // text starts after it, in column 20.
  ReadField(ShortDescPrompt, Row(ShortDescRow), ShortDescColumn, ShortDescMaxLength, ShortDescMaxLength, s, field);
}

bool InitLongDescriptionMemo(MemoFile& memo, std::uint16_t bufferSize) noexcept {
  return memo.Init(LongDescriptionX1, Row(LongDescriptionY1), LongDescriptionX2, Row(LongDescriptionY2), DefaultColors,
                   DefaultWindowOptions | OptFramed, bufferSize);
}

bool InitLongDescriptionMemo(MemoEditor& memo, std::uint8_t* buffer, std::uint16_t bufferSize) noexcept {
  return memo.Init(LongDescriptionX1, Row(LongDescriptionY1), LongDescriptionX2, Row(LongDescriptionY2), DefaultColors,
                   DefaultWindowOptions | OptFramed, buffer, bufferSize);
}

// StatusRow and MessageRow are shared globals, not part of `memo`, and both use the bottom row.
void ConfigureLongDescriptionMemo(MemoEditor& memo) noexcept {
  memo.SetStatusRoutine(MemoStatusLine);
  StatusRow.Row = Row(FlowBottomRow);
  // Only the colour attribute is replaced; the mono one keeps its value.
  StatusRow.Colors.Color = StatusLineColor;
  memo.SetErrorRoutine(MemoErrorDisplay);
  MessageRow.Row = Row(FlowBottomRow);
  MessageRow.Colors = FlowMessageColors;
  SetLongDescriptionLimits(memo);
  memo.SetOptions(moNoEofMark);
  memo.ClearOptions(moMakeBackup);
  memo.Frame.PutHeader(LongDescriptionHeader, hkTopCenter);
}

// MemoKeyHelpNote is built from these same two constants, so the help window states the limits set
// here.
void SetLongDescriptionLimits(MemoEditor& memo) noexcept {
  memo.SetRightMargin(LongDescriptionRightMargin);
  memo.SetMaxLines(LongDescriptionMaxLines);
}

// Changes only the dispatcher passed in, which lets the usage lists apply it to a copy. A key
// added here also needs words in MemoKeyWords, or the help groups it under khOther.
void AddMemoFlowBindings(KeyDispatcher& memoKeys) noexcept {
  memoKeys.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  memoKeys.AddBinding(cmdUserF3, 1, kb::F3, 0);
  // Undo and redo of the memo's changes.
  memoKeys.AddBinding(cmdUndo, 1, kb::Ctrl('U'), 0);              // ^U
  // The count is 2 because both keys make up the command; the one-key bindings pass 0 as the
  // second key.
  memoKeys.AddBinding(cmdRedo, 2, kb::Ctrl('Q'), kb::Ctrl('U'));  // ^Q ^U
}
