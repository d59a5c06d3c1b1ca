// Key scripts: the one notation in which every level of the tests writes
// the keys it types, from the editors' unit tests on the memory host to the
// runs of the program in a pseudo-terminal and in tmux.
//
// A script is text typed as character keys, one key per byte (a byte of
// 0x80 and above is a code page 437 character on the memory host, and a byte
// of UTF-8 for a terminal), with named keys in braces:
//   {Enter} {Esc} {Tab} {BS} (the Backspace key) {DEL} (the DEL character)
//   {Home} {End} {Left} {Right} {Up} {Down} {PgUp} {PgDn} {Ins} {Del}
//   {CtrlLeft} {CtrlRight} {CtrlHome} {CtrlEnd} {CtrlPgUp} {CtrlPgDn}
//   {F1} to {F12}
//   {^A} to {^Z}: Ctrl and a letter; {^@}: Ctrl-2, the NUL key
//   {Alt-A} to {Alt-Z}: Alt and a letter
//   {KP0} to {KP9}, {KP/} {KP*} {KP-} {KP+} {KP.} {KPEnter}: the keypad
//   {Break}: Ctrl-Break
//   {{}: the character '{'
// A control byte (below 0x20, or 0x7F) never stands in the text: it is a
// key with a name. Each level maps the names to what it delivers: the unit
// tests to PC key words (KeyWordsOf), the pty harness to the bytes and key
// events of a terminal, the tmux runner to tmux's key names. A name a level
// has no key for (the keypad on the memory host, Ctrl-Break on a terminal)
// is a mistake of the test, reported as one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Types.hpp"

// One key of a script: a named key, or a character.
struct ScriptKey {
  std::string name;      // the name without its braces; empty for a character
  unsigned char ch = 0;  // the character, when `name` is empty
};

// The keys of `script`, in order; false (and why in `error`) for an unknown
// name, an unclosed brace or a control byte in the text.
bool ParseKeyScript(std::string_view script, std::vector<ScriptKey>& keys, std::string& error);

// The keys of a script that must parse, for the harnesses that run the
// program (no test framework there): a malformed script is a mistake of the
// test, so the process ends with the reason on standard error.
std::vector<ScriptKey> KeysOfScript(std::string_view script);

// The PC key word of one key, as the keyboard gives it; false for a key the
// PC keyboard words do not name here (the keypad).
bool KeyWordOf(const ScriptKey& key, KeyWord& word);

// The PC key words of a whole script; false (and why in `error`) for a
// script that does not parse or names a key without a word.
bool KeyWordsOf(std::string_view script, std::vector<KeyWord>& words, std::string& error);
