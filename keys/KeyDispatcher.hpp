// The key dispatcher: reads key words (and mouse presses as pseudo-keys),
// collects them into a key sequence of at most 6 key bytes, looks the
// sequence up in its key table(s) and yields a CommandCode.
//
// A sequence that is the beginning of a longer binding (^K, ^O, ^Q in the
// memo table) makes the dispatcher wait for the next key, without any time
// limit and without showing anything. Unbound keys are classified: printable
// characters are cmdChar, a lone Ctrl-L cmdRepaint, the rest cmdNone.
// Pasted text (the key word kb::Paste) is cmdPaste, even after a prefix.
// The dispatcher also carries the help and key-hook routines and can change
// its table at run time (AddBinding); failures of AddBinding are kept in
// Status.
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"
#include "base/ByteSet.hpp"
#include "base/Types.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyTable.hpp"

using DispatcherOptions = std::uint16_t;

inline constexpr DispatcherOptions kdFoldSecondKey = 0x0001;  // later character keys folded to control codes
inline constexpr DispatcherOptions kdMouse = 0x0002;          // at construction: mouse-aware readers, given a mouse
inline constexpr DispatcherOptions kdUpperCase = 0x0004;      // character keys upper-cased before matching
inline constexpr DispatcherOptions kdWordCommands = 0x0008;   // commands are 16-bit in the tables and in Pending
inline constexpr DispatcherOptions kdSecondFirst = 0x0010;    // Table2 is searched first
inline constexpr DispatcherOptions kdControlChars = 0x0020;   // unbound single control characters are cmdChar
inline constexpr DispatcherOptions kdTrackPress = 0x0040;     // read by the command window, not by the dispatcher
inline constexpr DispatcherOptions kdInLiteral = 0x2000;      // internal: Pending playback is inside a literal run
inline constexpr DispatcherOptions kdOwnsTable = 0x4000;      // Table is released by Done (N + 1 bytes)
inline constexpr DispatcherOptions kdOwnsTable2 = 0x8000;     // Table2 is released by Done

// Copied into every new dispatcher; initially kdFoldSecondKey.
extern DispatcherOptions DefaultDispatcherOptions;

// The longest key sequence the dispatcher collects, in key bytes.
inline constexpr unsigned MaxKeySequence = 6;

// AddBinding failures, kept in Status.
inline constexpr ErrorCode kdErrBadKeyCount = 18501;  // number of keys not 1 or 2
inline constexpr ErrorCode kdErrPrefix = 12050;       // sequence is a prefix of a binding, or has one as prefix
inline constexpr ErrorCode kdErrTableFull = 12051;    // no room in the table

class KeyDispatcher;

using ReadKeyRoutineType = KeyWord (*)();
using KeyPressedRoutineType = bool (*)();
using HelpRoutineType = void (*)(std::uint8_t unit, void* requester, std::uint16_t item);
using KeyHookRoutineType = void (*)(KeyDispatcher& dispatcher, std::uint8_t state, KeyWord key);

class KeyDispatcher : public BaseObject {
 public:
  // Empty state: no table, the keyboard readers, nothing installed.
  KeyDispatcher() noexcept;

  // Short form: no secondary table and DefaultDispatcherOptions.
  bool Init(KeyTable* table, std::uint16_t capacity) noexcept;
  // Full form. `table2` may be null (its capacity is then taken as 0).
  bool Init(KeyTable* table, std::uint16_t capacity, KeyTable* table2, std::uint16_t capacity2,
            DispatcherOptions options) noexcept;

  // Releases the tables the dispatcher owns, then the object when `dispose`.
  void Done(bool dispose = false) noexcept override;
  // Waits for one key word through ReadKeyRoutine.
  virtual KeyWord ReadKeyCode() noexcept;
  // True when Pending has items or KeyPressedRoutine says a key is waiting.
  virtual bool KeyWaiting() noexcept;
  // Passes a help request to HelpRoutine when one is installed.
  virtual void InvokeHelp(std::uint8_t unit, void* requester, std::uint16_t item) noexcept;
  // Calls KeyHookRoutine (with this dispatcher first) when one is installed.
  virtual void KeyHook(MatchState state, KeyWord key) noexcept;

  // Reads keys until a command is determined; `key` receives the last key read.
  CommandCode ReadCommand(KeyWord& key) noexcept;
  // Binds `count` (1 or 2) keys to `command` in Table. Command 0 for a
  // bound key removes its binding (the entry becomes a free slot); for a key
  // that no entry binds it writes an entry that binds the key to cmdNone,
  // which refuses a key that would otherwise be typed (the character 0xFF
  // cannot be refused so: its entry would look like a free slot). Does
  // nothing while Status is not 0; failures set Status (a dispatcher without
  // a table has no room: kdErrTableFull).
  void AddBinding(CommandCode command, std::uint8_t count, KeyWord key1, KeyWord key2) noexcept;

  // Queues `count` items (bytes, or 16-bit words low byte first with
  // kdWordCommands) to be played back by ReadCommand before any key is read.
  // The items are not copied: they must outlive the playback. An item 1
  // starts or ends a literal run whose items come back as cmdChar. Only an
  // item 1 ends a run: one left open when a queue runs out goes on in the
  // next queue.
  void SetPending(const std::uint8_t* items, std::uint16_t count) noexcept;

  // The command a single character key yields when no table binds it
  // (cmdChar, cmdRepaint for Ctrl-L, or cmdNone), as ReadCommand classifies
  // it; the key help reads it.
  CommandCode UnboundCharCommand(std::uint8_t ch) const noexcept;

  // The command size C of this dispatcher's tables: 1, or 2 with kdWordCommands.
  unsigned CommandSize() const noexcept { return (Options & kdWordCommands) ? 2u : 1u; }

  const std::uint8_t* Pending = nullptr;
  std::uint16_t PendingCount = 0;
  DispatcherOptions Options = 0;
  std::uint16_t TableCapacity = 0;
  std::uint16_t Table2Capacity = 0;
  KeyTable* Table = nullptr;
  KeyTable* Table2 = nullptr;
  ReadKeyRoutineType ReadKeyRoutine = nullptr;
  KeyPressedRoutineType KeyPressedRoutine = nullptr;
  HelpRoutineType HelpRoutine = nullptr;
  KeyHookRoutineType KeyHookRoutine = nullptr;
  ErrorCode Status = 0;
  const CharSet* AltLetters = nullptr;

 private:
  CommandCode PlayPending(KeyWord& key) noexcept;
  CommandCode Classify(const std::uint8_t* seq, unsigned n, unsigned keys, KeyWord& key) const noexcept;
};

// The three dispatchers that start-up builds, static for the whole run.
extern KeyDispatcher FieldDispatcher;       // over FieldKeyTable, capacity 150
extern KeyDispatcher MemoDispatcher;        // over MemoKeyTable, capacity 250
extern KeyDispatcher TextEditorDispatcher;  // over TextEditorKeyTable, capacity 400; no editor uses it

// Constructs the three start-up dispatchers in start-up order (memo,
// text editor, field). May be called again: each is first destroyed.
// False (and ConstructionStatus set) when one of them fails.
bool StartKeyDispatchers() noexcept;
