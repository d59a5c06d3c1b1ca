// The memo's message display, an error routine: the message is shown on
// MessageRow until a key is pressed. It does not save what the row held; the
// next status update or redraw repaints it.
#include "memo/MemoErrorDisplay.hpp"

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"

MemoRowSetting MessageRow = {1, {0x0F, 0x0F}};

void MemoErrorDisplay(std::uint8_t, ErrorCode&, std::string_view message) noexcept {
  PString s(message);
  s.Append(". Press any key...");
  s = PadRight(s, ScreenWidth);
  // A message longer than the screen is cut, so it never runs on into the
  // next row.
  std::string_view text = s.View();
  if (text.size() > ScreenWidth) text = text.substr(0, ScreenWidth);
  const std::uint8_t attr = ChooseAttr(MessageRow.Colors);
  bool shown = MouseHideSaving();
  WriteAt(text, MessageRow.Row, 1, attr);
  MouseRestore(shown);
  // Keys typed ahead were meant for the text, not for this message. A break
  // signal while it waits is a stop request, as in the editor itself (this
  // also runs for a save outside the editor's loop): the wait ends at once.
  const bool check = GetBreakCheck();
  SetBreakCheck(false);
  while (KeyReady()) GetKey();
  GetKey();
  SetBreakCheck(check);
  shown = MouseHideSaving();
  const PString blank = CharString(' ', ScreenWidth);
  WriteAt(blank.View(), MessageRow.Row, 1, attr);
  MouseRestore(shown);
}
