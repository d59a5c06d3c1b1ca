// The memo's command loop and its commands.
//
// ProcessCommands reads one CommandCode after another through the memo's
// KeyDispatcher and applies it to the text until a command hands control
// back to the caller. The current line is edited in LineText (columns
// 1-based: column c is LineText.Data[c-1], "length" below is LineText.Len);
// commands that touch other lines commit it first. Line numbers are 1-based;
// the window shows Y2 - Y1 + 1 rows from TopLine.
#include <algorithm>

#include "keys/Beep.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoCommandSets.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"

namespace {

std::uint16_t Next(std::uint16_t line) { return static_cast<std::uint16_t>(line + 1); }
std::uint16_t Prev(std::uint16_t line) { return static_cast<std::uint16_t>(line - 1); }
std::uint8_t Col(int c) { return static_cast<std::uint8_t>(std::clamp(c, 0, 255)); }

// True for a byte that is part of a word.
bool IsWordChar(std::uint8_t c) { return !WordDelimiters.Contains(c); }

// The class of a byte for delete word: 0 blank, 2 delimiter, 1 word.
int CharClass(std::uint8_t c) {
  if (c == chBlank) return 0;
  return WordDelimiters.Contains(c) ? 2 : 1;
}

// The commands, as free functions over the editor's public state.
struct Commands {
  MemoEditor& m;

  int Length() const { return m.LineText.Len; }
  std::uint8_t At(int c) const { return static_cast<std::uint8_t>(m.LineText.Data[c - 1]); }
  bool Has(MemoOptions bit) const { return (m.Options & bit) != 0; }

  // The length of the line once ch is typed at the cursor (a blank typed
  // past the end only moves the cursor).
  int LengthAfter(std::uint8_t ch) const {
    if (m.CurColumn > Length()) return ch == chBlank ? Length() : m.CurColumn;
    return Has(moInsert) ? Length() + 1 : Length();
  }

  // Typing the character ch at the cursor, in insert or overtype mode.
  void Type(std::uint8_t ch) {
    // A blank is a wrap trigger only when the line is exactly RightMargin
    // long. Without that, a blank typed at the end of a full line would be
    // refused (the cursor is past RightMargin), the next word would be glued
    // to the last one and wrapped with it; as a trigger the blank moves the
    // last word down and keeps the blank between the two words.
    const bool trigger = ch != chBlank || Length() == m.RightMargin;
    if (m.CurColumn > m.RightMargin && !(Has(moWordWrap) && m.CurColumn < 255 && trigger)) return;
    // At the line limit no line can be broken, so none may grow past the
    // right margin (it could never be broken back to it): refused with a
    // beep, as a full field refuses a character. A message here would wait
    // for a key and so take the next one typed.
    if (LengthAfter(ch) > m.RightMargin && m.AtLineLimit()) {
      m.CommandOk = false;
      Beep();
      return;
    }
    // A character that will wrap the line ends the run of typing before it:
    // the character and the wrap are a step of their own, whose undo gives
    // back the line as it was before the character.
    if (Has(moWordWrap) && trigger && m.CurColumn + 1 > m.WrapMargin && LengthAfter(ch) > m.WrapMargin)
      m.UndoBoundary();
    if (m.CurColumn > Length()) {
      for (int c = Length() + 1; c <= m.CurColumn; ++c) m.LineText.Data[c - 1] = ' ';
    }
    if (!Has(moInsert)) {
      m.LineText.Data[m.CurColumn - 1] = static_cast<char>(ch);
      if (ch != chBlank && m.CurColumn > Length() && m.HasRoom(m.CurColumn - Length())) m.LineText.Len = m.CurColumn;
      m.CurColumn = Col(m.CurColumn + 1);
    } else {
      if (Length() >= m.RightMargin && !Has(moWordWrap)) return;
      if (m.CurColumn > Length()) {
        if (ch == chBlank) {
          m.CurColumn = Col(m.CurColumn + 1);
        } else if (m.HasRoom(m.CurColumn - Length())) {
          m.LineText.Len = m.CurColumn;
          m.LineText.Data[m.CurColumn - 1] = static_cast<char>(ch);
          m.CurColumn = Col(m.CurColumn + 1);
        }
      } else if (Length() == 255) {
        // A full line: the insert would push its last byte out of the line
        // and lose it. Refused instead.
        m.CommandOk = false;
        Beep();
      } else if (m.HasRoom(1)) {
        m.LineInsert(m.CurColumn, static_cast<char>(ch), 1);
        m.CharsChanged(m.CurLine, m.CurColumn, 1);
        m.CurColumn = Col(m.CurColumn + 1);
      }
    }
    // A wrap makes a line; at the line limit the line stays as typed (it
    // reaches the right margin at most), without a message that would take
    // the next key.
    if (Has(moWordWrap) && m.CurColumn > m.WrapMargin && Length() > m.WrapMargin && trigger && !m.AtLineLimit())
      m.WrapLine(true);
  }

