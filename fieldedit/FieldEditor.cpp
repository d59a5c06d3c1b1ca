// The field editor's configuration object and the edit itself.
//
// One edit keeps its state in a FieldEdit on ReadField's stack: the text
// being edited (a counted string, positions 1-based), the cursor position in
// that text, how many characters are scrolled off to the left, and where the
// field stands on the screen (1-based absolute column and row, after the
// prompt). Every command redraws the whole visible field, cell by cell.
//
// Positions and columns are kept in int, not in the 8-bit types of the
// interface, so that a field near the right edge of the screen or a
// window-relative position cannot wrap around; cells that fall outside the
// screen are skipped by the cell services.
#include "fieldedit/FieldEditor.hpp"

#include <cstring>

#include "keys/Beep.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"

FieldOptions DefaultFieldOptions = 0x0000022F;
FieldOptions LockedFieldOptions = 0;

bool DefaultFirstKeyTest(CommandCode& lastCommand, KeyWord& /*lastKey*/) noexcept { return lastCommand == cmdChar; }

FieldEditor::FieldEditor(ErrorCode keepStatus) noexcept { ConstructionStatus = keepStatus; }

bool FieldEditor::Init(const ColorPalette& colors) noexcept {
  LastCommand = cmdNone;
  LastKey = 0;
  Dispatcher = &FieldDispatcher;
  UnitCode = FieldUnitCode;
  InsertMode = true;
  Options = DefaultFieldOptions;
  HelpItem = 0;
  PromptColors = colors[palFieldPrompt];
  FieldColors = colors[palFieldText];
  ControlColors = colors[palControl];
  FirstKeyTest = DefaultFirstKeyTest;
  return true;
}

void FieldEditor::Done(bool dispose) noexcept { BaseObject::Done(dispose); }

void FieldEditor::SetFieldOptions(FieldOptions bits) noexcept { Options |= bits & ~LockedFieldOptions; }

void FieldEditor::ClearFieldOptions(FieldOptions bits) noexcept { Options &= ~(bits & ~LockedFieldOptions); }

void FieldEditor::SetPromptColors(std::uint8_t color, std::uint8_t mono) noexcept {
  PromptColors = ColorPair{color, MonoFor(color, mono)};
}

void FieldEditor::SetFieldColors(std::uint8_t color, std::uint8_t mono) noexcept {
  FieldColors = ColorPair{color, MonoFor(color, mono)};
}

namespace {

constexpr std::uint8_t blank = 0x20;

// The state of one edit.
struct FieldEdit {
  explicit FieldEdit(FieldEditor& editor) noexcept : fe(editor) {}

  FieldEditor& fe;
  PString WorkText;
  PString initial;     // the string as passed in, for cmdQuit and cmdRestore
  int maxLen = 0;      // after clamping to 254
  int FieldWidth = 0;  // maxLen + 1 with feExtraColumn
  int VisibleWidth = 0;
  int CursorPos = 1;     // 1 .. length + 1, never beyond FieldWidth
  int ScrollOffset = 0;  // characters scrolled off to the left
  int row = 0, col = 0;  // absolute screen position of the field's first cell
  std::uint8_t fieldAttr = 0, controlAttr = 0;
  bool firstKey = true;  // no command of the edit has been put to the first-key test yet

  bool Has(FieldOptions bit) const noexcept { return (fe.Options & bit) != 0; }
  int Length() const noexcept { return WorkText.Len; }
  // The character at 1-based position p; a blank beyond the text.
  std::uint8_t At(int p) const noexcept { return p >= 1 && p <= Length() ? WorkText[p - 1] : blank; }

  void BeepIfWanted() const noexcept {
    if (Has(feBeep)) Beep();
  }

  // Shows the insert state: the cursor kind and the keyboard's Insert flag.
  void ShowInsertState() const noexcept {
    SetCursorKind(fe.InsertMode ? InsertCursorType : OvertypeCursorType);
    KeyboardInsertState = fe.InsertMode;
  }

  // WorkText := the initial string cut to the maximum; the cursor to the end
  // or the start per feCursorAtEnd.
  void RestoreInitial() noexcept {
    WorkText = initial;
    if (WorkText.Len > maxLen) WorkText.Len = static_cast<std::uint8_t>(maxLen);
    CursorPos = Has(feCursorAtEnd) ? Length() + 1 : 1;
  }

  // Removes n characters from 1-based position p.
  void DeleteAt(int p, int n) noexcept {
    if (n <= 0 || p < 1 || p > Length()) return;
    if (p + n - 1 > Length()) n = Length() - p + 1;
    std::memmove(WorkText.Data + p - 1, WorkText.Data + p - 1 + n, static_cast<std::size_t>(Length() - (p - 1) - n));
    WorkText.Len = static_cast<std::uint8_t>(Length() - n);
  }

