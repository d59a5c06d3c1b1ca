// A stand-in for the memo's command loop, so that the editor links before
// the commands exist: it draws the window and returns. Removed when the
// command sources define MemoEditor::ProcessCommands.
#include "memo/MemoEditor.hpp"

void MemoEditor::ProcessCommands() noexcept {
  Draw();
}