  // A line break at the cursor: cmdEnter (move) or cmdInsertLine (stay).
  void NewLine(bool move) {
    int ind = MemoEditor::CountIndent(m.LineText);
    if (m.CurColumn <= ind) ind = 0;
    const std::uint8_t saved = m.CurColumn;
    if (Has(moInsert) || !move) {
      // The line limit refuses before anything is changed, so that a
      // refused break leaves no indentation blanks behind in the line.
      if (m.LineLimitReached()) return;
      int inserted = 0;
      if (Has(moAutoIndent) && m.CurColumn <= Length() && ind > 0 && Length() + ind <= 255 && m.HasRoom(ind)) {
        m.LineInsert(m.CurColumn, ' ', ind);
        m.CharsChanged(m.CurLine, m.CurColumn, ind);
        inserted = ind;
      }
      m.CommitLine(true);
      if (m.CurColumn > Length()) m.CurColumn = Col(Length() + 1);
      m.SplitLine(m.CurLine, m.CurColumn);
      m.NeedRedraw = true;
      if (!m.CommandOk && inserted > 0) {
        // No room for the break: the indentation goes again.
        m.LineDelete(m.CurColumn, inserted);
        m.CharsChanged(m.CurLine, m.CurColumn, -inserted);
        m.CommitLine(false);
      }
    }
    if (!m.CommandOk) return;
    if (!move) {
      m.CurColumn = saved;
      m.LoadLine(m.CurLine, true);
    } else {
      m.GotoLine(Next(m.CurLine), true);
      m.CurColumn = Col((Has(moInsert) && Has(moAutoIndent)) ? ind + 1 : 1);
      m.OrigColumn = m.CurColumn;
    }
  }

  // Appends the next line at the cursor column.
  void JoinNext() {
    if (m.CurLine >= m.LineCount) return;
    if (m.CurColumn > Length() + 1) {
      const int n = m.CurColumn - Length() - 1;
      if (Length() + n > m.RightMargin) {
        m.ReportMemoError(meBufferFull);
        return;
      }
      if (!m.HasRoom(n)) return;
      m.LineInsert(Length() + 1, ' ', n);
    }
    m.CommitLine(false);
    m.JoinLine(Next(m.CurLine));
    m.LoadLine(m.CurLine, true);
    m.NeedRedraw = true;
  }

  void DeleteChar() {
    if (m.CurColumn <= Length()) {
      m.LineDelete(m.CurColumn, 1);
      m.CharsChanged(m.CurLine, m.CurColumn, -1);
    } else if (Has(moDeleteJoins)) {
      JoinNext();
    }
  }