  // Inserts ch before 1-based position p (the caller has checked the room).
  void InsertAt(int p, std::uint8_t ch) noexcept {
    std::memmove(WorkText.Data + p, WorkText.Data + p - 1, static_cast<std::size_t>(Length() - (p - 1)));
    WorkText.Data[p - 1] = static_cast<char>(ch);
    WorkText.Len = static_cast<std::uint8_t>(Length() + 1);
  }

  // Removes trailing and then leading blanks.
  void Trim() noexcept {
    while (Length() > 0 && At(Length()) == blank) WorkText.Len = static_cast<std::uint8_t>(Length() - 1);
    int lead = 0;
    while (lead < Length() && At(lead + 1) == blank) ++lead;
    DeleteAt(1, lead);
  }

  // Cursor to the first character of the word before it, blanks being the
  // only separator.
  void WordLeft() noexcept {
    if (CursorPos <= 1) return;
    int p = CursorPos - 1;
    while (p >= 1 && (p > Length() || At(p) == blank)) --p;
    while (p >= 1 && At(p) != blank) --p;
    CursorPos = p + 1;
  }

  // Cursor past the rest of the word and the blanks after it.
  void WordRight() noexcept {
    if (CursorPos > Length()) return;
    int p = CursorPos + 1;
    while (p <= Length() && At(p) != blank) ++p;
    while (p <= Length() && At(p) == blank) ++p;
    CursorPos = p;
  }

  // Deletes the word at the cursor and the blanks after it; on a blank only
  // the blanks up to the next word.
  void DeleteWord() noexcept {
    if (CursorPos > Length()) return;
    int e = CursorPos;
    if (At(CursorPos) != blank)
      while (e <= Length() && At(e) != blank) ++e;
    while (e <= Length() && At(e) == blank) ++e;
    DeleteAt(CursorPos, e - CursorPos);
  }

  // A typed character as the case options want it.
  std::uint8_t CaseOf(std::uint8_t ch) const noexcept {
    if (Has(feUpperCase)) return ToUpper(ch);
    if (Has(feLowerCase)) return ToLower(ch);
    return ch;
  }

  // The first character of an edit empties the text with feClearOnChar.
  void ClearOnFirst() noexcept {
    if (firstKey && Has(feClearOnChar)) {
      firstKey = false;
      WorkText.Len = 0;
      CursorPos = 1;
      ScrollOffset = 0;
    }
  }

  // Enters one typed character at the cursor, in insert or overtype mode.
  void TypeChar() noexcept {
    const std::uint8_t ch = CaseOf(static_cast<std::uint8_t>(fe.LastKey & 0xFF));
    fe.LastKey = static_cast<KeyWord>((fe.LastKey & 0xFF00) | ch);
    ClearOnFirst();
    if (fe.InsertMode) {
      if (Length() < maxLen) {
        InsertAt(CursorPos, ch);
        ++CursorPos;
      } else {
        BeepIfWanted();
      }
    } else if (CursorPos <= maxLen) {
      WorkText.Data[CursorPos - 1] = static_cast<char>(ch);
      if (CursorPos > Length()) WorkText.Len = static_cast<std::uint8_t>(CursorPos);
      ++CursorPos;
    }
  }

  // Enters pasted text at the cursor as typed characters, inserted in
  // either mode so that the text under the cursor is kept. A paste is one
  // line: its line breaks and tabs become blanks, and it never ends the
  // edit. What does not fit is dropped, with one beep for the paste.
  void Paste() noexcept {
    std::uint8_t ch = 0;
    while (ReadPasteChar(ch)) {
      if (ch == '\r' || ch == '\t') ch = blank;
      ClearOnFirst();
      if (Length() >= maxLen) {
        DropPaste();
        BeepIfWanted();
        break;
      }
      InsertAt(CursorPos, CaseOf(ch));
      ++CursorPos;
    }
    firstKey = false;
  }

