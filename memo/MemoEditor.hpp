// The memo editor: a multi-line editor over one fixed text buffer, shown in
// a window.
//
// Data model. The whole text lives in Buffer, a flat array of BufferSize
// bytes (at most 65,535). Positions in it are 1-based: position p is
// Buffer[p - 1]. Lines are separated by the pair CR LF; the last line has
// none and is followed directly by one 0x1A byte, which is at position
// TextLength. A lone CR, a lone LF, a tab or a NUL is an ordinary character.
// The empty text is the single byte 0x1A (TextLength 1, LineCount 1).
//
// The line holding the cursor (CurLine, 1-based) is not edited in the
// buffer: it is copied into LineText (a counted string of at most 255
// bytes), edited there and written back by CommitLine. OrigText holds the
// line as it was loaded or last committed, so LineText.Len - OrigText.Len is
// the uncommitted growth that HasRoom counts.
//
// Columns are 1-based positions in a line. The window's interior corners
// X1, Y1, X2, Y2 are absolute, 1-based screen coordinates (from WindowArea);
// line n is drawn on row Y1 + n - TopLine, text column c on screen column
// X1 + c - 1 - ColumnOffset.
//
// The operations are split by concern over several sources: MemoEditor.cpp
// (construction, options, hooks, errors, status), MemoText.cpp (the buffer
// and line primitives), MemoView.cpp (drawing, scrolling, the cursor, the
// mouse and the view-moving actions), MemoCommands.cpp (the command loop
// ProcessCommands and the commands), MemoWrap.cpp (word wrap),
// MemoReformat.cpp (reformat), MemoPaste.cpp (pasted text) and MemoUndo.cpp
// (undo and redo, over the journal of UndoJournal.hpp).
//
// A stored line longer than 255 bytes that LoadLine cannot break (line limit
// or room) is loaded as its first 255 bytes; CommitLine then replaces only
// those OrigText.Len bytes, so the rest of that line is never lost.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"
#include "memo/MemoOptions.hpp"
#include "memo/UndoJournal.hpp"
#include "screen/ColorPalette.hpp"
#include "screen/Strings.hpp"
#include "windows/InteractiveWindow.hpp"

class MemoEditor;

// Draws the status line for a memo; called after every command.
using MemoStatusRoutine = void (*)(MemoEditor& memo);

// Error codes of the memo's own messages (class 2: shown, then cleared).
inline constexpr ErrorCode meBufferFull = 27110;     // "Edit buffer is full"
inline constexpr ErrorCode meLineTooLong = 27111;    // "Line too long, carriage return inserted"
inline constexpr ErrorCode meLineLimit = 27112;      // "Limit on number of lines has been reached"
inline constexpr ErrorCode meLinesExceeded = 27113;  // "Limit on number of lines has been exceeded"

// The byte values of the text format.
inline constexpr std::uint8_t chCR = 0x0D;
inline constexpr std::uint8_t chLF = 0x0A;
inline constexpr std::uint8_t chEndOfText = 0x1A;
inline constexpr std::uint8_t chBlank = 0x20;

// The unit code a memo editor gives its window (for error and help routines).
inline constexpr std::uint8_t MemoUnitCode = 7;

class MemoEditor : public InteractiveWindow {
 public:
  MemoEditor() noexcept = default;

  // Builds the window part over the interior (x1, y1)-(x2, y2) with
  // OptRedrawsContents added to `options`, the memo dispatcher and unit code
  // 7; then the memo's defaults, and attaches `buffer` (bufferSize bytes,
  // whatever it holds up to its first 0x1A). Fails with the window's status,
  // or 8100 when `buffer` is null or `bufferSize` is 0.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options, std::uint8_t* buffer, std::uint16_t bufferSize) noexcept;

  // --- virtual operations of the window family that the memo replaces ---

  // Frees Buffer when moOwnsBuffer is set, then the window's Done.
  void Done(bool dispose = false) noexcept override;
  // Draws the interior (MemoView.cpp).
  void DrawContents() noexcept override;
  // The command loop (command sources).
  void ProcessCommands() noexcept override;

  // --- virtual operations added by the memo, in this order ---