  void Backspace() {
    if (m.CurColumn > 1) {
      m.CurColumn = Col(m.CurColumn - 1);
      // Past the end there is nothing to delete, and nothing to tell.
      if (m.CurColumn <= Length()) {
        m.LineDelete(m.CurColumn, 1);
        m.CharsChanged(m.CurLine, m.CurColumn, -1);
      }
    } else if (m.CurLine > 1) {
      m.GotoLine(Prev(m.CurLine), true);
      m.CurColumn = Col(Length() + 1);
      m.JoinLine(Next(m.CurLine));
      m.LoadLine(m.CurLine, true);
      m.NeedRedraw = true;
      m.OrigColumn = m.CurColumn;
    }
  }

  void DeleteToEnd() {
    if (m.CurColumn > Length()) return;
    const int n = Length() - m.CurColumn + 1;
    m.LineText.Len = static_cast<std::uint8_t>(m.CurColumn - 1);
    m.CharsChanged(m.CurLine, m.CurColumn, -n);
  }

  void DeleteLine() {
    if (m.CurLine >= m.LineCount) {
      // The last line is emptied, never removed.
      m.CharsChanged(m.CurLine, 1, -Length());
      m.LineText.Len = 0;
      m.CurColumn = 1;
      m.CommitLine(true);
    } else {
      m.DeleteLine(m.CurLine);
      m.CurColumn = 1;
      m.LoadLine(m.CurLine, true);
      m.NeedRedraw = true;
    }
  }

  void DeleteWord() {
    if (m.CurColumn > Length()) {
      JoinNext();
      return;
    }
    const int start = m.CurColumn;
    int i = start;
    if (At(start) != chBlank) {
      const int cls = CharClass(At(start));
      while (i <= Length() && CharClass(At(i)) == cls) ++i;
    }
    while (i <= Length() && At(i) == chBlank) ++i;
    m.LineDelete(start, i - start);
    m.CharsChanged(m.CurLine, start, -(i - start));
  }

  void WordLeft() {
    if (m.CurColumn > 1) {
      int c = std::min<int>(m.CurColumn, Length() + 1);
      --c;
      while (c > 0 && !IsWordChar(At(c))) --c;
      while (c > 0 && IsWordChar(At(c))) --c;
      m.CurColumn = Col(c + 1);
    } else if (m.CurLine >= 2) {
      m.GotoLine(Prev(m.CurLine), true);
      m.CurColumn = Col(Length() + 1);
      m.OrigColumn = m.CurColumn;
    }
  }

  void WordRight() {
    if (m.CurColumn <= Length()) {
      int c = m.CurColumn;
      while (c <= Length() && IsWordChar(At(c))) ++c;
      while (c <= Length() && !IsWordChar(At(c))) ++c;
      m.CurColumn = Col(c);
    } else if (m.CurLine < m.LineCount) {
      m.GotoLine(Next(m.CurLine), true);
      m.CurColumn = 1;
      m.OrigColumn = 1;
    }
  }

  // Tab: blanks to the next tab stop inside the line in insert mode, a move
  // otherwise. The text never holds a 0x09 typed by Tab.
  void Tab() {
    const int size = std::max<int>(m.TabSize, 1);  // a size of 0 would divide by zero
    const int target = size * ((m.CurColumn - 1) / size + 1) + 1;
    if (Has(moInsert) && m.CurColumn <= Length()) {
      const int n = target - m.CurColumn;
      if (!m.HasRoom(n)) return;
      if (target > m.WrapMargin) return;
      if (m.RightMargin - Length() <= n) return;
      m.LineInsert(m.CurColumn, ' ', n);
      m.CharsChanged(m.CurLine, m.CurColumn, n);
      m.CurColumn = Col(target);
    } else {
      m.CurColumn = Col(std::min(target, 255));
    }
  }

  void ReportExcess() {
    if (m.LineCount > m.MaxLines) {
      m.DrawAll();
      m.ReportMemoError(meLinesExceeded);
    }
  }

