// A paste into the memo: the text the terminal delivered as pasted, put in
// as it was copied.
//
// Each pasted character is typed at the cursor through the command it
// stands for: a character as cmdChar (so word wrap applies, and wraps keep
// the line's indentation with moAutoIndent), a tab as cmdTab, a line break
// (CR LF, CR or LF, given as one CR by the keyboard) as a new line without
// auto-indent: the pasted lines bring their own indentation, which
// auto-indent would add to that of the line before. The paste inserts, in
// overtype mode too, so that the text after the cursor is kept. The first
// refusal (no room, the line limit) shows its message once, or beeps once
// (a line at the line limit that would grow past the right margin), and
// drops the rest of the paste. Nothing is sent to the screen until the paste is in:
// the command loop's next wait shows it in one update.
#include "keys/CommandCodes.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/Keyboard.hpp"

void MemoEditor::PasteText() noexcept {
  const MemoOptions modes = Options & (moInsert | moAutoIndent);
  const ErrorCode earlierError = LastError;
  LastError = 0;
  Options |= moInsert;
  std::uint8_t ch = 0;
  while (ReadPasteChar(ch)) {
    CommandOk = true;
    if (ch == chCR) {
      Options &= ~moAutoIndent;
      ApplyCommand(cmdEnter, 0);
      Options |= modes & moAutoIndent;
    } else if (ch == '\t') {
      ApplyCommand(cmdTab, 0);
    } else {
      ApplyCommand(cmdChar, ch);
    }
    if (!CommandOk || LastError != 0) {
      // The message has been shown (and its key read, which dropped the
      // paste's rest already where the keyboard had it).
      DropPaste();
      break;
    }
    AfterCommand();
  }
  Options = (Options & ~(moInsert | moAutoIndent)) | modes;
  if (LastError == 0) LastError = earlierError;
}
