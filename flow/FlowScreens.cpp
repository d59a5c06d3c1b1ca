#include "flow/FlowScreens.hpp"

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"

namespace {
// The colours the screens are written in, as SetForeground and
// SetBackground take them (a background keeps only its low three bits:
// light cyan is cyan there).
constexpr std::uint8_t black = 0, blue = 1, red = 4, lightCyan = 11, yellow = 14;
// The rows of the prompt line on screen 1 and of the hint on screen 2.
constexpr int promptLineRow = 7, hintLineRow = 6;
// The row the 24-row layout leaves out.
constexpr int leftOutRow = 5;

// One banner row: `first`, 78 cells of `fill` (or the text padded with
// blanks), and `last`, 80 characters in all, so the cursor moves on by itself.
void BannerRow(char first, std::string_view middle, char fill, char last) noexcept {
  PString row;
  row.Append(std::string_view(&first, 1));
  row.Append(middle);
  while (row.Len < FlowScreenColumns - 1) row.Append(std::string_view(&fill, 1));
  row.Append(std::string_view(&last, 1));
  WriteText(row);
}
}  // namespace

int LayoutRow(int row) noexcept { return ScreenHeight <= FlowLeastRows && row > leftOutRow ? row - 1 : row; }

void ShowBanner() noexcept {
  SetBackground(lightCyan);
  SetForeground(blue);
  BannerRow('\xDA', "", '\xC4', '\xBF');
  BannerRow('\xB3', " Pelorin - Trevask File Descriptor  v1.0", ' ', '\xB3');
  BannerRow('\xC0', "", '\xC4', '\xD9');
  SetBackground(black);
}

void ShowShortDescriptionScreen() noexcept {
  ClearOutputWindow();
  FindShadowBuffer = true;
  ReinitScreen();
  SetBackground(black);
  ClearOutputWindow();
  ShowBanner();
  CursorTo(1, 5);
  SetForeground(yellow);
  // Line ends down to the prompt's row: rows 5 and 6 stay empty (row 5
  // alone on 24 rows).
  while (CursorRow() < LayoutRow(promptLineRow)) WriteLine();
  SetForeground(yellow);
  SetBackground(red);
  WriteText(CenterText("Enter the Short (60 character) description for this file.", FlowScreenColumns));
  WriteLine();
  SetBackground(black);
  SetForeground(lightCyan);
  WriteLine();
  WriteText(GaugeLine);
}

void ShowLongDescriptionScreen() noexcept {
  ClearOutputWindow();
  ShowBanner();
  // Line ends down to the hint's row: rows 4 and 5 stay empty (row 4 alone
  // on 24 rows).
  while (CursorRow() < LayoutRow(hintLineRow)) WriteLine();
  SetForeground(yellow);
  SetBackground(red);
  WriteText(CenterText("Press ESCAPE to save and exit", FlowScreenColumns));
  WriteLine();
  SetBackground(black);
}

void WaitForAnyKey() noexcept {
  const bool check = GetBreakCheck();
  SetBreakCheck(false);
  while (KeyReady()) GetKey();
  // Type-ahead is gone by now, so a key typed before the call cannot end the wait.
  GetKey();
  SetBreakCheck(check);
}

void ShowFlowMessage(std::string_view text) noexcept {
  PString message(text);
  message.Append(". Press any key...");
  const std::uint8_t attr = ChooseAttr(FlowMessageColors);
  // The row is given back as it was, so the message leaves no trace.
  Cell saved[MaxScreenWidth];
  const int line = LayoutRow(FlowBottomRow);
  Cell* row = CellAt(1, line);
  if (row == nullptr) return;
  const int width = ScreenWidth;
  const bool shown = MouseHideSaving();
  MoveCells(row, saved, width);
  WriteAt(PadRight(message, width).View().substr(0, static_cast<std::size_t>(width)), line, 1, attr);
  MouseRestore(shown);
  WaitForAnyKey();
  const bool shownAgain = MouseHideSaving();
  MoveCells(saved, row, width);
  MouseRestore(shownAgain);
}
