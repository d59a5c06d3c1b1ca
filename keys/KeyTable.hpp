// Key tables: the byte format that maps key sequences to commands, the key
// encoding, the table search, and the three built-in tables.
//
// A table is a run of entries stored back to back and ended by a zero byte:
//   length L (bytes that follow), L - C key bytes, the command in C bytes
//   (C = 1, or 2 low byte first for word-command dispatchers).
// Offsets are 0-based from the first entry's length byte. A table of
// capacity N owns N + 1 bytes: entries, the terminating zero, zero padding.
// An entry whose command is 0 and whose key bytes are all 0xFF is a free
// slot (a removed binding): it is never found by a search, and a later
// binding of the same length reuses it. An entry with real key bytes and
// command 0 is a binding like any other: its keys yield cmdNone, which is
// how a caller refuses a key that would otherwise be typed.
//
// A key word becomes key bytes so: a non-zero character code is the one byte
// of that character; a character code of 0 (an extended key) is 0x00 and the
// scan code. Ctrl-Break is therefore 00 00, F1 is 00 3B, Esc is 1B.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Types.hpp"

// One byte of a key table; a "reference to a KeyTable" is a pointer to the
// length byte of its first entry.
using KeyTable = std::uint8_t;

// The result of a table search.
enum MatchState : std::uint8_t {
  NoMatch = 0,  // no entry begins with the sequence
  Prefix = 1,   // the sequence is the beginning of a longer binding
  Match = 2,    // an entry has exactly this sequence
};

// Writes the key bytes of `key` to `out` (room for 2) and returns their number.
unsigned EncodeKey(KeyWord key, std::uint8_t* out) noexcept;

// Searches `table` (null: NoMatch) for the `n` bytes of `seq`, with commands of
// `commandSize` bytes. On Match, `command` receives the entry's command; the
// offset of the entry found (Match or Prefix) goes to `*entryOffset` when given.
MatchState SearchKeyTable(const KeyTable* table, const std::uint8_t* seq, unsigned n, unsigned commandSize,
                          CommandCode& command, std::uint16_t* entryOffset = nullptr) noexcept;

// The command of the entry at `entry` (its length byte): its last
// `commandSize` bytes, low byte first.
CommandCode EntryCommand(const KeyTable* entry, unsigned commandSize) noexcept;

// True when the entry at `entry` (its length byte) is a free slot: command 0
// and every key byte 0xFF.
bool IsFreeSlot(const KeyTable* entry, unsigned commandSize) noexcept;

// Number of entries before the terminating zero (free slots included).
unsigned KeyTableEntries(const KeyTable* table) noexcept;
// Number of bytes the entries use, without the terminating zero.
unsigned KeyTableBytesUsed(const KeyTable* table) noexcept;

// A built-in table as it lies in the program's static data: its counted
// identification string immediately followed by its N + 1 bytes.
template <std::size_t IdLength, std::uint16_t N>
struct BuiltInKeyTable {
  std::uint8_t IdLen;
  char Id[IdLength];
  KeyTable Table[N + 1];
  static constexpr std::uint16_t Capacity = N;
};

inline constexpr std::uint16_t FieldKeyCapacity = 150;
inline constexpr std::uint16_t TextEditorKeyCapacity = 400;
inline constexpr std::uint16_t MemoKeyCapacity = 250;

// The field editor's table: "field keys 1.0", 34 entries, 122 bytes.
extern BuiltInKeyTable<14, FieldKeyCapacity> FieldKeyTable;
// The text-editor table, built but used by no editor: "text editor key
// array", 96 entries, 362 bytes.
extern BuiltInKeyTable<21, TextEditorKeyCapacity> TextEditorKeyTable;
// The memo editor's table: "memo key array", 54 entries, 194 bytes.
extern BuiltInKeyTable<14, MemoKeyCapacity> MemoKeyTable;

// Puts the three built-in tables back to their built-in contents, undoing
// every run-time binding (used by tests that change them).
void RestoreKeyTables() noexcept;
