// The long description on screen 2: the flow's MemoFile from its
// construction to its destruction, and the editing loop between.
//
// The memo's text area is columns 2-79, rows 9-23 (absolute, 1-based; rows
// of the 25-row layout, LayoutRow); its frame is one cell outside, the
// status line and messages are on row 25.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

class KeyDispatcher;
class MemoFile;

// Size of the memo's text buffer in bytes.
inline constexpr std::uint16_t LongDescriptionBufferSize = 1200;
// The most lines the long description may have.
inline constexpr std::uint16_t LongDescriptionMaxLines = 15;

// Constructs the flow's MemoFile (or prints "Failed to init MemoFile.
// Status = " and the status), sets it up, loads Long_D.TXT, adds F2 and F3,
// runs the editing loop, then erases and destroys the window (the caller
// clears the screen). A changed text that the loop ended without saving is
// noted in UnsavedTexts, with the cause of the last failed save.
void EditLongDescription() noexcept;

// The keys the flow adds to the memo's dispatcher at start-up: F2
// (cmdSaveFile), F3 (cmdUserF3), ^U (cmdUndo) and ^Q ^U (cmdRedo). The
// help and the key lists of --help and the man page read them from the
// table they were added to.
void AddMemoFlowBindings(KeyDispatcher& memoKeys) noexcept;

// The editing loop over a set-up memo: Process until the command is cmdQuit
// or cmdNotProcessed; cmdSaveFile saves and ends; cmdQuit saves a modified
// text and ends; cmdUserF3 goes on editing. A save that fails goes back to
// the editor with the text intact; a second quit in a row whose save fails
// again, with the text unchanged in between, ends the loop. Returns the last
// command (cmdQuit or cmdNotProcessed).
CommandCode RunMemoEditingLoop(MemoFile& memo) noexcept;
