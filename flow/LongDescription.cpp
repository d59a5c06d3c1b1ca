// The long description: construction and set-up of the flow's MemoFile,
// the editing loop with its saves, and the end of the memo.
#include "flow/LongDescription.hpp"

#include <cstdio>

#include "base/ErrorCodes.hpp"
#include "files/DosErrors.hpp"
#include "flow/DescriptionFiles.hpp"
#include "flow/FlowScreens.hpp"
#include "flow/FlowSettings.hpp"
#include "flow/UnsavedTexts.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoFile.hpp"
#include "screen/Console.hpp"

namespace {
// The flow's memo, static for the whole run as the dispatchers are.
MemoFile LongDescriptionMemo;
// Receives the size LoadFile reports; nothing reads it afterwards.
std::int32_t LongDescriptionSize = 0;

// A fingerprint of the text (FNV-1a over its bytes and its length), to tell
// whether it changed between two failed saves.
std::uint64_t TextFingerprint(const MemoFile& memo) noexcept {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t i = 0; i < memo.TextLength; ++i) h = (h ^ memo.Buffer[i]) * 1099511628211ull;
  return (h ^ memo.TextLength) * 1099511628211ull;
}

// Saves the text; true when the save went through. A failure has been shown
// by the memo's error routine (it records LastError, which is cleared here
// first so that only this save counts).
bool Save(MemoFile& memo) noexcept {
  memo.LastError = 0;
  memo.StoreFile();
  return memo.LastError == 0;
}
}  // namespace

CommandCode RunMemoEditingLoop(MemoFile& memo) noexcept {
  bool failedBefore = false;  // the last quit's save failed
  std::uint64_t failedText = 0;
  for (;;) {
    memo.Process();
    CommandCode MemoExitCommand = memo.LatestCommand();
    bool saved = true;
    if (MemoExitCommand == cmdSaveFile) {
      saved = Save(memo);
      MemoExitCommand = cmdQuit;
    } else if (MemoExitCommand == cmdQuit) {
      if (memo.TestOptions(moModified)) saved = Save(memo);
    } else if (MemoExitCommand == cmdNotProcessed) {
      return MemoExitCommand;
    } else {
      failedBefore = false;  // F3 (or any other exit) breaks a row of quits
      continue;
    }
    if (saved) return MemoExitCommand;
    // The save failed and the error has been shown. Ending now would lose
    // the text just typed: back to the editor, unless this is the second
    // failed quit in a row over the same text, when the user has been told
    // twice.
    const std::uint64_t text = TextFingerprint(memo);
    if (failedBefore && text == failedText) return MemoExitCommand;
    failedBefore = true;
    failedText = text;
  }
}

void EditLongDescription() noexcept {
  MemoFile& memo = LongDescriptionMemo;
  if (!InitLongDescriptionMemo(memo)) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(ConstructionStatus));
    WriteText("Failed to init MemoFile. Status = ");
    WriteText(digits);
    WriteLine();
    // The terminal gives back the user's own screen when the program ends:
    // the message stays until a key is pressed, so that it can be read.
    WaitForAnyKey();
    return;
  }
  ConfigureLongDescriptionMemo(memo);

  memo.LoadFile(LongDescriptionFile, LongDescriptionSize);
  AddMemoFlowBindings(MemoDispatcher);

  // The loop ends on cmdQuit with the text still changed only when its
  // save failed twice over the same text: the user is given the text once
  // the terminal is theirs again.
  if (RunMemoEditingLoop(memo) == cmdQuit && memo.TestOptions(moModified))
    NoteUnsaved(LongDescriptionFile, DosErrorText(ErrorProper(memo.LastError), LongDescriptionFile), memo.Buffer,
                memo.TextLength - 1u);

  // A memo whose file could not be read never reached the screen: there is
  // nothing to erase, and erasing it would only report that as an error.
  if (memo.IsDrawn()) memo.Erase();
  memo.Done();
}