  // Calls StatusRoutine when one is installed, the window IsInFront and
  // OnPhysicalScreen holds.
  virtual void UpdateStatus() noexcept;
  // Takes `buffer` (BufferSize bytes) as the text and resets the editing
  // state: cursor at line 1, column 1, moModified clear.
  virtual void AttachText(std::uint8_t* buffer) noexcept;
  // Draws `text` as line `n` on its row (nothing when the row is outside the
  // interior).
  virtual void DrawLine(const PString& text, std::uint16_t n) noexcept;
  // Removes trailing blanks from LineText, telling CharsChanged; none from
  // the loaded part of a line longer than 255 bytes, whose blanks are
  // followed by the rest of the line.
  virtual void TrimLine() noexcept;
  // Makes line `n` the current line; with `enforce` a line longer than
  // RightMargin is broken first.
  virtual void LoadLine(std::uint16_t n, bool enforce) noexcept;
  // Hooks, empty here: a derived editor keeps its marks in step with them.
  // delta > 0: inserted at `column` of `line`; delta < 0: removed there.
  virtual void CharsChanged(std::uint16_t line, int column, int delta) noexcept;
  // `count` lines starting at `line` were removed.
  virtual void LinesDeleted(std::uint16_t line, std::uint16_t count) noexcept;
  // A line break was inserted before `column` of `line`.
  virtual void LineSplit(std::uint16_t line, int column) noexcept;
  // `line` was joined onto the line before it.
  virtual void LinesJoined(std::uint16_t line) noexcept;

  // --- options and settings (MemoEditor.cpp) ---

  // Options |= bits, except the locked ones.
  void SetOptions(MemoOptions bits) noexcept;
  // Options &= ~bits, except the locked ones.
  void ClearOptions(MemoOptions bits) noexcept;
  // True when every bit of `bits` is set.
  bool TestOptions(MemoOptions bits) const noexcept { return (Options & bits) == bits; }
  void SetStatusRoutine(MemoStatusRoutine routine) noexcept { StatusRoutine = routine; }
  void SetMaxLines(std::uint16_t n) noexcept { MaxLines = n; }
  // Stores n, at most 254 and at least 1.
  void SetRightMargin(std::uint8_t n) noexcept;
  // Reports one of the memo's codes with its message through ReportError.
  void ReportMemoError(ErrorCode code) noexcept;
  // The message of a memo code (by code mod 10000); "Error" for others.
  static std::string_view MemoErrorMessage(ErrorCode code) noexcept;

  // --- the text buffer (MemoText.cpp) ---

  // Position where line n starts (n is clamped to 1..LineCount); walks from
  // the line-position cache and leaves it at line n.
  std::uint16_t LineOffset(std::uint16_t n) noexcept;
  // Length of stored line n; 0 when n > LineCount.
  std::uint16_t LineLength(std::uint16_t n) noexcept;
  // Stored line n cut to 254 bytes; empty when n > LineCount.
  PString GetLine(std::uint16_t n) noexcept;
  // The byte at position p, or 0x1A outside 1..TextLength.
  std::uint8_t ByteAt(std::uint32_t p) const noexcept;
  // True when the text may grow by `delta` bytes (the uncommitted growth of
  // LineText counted) and 2 bytes remain; else reports 27110.
  bool HasRoom(std::int32_t delta) noexcept;
  // Opens (delta > 0) or closes (delta < 0) a gap at `position`, moving the
  // rest of the text and its 0x1A; TextLength += delta. False, and nothing
  // changed, when the move would leave the buffer or the text.
  bool ShiftText(std::uint16_t position, std::int32_t delta) noexcept;
  // Writes LineText back over the current line (trimmed first with `trim`).
  void CommitLine(bool trim) noexcept;
  // True when LineCount >= MaxLines: no line can be added.
  bool AtLineLimit() const noexcept { return static_cast<std::uint32_t>(LineCount) >= MaxLines; }
  // AtLineLimit, reported with 27112 and CommandOk false when true.
  bool LineLimitReached() noexcept;
  // Inserts a line break before column c of line n, dropping the blanks
  // just before it; refused by the line limit or the room check.
  void SplitLine(std::uint16_t n, int c) noexcept;
  // Removes the line break before line n (2..LineCount).
  void JoinLine(std::uint16_t n) noexcept;
  // Removes line n with its line break (n < LineCount).
  void DeleteLine(std::uint16_t n) noexcept;
  // Leading blanks of s once its trailing blanks are removed.
  static std::uint8_t CountIndent(const PString& s) noexcept;

