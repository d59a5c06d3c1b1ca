// The long description on screen 2: the flow's MemoFile from its
// construction to its destruction, and the editing loop between.
//
// The memo's place, sizes, limits, colours and keys are the flow's settings
// (FlowSettings.hpp).
#pragma once

#include "base/Types.hpp"

class MemoFile;

// Constructs the flow's MemoFile (or prints "Failed to init MemoFile.
// Status = " and the status), sets it up, loads Long_D.TXT, adds F2 and F3,
// runs the editing loop, then erases and destroys the window (the caller
// clears the screen). A changed text that the loop ended without saving is
// noted in UnsavedTexts, with the cause of the last failed save.
void EditLongDescription() noexcept;

// The editing loop over a set-up memo: Process until the command is cmdQuit
// or cmdNotProcessed; cmdSaveFile saves and ends; cmdQuit saves a modified
// text and ends; cmdUserF3 goes on editing. A save that fails goes back to
// the editor with the text intact; a second quit in a row whose save fails
// again, with the text unchanged in between, ends the loop. Returns the last
// command (cmdQuit or cmdNotProcessed).
CommandCode RunMemoEditingLoop(MemoFile& memo) noexcept;