  // The commands by kind, each true when it took the command. Moving the
  // cursor or the view:
  bool Move(CommandCode command) {
    switch (command) {
      case cmdLineStart:
        m.CurColumn = 1;
        return true;
      case cmdLineEnd:
        m.CurColumn = Col(Length() + 1);
        return true;
      case cmdLeft:
        if (m.CurColumn > 1) {
          m.CurColumn = Col(m.CurColumn - 1);
        } else if (Has(moLeftWraps)) {
          WordLeft();
        }
        return true;
      case cmdRight:
        if (m.CurColumn < 255) m.CurColumn = Col(m.CurColumn + 1);
        return true;
      case cmdUp:
        if (m.CurLine > 1) m.GotoLine(Prev(m.CurLine), true);
        return true;
      case cmdDown:
        if (m.CurLine < m.LineCount) m.GotoLine(Next(m.CurLine), true);
        return true;
      case cmdScrollUp:
        m.ScrollUpLine();
        return true;
      case cmdScrollDown:
        m.ScrollDownLine();
        return true;
      case cmdWordLeft:
        WordLeft();
        return true;
      case cmdWordRight:
        WordRight();
        return true;
      case cmdPageUp:
        m.PageUp();
        return true;
      case cmdPageDown:
        m.PageDown();
        return true;
      case cmdWindowTop:
        m.GotoLine(m.TopLine, true);
        return true;
      case cmdWindowBottom:
        m.GotoLine(static_cast<std::uint16_t>(std::min<std::int32_t>(m.TopLine + (m.Y2 - m.Y1), m.LineCount)), true);
        return true;
      case cmdTextStart:
        m.TextStart();
        return true;
      case cmdTextEnd:
        m.TextEnd();
        return true;
      default:
        return false;
    }
  }

  // Deleting, and taking changes back (the line's, or the journal's steps):
  bool Delete(CommandCode command) {
    switch (command) {
      case cmdBackspace:
        Backspace();
        return true;
      case cmdDeleteChar:
        DeleteChar();
        return true;
      case cmdDeleteToEnd:
        DeleteToEnd();
        return true;
      case cmdDeleteLine:
        DeleteLine();
        return true;
      case cmdDeleteWord:
        DeleteWord();
        return true;
      case cmdRestore:
        m.LineText = m.OrigText;
        m.CurColumn = m.OrigColumn;
        return true;
      case cmdUndo:
        m.UndoChange(false);
        return true;
      case cmdRedo:
        m.UndoChange(true);
        return true;
      default:
        return false;
    }
  }

  // Typing: a character `ch`, a line break, a tab, a paste:
  bool Typing(CommandCode command, std::uint8_t ch) {
    switch (command) {
      case cmdChar:
        Type(ch);
        return true;
      case cmdEnter:
        NewLine(true);
        return true;
      case cmdInsertLine:
        NewLine(false);
        return true;
      case cmdTab:
        Tab();
        return true;
      case cmdPaste:
        m.PasteText();
        return true;
      default:
        return false;
    }
  }

  // The modes, reformat, help and the repaint:
  bool Other(CommandCode command) {
    switch (command) {
      case cmdToggleInsert:
        m.Options ^= moInsert;
        m.ShowModeCursor();
        return true;
      case cmdToggleIndent:
        m.Options ^= moAutoIndent;
        return true;
      case cmdToggleWrap:
        m.Options ^= moWordWrap;
        return true;
      case cmdReformatParagraph:
        if (Has(moWordWrap)) {
          m.CommitLine(true);
          m.ReformatParagraph();
          ReportExcess();
        }
        return true;
      case cmdReformatAll:
        if (Has(moWordWrap)) {
          m.ReformatAll();
          ReportExcess();
        }
        return true;
      case cmdHelp:
        m.InvokeHelp(m.HelpItem);
        return true;
      case cmdRepaint:
        RepaintScreen();
        return true;
      default:
        return false;
    }
  }