  // Helpers for editing LineText safely (no hooks are called): insert
  // `count` copies of ch (or the bytes of s) before `column`, bytes pushed
  // past 255 being lost; delete `count` bytes at `column`. Columns past the
  // end are filled with blanks up to the insertion point.
  void LineInsert(int column, char ch, int count = 1) noexcept;
  void LineInsert(int column, std::string_view s) noexcept;
  void LineDelete(int column, int count) noexcept;

  // --- the view and cursor (MemoView.cpp) ---

  void DrawAll() noexcept;
  void DrawCurrent() noexcept;
  void UpdateBars() noexcept;
  // Moves the view d lines (d > 0 towards the end), drawing only what the
  // scroll uncovers when it can.
  void ScrollBy(int d) noexcept;
  void SetTopLine(std::uint16_t n, bool redraw) noexcept;
  // Commits, loads line n (at most LineCount) and scrolls it into view.
  void GotoLine(std::uint16_t n, bool flag) noexcept;
  void FixColumn() noexcept;
  void FixView() noexcept;
  // Run by the command loop before it reads each command.
  void AfterCommand() noexcept;
  // The mouse commands; true ends the command loop.
  bool HandleMouse(CommandCode command) noexcept;
  // The view-moving commands, shared by the command table and HandleMouse.
  void PageUp() noexcept;          // cmdPageUp
  void PageDown() noexcept;        // cmdPageDown
  void ScrollUpLine() noexcept;    // cmdScrollUp
  void ScrollDownLine() noexcept;  // cmdScrollDown
  void TextStart() noexcept;       // cmdTextStart
  void TextEnd() noexcept;         // cmdTextEnd
  // Last line shown in the window: TopLine + (Y2 - Y1).
  std::uint32_t LastShownLine() const noexcept { return static_cast<std::uint32_t>(TopLine) + (Y2 - Y1); }

  // --- word wrap and reformat (MemoWrap.cpp, MemoReformat.cpp) ---

  // The margin wrap and reformat work to: WrapMargin, or 1 in a window one
  // column wide (WrapMargin 0), where a line of one character is as short as
  // a line can be made.
  int WrapColumn() const noexcept { return WrapMargin > 0 ? WrapMargin : 1; }
  // The column of LineText that begins the first word to move to the next
  // line when the line is longer than WrapColumn; 0 when nothing moves.
  std::uint8_t FindWrapPoint() const noexcept;
  // Breaks the current line after WrapMargin (at FindWrapPoint) and makes the
  // moved part the current line, indented with moAutoIndent; the cursor stays
  // on the character it stood on.
  void WrapLine(bool enforce) noexcept;
  // Refills the paragraph from the current line to WrapMargin; the cursor
  // ends at the end of the line after it (or of the last line).
  void ReformatParagraph() noexcept;
  // Refills every paragraph of the text; draws once at the end.
  void ReformatAll() noexcept;

  // --- the commands (MemoCommands.cpp) ---

  // Applies one command as the command loop does once the read-only filter
  // and literal entry have run; `ch` is the character of cmdChar. True when
  // the command ends the loop.
  bool ApplyCommand(CommandCode command, std::uint8_t ch) noexcept;
  // Shows the cursor kind of the present mode (insert or overtype) and sets
  // the keyboard's Insert flag to match; hidden when the window is covered.
  void ShowModeCursor() noexcept;
  // Reads the key after cmdLiteral into LastKey; gives cmdEnter for CR,
  // cmdNone for LF and 0x1A (and when control characters would not show),
  // cmdPaste for pasted text, else cmdChar.
  CommandCode LiteralEntry() noexcept;
  // cmdPaste (MemoPaste.cpp): the pasted text typed in as it was copied.
  void PasteText() noexcept;