  // Brings the cursor into the text and the field, scrolls the field so that
  // the cursor is visible, writes every visible cell and, when asked, places
  // the hardware cursor.
  void ShowField(bool placeCursor) noexcept {
    if (CursorPos <= 0)
      CursorPos = 1;
    else if (Length() < maxLen && CursorPos > Length())
      CursorPos = Length() + 1;
    else if (CursorPos > maxLen)
      CursorPos = Has(feExtraColumn) ? maxLen + 1 : maxLen;
    // A field of maximum length 0 without the extra column has no position
    // at all; keep the cursor at 1 rather than 0 so that neither it nor the
    // scroll offset goes below the field.
    if (CursorPos < 1) CursorPos = 1;

    if (VisibleWidth == 0)
      ScrollOffset = 0;  // nothing to scroll; the cursor stays at the field's column
    else if (CursorPos > ScrollOffset + VisibleWidth)
      ScrollOffset = CursorPos - VisibleWidth;
    else if (CursorPos < ScrollOffset + 1)
      ScrollOffset = CursorPos - 1;

    const bool shown = MouseHideSaving();
    for (int i = 1; i <= VisibleWidth; ++i) {
      std::uint8_t ch = At(ScrollOffset + i);
      std::uint8_t attr = fieldAttr;
      if (ch < 0x20 && Has(feShowControl)) {
        ch = static_cast<std::uint8_t>(ch + 0x40);
        attr = controlAttr;
      }
      RepeatAt(1, ch, row, col + i - 1, attr);
    }
    MouseRestore(shown);

    if (placeCursor) CursorTo(col + CursorPos - 1 - ScrollOffset, row);
  }

  // Set-up of the edit: the field's place (after the prompt, which is
  // written), its widths, the text cut to the maximum length, the insert
  // state, the cursor, and the attributes the field is drawn in.
  void Begin(std::string_view prompt, std::uint8_t fieldRow, std::uint8_t fieldCol, std::uint8_t maxLength,
             std::uint8_t windowWidth, const PString& s) noexcept {
    const PString promptText(prompt);
    row = fieldRow;
    col = fieldCol;
    if (Has(feWindowRelative)) {
      row += OutputWindow.Y1 - 1;
      col += OutputWindow.X1 - 1;
    }

    maxLen = maxLength > 254 ? 254 : maxLength;
    FieldWidth = Has(feExtraColumn) ? maxLen + 1 : maxLen;
    VisibleWidth = (windowWidth == maxLen || windowWidth >= FieldWidth) ? FieldWidth : windowWidth;
    // A window width of 0 for a field that has positions would leave the
    // cursor outside the field; show at least one column.
    if (VisibleWidth == 0 && FieldWidth > 0) VisibleWidth = 1;

    initial = s;
    WorkText = s;
    if (WorkText.Len > maxLen) WorkText.Len = static_cast<std::uint8_t>(maxLen);

    if (Has(feForceInsert)) fe.InsertMode = true;
    ShowInsertState();

    ScrollOffset = 0;
    CursorPos = Has(feCursorAtEnd) ? Length() + 1 : 1;

    if (promptText.Len > 0) {
      const bool shown = MouseHideSaving();
      WriteAt(promptText.View(), row, col, ChooseAttr(fe.PromptColors));
      MouseRestore(shown);
      col += promptText.Len;
    }

    fieldAttr = ChooseAttr(fe.FieldColors);
    controlAttr = ChooseAttr(fe.ControlColors);
  }

  // Reads the key after cmdLiteral into fe.LastKey and makes fe.LastCommand
  // the command it stands for.
  void ReadLiteral() noexcept {
    if (Has(feShowControl) && controlAttr == fieldAttr) {
      // A control character could not be told from its letter.
      fe.LastCommand = cmdNone;
      return;
    }
    SetCursorKind(LiteralCursorType);
    fe.LastKey = fe.Dispatcher->ReadKeyCode();
    // Pasted text is no key to take literally: it is pasted.
    fe.LastCommand = fe.LastKey == kb::Paste ? cmdPaste : cmdChar;
    SetCursorKind(fe.InsertMode ? InsertCursorType : OvertypeCursorType);
    const std::uint8_t ch = static_cast<std::uint8_t>(fe.LastKey & 0xFF);
    if (StopRequested()) {
      // The run is ending: the Ctrl-Break read is no character.
      fe.LastCommand = cmdQuit;
    } else if (fe.LastCommand == cmdChar && (ch == '\r' || ch == '\n')) {
      // A line break would make the one-line text two lines.
      fe.LastCommand = cmdNone;
    }
  }

  // Reads the next command into fe.LastCommand (and its key into
  // fe.LastKey), the key after cmdLiteral included, and puts the edit's
  // first command to the first-key test, which may change both.
  CommandCode NextCommand() noexcept {
    fe.LastCommand = fe.Dispatcher->ReadCommand(fe.LastKey);
    if (fe.LastCommand == cmdLiteral) ReadLiteral();

    // A repaint is no command of the edit. A paste is typing: the test is
    // asked as for a typed character.
    if (firstKey && fe.LastCommand != cmdRepaint) {
      const FirstKeyTestRoutine test = fe.FirstKeyTest != nullptr ? fe.FirstKeyTest : DefaultFirstKeyTest;
      if (fe.LastCommand == cmdPaste) {
        CommandCode asTyped = cmdChar;
        firstKey = test(asTyped, fe.LastKey);
      } else {
        firstKey = test(fe.LastCommand, fe.LastKey);
      }
    }
    return fe.LastCommand;
  }