  // Whether `command` ends the loop: the editor's own endings, a mouse
  // command that the mouse handling ends on, the callers' codes, and a
  // member of ExitCommands. Any other command is ignored.
  bool Ends(CommandCode command) {
    switch (command) {
      case cmdQuit:
      case cmdUserF3:
      case cmdSaveFile:
        return true;
      case cmdMouseClick:
      case cmdMousePress:
      case cmdMouseHeld:
        return m.Dispatcher != nullptr && (m.Dispatcher->Options & kdMouse) && m.HandleMouse(command);
      default:
        // A member of ExitCommands commits too, unlike in the table this
        // follows: a later ProcessCommands reloads the current line from the
        // buffer, so an edit of the line left uncommitted here would be lost.
        return command >= cmdFirstCallerCode ||
               (command <= 255 && m.ExitCommands != nullptr && m.ExitCommands->Contains(command));
    }
  }
};
}  // namespace

void MemoEditor::ShowModeCursor() noexcept {
  if (OnPhysicalScreen) {
    SetCursorType((Options & moInsert) ? InsertCursorType : OvertypeCursorType);
    KeyboardInsertState = (Options & moInsert) != 0;
  } else {
    SetCursorType(ckHidden);
  }
}

bool MemoEditor::ApplyCommand(CommandCode command, std::uint8_t ch) noexcept {
  Commands cmd{*this};
  if (cmd.Move(command) || cmd.Delete(command) || cmd.Typing(command, ch) || cmd.Other(command)) return false;
  if (!cmd.Ends(command)) return false;
  CommitLine(true);
  return true;
}

// Reads the key after cmdLiteral and turns it into the command it stands for.
CommandCode MemoEditor::LiteralEntry() noexcept {
  // A control character would look like ordinary text when both colours
  // are the same.
  if (ChooseAttr(ControlColors) == ChooseAttr(TextColors)) return cmdNone;
  SetCursorType(LiteralCursorType);
  LastKey = (Dispatcher != nullptr) ? Dispatcher->ReadKeyCode() : 0;
  ShowModeCursor();
  // The run is ending (a signal, the terminal gone): the Ctrl-Break read
  // stands for that, not for a character, and quits as it would have.
  if (StopRequested()) return cmdQuit;
  // Pasted text is no key to take literally: it is pasted.
  if (LastKey == kb::Paste) return cmdPaste;
  const std::uint8_t ch = static_cast<std::uint8_t>(LastKey & 0xFF);
  if (ch == chCR) return cmdEnter;
  // LF and 0x1A would break the text format.
  if (ch == chLF || ch == chEndOfText) return cmdNone;
  return cmdChar;
}

void MemoEditor::ProcessCommands() noexcept {
  ShowModeCursor();
  CacheLine = 1;
  CacheOffset = 1;
  TextChanged = (Options & moModified) != 0;
  Draw();
  if (PeekWindowError() != 0) return;
  // The window is drawn; a line too long to stay, broken by the load, asks
  // again for the redraw that shows the text as it now is.
  NeedRedraw = false;
  LoadLine(CurLine, true);
  if (LineCount > MaxLines) {
    DrawAll();
    ReportMemoError(meLinesExceeded);
  }
  Options |= moProcessing;
  // At the first command the journal records what changed since it last
  // looked (between two loops, by the caller), and takes the text for the
  // saved one when it is unmodified (after a save, or as it was given).
  Journal.Entering = true;
  Journal.RunOpen = false;
  for (;;) {
    CommandOk = true;
    AfterCommand();
    FetchCommand();
    CommandCode command = LastCommand;
    if ((Options & moReadOnly) && ReadOnlyCommands.Contains(command)) command = cmdNone;
    if (command == cmdLiteral) command = LiteralEntry();
    LastCommand = command;
    NoteCommand(command, static_cast<std::uint8_t>(LastKey & 0xFF));
    if (ApplyCommand(command, static_cast<std::uint8_t>(LastKey & 0xFF))) break;
    if (LastCommand == cmdNotProcessed) break;
  }
  Options &= ~moProcessing;
  DrawAll();
  SaveState();
}