  // --- undo and redo (MemoUndo.cpp) ---

  // The text as it stands, with the current line as CommitLine would write
  // it (the 0x1A included).
  TextPieces TextNow() const noexcept;
  // Called by the command loop before it applies `command` (`ch`: the
  // character of cmdChar): records the change the previous command made as
  // a step of the journal, unless a run of typing goes on.
  void NoteCommand(CommandCode command, std::uint8_t ch) noexcept;
  // The character being typed will wrap the line: the run of typing ends
  // before it, and the character with the wrap becomes a step of its own.
  void UndoBoundary() noexcept;
  // cmdUndo (`redo` false) and cmdRedo: takes the last step back, or makes
  // the last step taken back again; a beep when there is none, or when the
  // text would pass the memo's limits (the step then stays to be tried
  // again).
  void UndoChange(bool redo) noexcept;

  // The journal of the changes, for undo and redo.
  UndoJournal Journal;

  // --- fields, in the order of the data model ---

  std::uint8_t* Buffer = nullptr;  // the text; the caller's unless moOwnsBuffer
  // Capacity of Buffer in bytes. While a reformat sets the end of the text
  // aside at the top of the buffer (MemoReformat.cpp), TextLength counts
  // the part in front and BufferSize the room below the part aside.
  std::uint16_t BufferSize = 0;
  MemoOptions Options = 0;
  std::uint16_t MaxLines = 32767;  // largest LineCount editing may create
  std::uint8_t RightMargin = 254;  // longest line kept when a line is loaded
  std::uint8_t TabSize = 8;
  std::uint8_t WrapMargin = 0;  // last column a wrapped line may reach
  ColorPair ControlColors{};
  MemoStatusRoutine StatusRoutine = nullptr;
  std::uint16_t TextLength = 1;  // bytes up to and including the 0x1A
  // Lines in the text. Kept in 32 bits: a full 65,535-byte buffer can hold
  // 32,768 lines, one more than a signed 16-bit count holds.
  std::int32_t LineCount = 1;
  std::uint16_t TopLine = 1, TopOffset = 1;      // first line shown and its position
  std::uint16_t CurLine = 1, CurOffset = 1;      // the cursor's line and its position
  std::uint8_t CurColumn = 1;                    // 1..255, may lie past the end
  std::uint8_t ColumnOffset = 0;                 // columns scrolled off to the left
  std::uint16_t CacheLine = 1, CacheOffset = 1;  // line-position cache
  std::uint16_t ShownLine = 1;                   // cursor last given to the scroll bars
  std::uint8_t ShownColumn = 1;
  PString LineText;               // the current line being edited
  PString OrigText;               // the current line as loaded/committed
  std::uint8_t OrigColumn = 1;    // CurColumn when the line was loaded
  bool TextChanged = false;       // a committed change since attach/save
  bool NeedRedraw = false;        // redraw the window before the next command
  bool CommandOk = true;          // cleared when an operation is refused
  std::uint8_t ViewWidth = 0;     // X2 - X1 + 1
  std::int32_t BarLineCount = 0;  // LineCount last given to the bars; -1 forces

 private:
  // Number of CR LF pairs with a byte in positions from..to (clipped to the text).
  std::int32_t PairsTouching(std::int32_t from, std::int32_t to) const noexcept;
  // Sets the cache to (line, offset).
  void SetCache(std::uint16_t line, std::uint16_t offset) noexcept {
    CacheLine = line;
    CacheOffset = offset;
  }
  // Counts the text in Buffer (AttachText step 3).
  void CountText() noexcept;
  // Whether the stored current line goes on past its loaded part: a line of
  // more than 255 bytes that could not be broken. Blanks that end LineText
  // are then inside the line.
  bool LineHasTail() const noexcept;
  // Whether the text the journal holds after applying `step` (undone, or
  // redone with `redo`) is one the memo can hold: no more lines than
  // MaxLines unless it adds none, no line over 255 bytes where it changed.
  // `lines` receives its line count.
  bool UndoFits(const UndoStep& step, bool redo, std::int32_t& lines) const noexcept;
};