  // The commands that end the edit: Enter (and a click) accepts the text,
  // trimmed with feTrimBlanks, and so do the callers' own codes; Escape
  // gives it up, unless the run is asked to end. False for any other
  // command.
  bool End(CommandCode c) noexcept {
    switch (c) {
      case cmdQuit:
        if (!StopRequested()) {
          RestoreInitial();
          return true;
        }
        // The run is asked to end (a signal, or the terminal gone): what
        // was typed is kept, as Enter would keep it.
        fe.LastCommand = cmdEnter;
        break;
      case cmdEnter:
      case cmdMouseClick:
        break;
      default:
        if (c < cmdFirstCallerCode) return false;
        break;
    }
    if (Has(feTrimBlanks)) Trim();
    return true;
  }

  // Moves the cursor for the moving commands; false for any other.
  bool Move(CommandCode c) noexcept {
    switch (c) {
      case cmdLineStart:
        CursorPos = 1;
        return true;
      case cmdLineEnd:
        CursorPos = Length() + 1;
        return true;
      case cmdLeft:
        if (CursorPos > 1) --CursorPos;
        return true;
      case cmdRight:
        if (CursorPos <= Length()) ++CursorPos;
        return true;
      case cmdWordLeft:
        WordLeft();
        return true;
      case cmdWordRight:
        WordRight();
        return true;
      default:
        return false;
    }
  }

  // Deletes for the deleting commands (cmdRestore among them: it deletes
  // the changes); false for any other.
  bool Delete(CommandCode c) noexcept {
    switch (c) {
      case cmdDeleteChar:
        if (CursorPos <= Length()) DeleteAt(CursorPos, 1);
        return true;
      case cmdBackspace:
        if (CursorPos > 1) {
          --CursorPos;
          DeleteAt(CursorPos, 1);
          // Slide the text right so that the scrolled window stays filled.
          if (ScrollOffset > 0 && ScrollOffset + VisibleWidth >= Length()) --ScrollOffset;
        }
        return true;
      case cmdDeleteToEnd:
        if (CursorPos <= Length()) WorkText.Len = static_cast<std::uint8_t>(CursorPos - 1);
        return true;
      case cmdDeleteToStart:
        DeleteAt(1, CursorPos - 1);
        CursorPos = 1;
        return true;
      case cmdDeleteLine:
        WorkText.Len = 0;
        CursorPos = 1;
        return true;
      case cmdDeleteWord:
        DeleteWord();
        return true;
      case cmdRestore:
        RestoreInitial();
        return true;
      default:
        return false;
    }
  }

  // Applies one command; true when it ends the edit.
  bool Apply(CommandCode c) noexcept {
    if (End(c)) return true;
    if (Move(c) || Delete(c)) return false;
    switch (c) {
      case cmdNone:
        BeepIfWanted();
        break;
      case cmdChar:
        TypeChar();
        break;
      case cmdPaste:
        Paste();
        break;
      case cmdToggleInsert:
        fe.InsertMode = !fe.InsertMode;
        ShowInsertState();
        break;
      case cmdHelp:
        fe.Dispatcher->InvokeHelp(fe.UnitCode, nullptr, fe.HelpItem);
        break;
      case cmdRepaint:
        RepaintScreen();
        break;
      default:
        // Codes without a meaning in a field (5, 12 to 15, 18 to 23, 32 to
        // 199) are ignored.
        break;
    }
    return false;
  }
};

}  // namespace

void ReadField(std::string_view prompt, std::uint8_t row, std::uint8_t col, std::uint8_t maxLen,
               std::uint8_t windowWidth, PString& s, FieldEditor& fe) noexcept {
  const CursorState savedCursor = GetCursorState();
  const bool savedBreak = GetBreakCheck();
  SetBreakCheck(false);
  FieldEdit ed(fe);
  ed.Begin(prompt, row, col, maxLen, windowWidth, s);

  // Without a dispatcher no command can come: the edit is given up at once.
  bool done = fe.Dispatcher == nullptr;
  if (done) {
    fe.LastCommand = cmdQuit;
    ed.RestoreInitial();
  }
  while (!done) {
    ed.ShowField(true);
    done = ed.Apply(ed.NextCommand());
  }

  ed.ShowField(false);
  s = ed.WorkText;
  SetBreakCheck(savedBreak);
  SetCursorState(savedCursor);
}
