// The field editor: one string edited on one screen row, a prompt followed
// directly by an input field.
//
// A FieldEditor is the configuration that outlives single edits (options,
// colours, insert mode, the dispatcher commands come from, the last command
// and key). ReadField performs one edit with it.
//
// Coordinates: the row and column given to ReadField are 1-based absolute
// screen coordinates, or relative to the output window (its top-left cell is
// column 1, row 1) with feWindowRelative. Positions in the edited text are
// 1-based: CursorPos 1 is before the first character. The field's cells are
// written straight into the screen's write target; the editor owns no window.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/BaseObject.hpp"
#include "base/Types.hpp"
#include "screen/ColorPalette.hpp"
#include "screen/Strings.hpp"

class KeyDispatcher;

using FieldOptions = std::uint32_t;

inline constexpr FieldOptions feShowControl = 0x0001;     // control chars shown as char + 0x40 in ControlColors
inline constexpr FieldOptions feCursorAtEnd = 0x0002;     // the cursor starts after the last character
inline constexpr FieldOptions feTrimBlanks = 0x0004;      // accepted text loses its outer blanks
inline constexpr FieldOptions feClearOnChar = 0x0008;     // typing first empties the text
inline constexpr FieldOptions feBeep = 0x0010;            // beep on refused keys
inline constexpr FieldOptions feExtraColumn = 0x0020;     // one field position after a full text
inline constexpr FieldOptions feUpperCase = 0x0040;       // typed characters upper-cased
inline constexpr FieldOptions feLowerCase = 0x0080;       // typed characters lower-cased
inline constexpr FieldOptions feWindowRelative = 0x0100;  // row and column relative to the output window
inline constexpr FieldOptions feForceInsert = 0x0200;     // every edit starts in insert mode

// Copied into every new FieldEditor; initially 0x0000022F.
extern FieldOptions DefaultFieldOptions;
// Bits that SetFieldOptions and ClearFieldOptions leave alone; initially 0.
extern FieldOptions LockedFieldOptions;

// Decides whether the first command of an edit counts as typing (for
// feClearOnChar). It may change the command and the key it is given.
using FirstKeyTestRoutine = bool (*)(CommandCode& lastCommand, KeyWord& lastKey);

// The default test: true exactly when the command is cmdChar.
bool DefaultFirstKeyTest(CommandCode& lastCommand, KeyWord& lastKey) noexcept;

// The unit code a field editor passes to InvokeHelp (the memo's is
// MemoUnitCode).
inline constexpr std::uint8_t FieldUnitCode = 13;

class FieldEditor : public BaseObject {
 public:
  // Puts the editor into an empty state. The default argument is evaluated
  // before the BaseObject constructor runs (which sets ConstructionStatus to
  // 0); the body writes it back, so constructing a FieldEditor leaves
  // ConstructionStatus as it was. The argument is not meant to be passed.
  explicit FieldEditor(ErrorCode keepStatus = ConstructionStatus) noexcept;

  // Sets every field to its initial value, takes pairs 7, 10 and 1 of
  // `colors` as prompt, field and control colours, and the field editor's
  // dispatcher. Nothing in it can fail; ConstructionStatus is left unchanged.
  bool Init(const ColorPalette& colors) noexcept;

  // The base object's clean-up; the editor owns nothing.
  void Done(bool dispose = false) noexcept override;

  // Options := Options OR (bits AND NOT LockedFieldOptions).
  void SetFieldOptions(FieldOptions bits) noexcept;
  // Options := Options AND NOT (bits AND NOT LockedFieldOptions).
  void ClearFieldOptions(FieldOptions bits) noexcept;
  // PromptColors := (color, MonoFor(color, mono)).
  void SetPromptColors(std::uint8_t color, std::uint8_t mono) noexcept;
  // FieldColors := (color, MonoFor(color, mono)).
  void SetFieldColors(std::uint8_t color, std::uint8_t mono) noexcept;

  CommandCode LastCommand = 0;            // after ReadField: the command that ended the edit
  KeyWord LastKey = 0;                    // the key word last read
  KeyDispatcher* Dispatcher = nullptr;    // where commands come from
  std::uint8_t UnitCode = FieldUnitCode;  // passed to InvokeHelp
  bool InsertMode = true;                 // insert (true) or overtype; kept between edits
  FieldOptions Options = 0;
  std::uint16_t HelpItem = 0;  // passed to InvokeHelp
  ColorPair PromptColors;
  ColorPair FieldColors;
  ColorPair ControlColors;
  FirstKeyTestRoutine FirstKeyTest = nullptr;
};

// Edits `s` in a field of at most `maxLen` characters shown in `windowWidth`
// columns after `prompt` at (col, row), until a command ends the edit. On
// acceptance `s` receives the edited text (trimmed with feTrimBlanks), on
// giving up the text as it was passed in (cut to maxLen); fe.LastCommand
// tells which command ended the edit. Pasted text (cmdPaste) is typed in as
// one line and never ends the edit; cmdRepaint paints the screen again. A
// Ctrl-Break that stands for a stop request (StopRequested: a signal, the
// terminal gone) accepts the text as Enter does (LastCommand cmdEnter), so
// that nothing typed is lost. After cmdLiteral, a CR or LF is refused (the
// text is one line) and a stop request ends the edit instead of becoming a
// character.
void ReadField(std::string_view prompt, std::uint8_t row, std::uint8_t col, std::uint8_t maxLen,
               std::uint8_t windowWidth, PString& s, FieldEditor& fe) noexcept;
