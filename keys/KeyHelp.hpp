// The key help: the bindings of a dispatcher's key table as lines a user
// can read. Each line is one command: the names of the keys that give it, as
// a user types them ("Left, ^S", "^K ^G", "Ctrl-PgUp", "F2", "Esc"), and
// what it does in words, which the caller gives per command (the same command
// means different things in different editors). Lines come in groups, in
// the order of KeyHelpGroup, and within a group in the order of the words.
//
// The list is read from the table as it stands at the moment it is built,
// so the keys a caller has added with AddBinding are in it and a key it has
// taken away is not: the help cannot disagree with the keys. Left out are
// what no key of a terminal produces (Ctrl-Break, the mouse's pseudo-keys),
// free slots and keys bound to cmdNone (refused keys). Ctrl-L is added when
// the dispatcher itself gives it a meaning because no table binds it. A
// command for which the caller has no words is listed in khOther, with its
// number.
//
// Everything is fixed-size: building a list allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"
#include "keys/KeyDispatcher.hpp"

// The groups, in the order they are shown.
enum KeyHelpGroup : std::uint8_t {
  khMoving = 0,
  khModes = 1,
  khDeleting = 2,
  khText = 3,
  khEnding = 4,
  khOther = 5,
};
inline constexpr unsigned KeyHelpGroupCount = 6;

// The heading of a group: "Moving", "Modes", "Deleting", "Text", "Ending",
// "Other keys".
std::string_view KeyHelpGroupName(KeyHelpGroup group) noexcept;

// What a command does, in words, and the group it is shown in.
struct KeyHelpWords {
  CommandCode Command;
  KeyHelpGroup Group;
  const char* Words;
};

// Room for the key names of one line, and for the lines of one list (a
// table of capacity 400 holds at most 133 entries).
inline constexpr unsigned KeyHelpKeysRoom = 47;
inline constexpr unsigned KeyHelpWordsRoom = 31;
inline constexpr unsigned MaxKeyHelpLines = 140;

struct KeyHelpLine {
  KeyHelpGroup Group = khOther;
  CommandCode Command = cmdNone;
  std::uint8_t KeysLength = 0;
  std::uint8_t WordsLength = 0;
  char Keys[KeyHelpKeysRoom + 1] = {};    // "Left, ^S"
  char Words[KeyHelpWordsRoom + 1] = {};  // "One character left"

  std::string_view KeyNames() const noexcept { return {Keys, KeysLength}; }
  std::string_view Text() const noexcept { return {Words, WordsLength}; }
};

struct KeyHelpList {
  KeyHelpLine Lines[MaxKeyHelpLines];
  unsigned Count = 0;
};

// Writes the name of the key whose bytes start at `bytes` (`n` bytes left)
// and returns the number of bytes it takes (1 or 2). `second` names a key
// after the first of a sequence, which the dispatcher folds (^Q d is ^Q ^D):
// it is named as the control key. `out` gets at most `room` characters.
unsigned NameKey(const std::uint8_t* bytes, unsigned n, bool second, char* out, unsigned room,
                 unsigned& written) noexcept;
// The name of a whole key sequence, its keys separated by a blank ("^K ^G").
// Returns the number of characters written to `out` (at most `room`).
unsigned NameKeySequence(const std::uint8_t* seq, unsigned n, char* out, unsigned room) noexcept;

// Builds the list of `dispatcher`'s primary table with the words `words`
// (`count` of them). Keys that do not fit a line's room are left out of it.
void BuildKeyHelp(const KeyDispatcher& dispatcher, const KeyHelpWords* words, unsigned count,
                  KeyHelpList& list) noexcept;
