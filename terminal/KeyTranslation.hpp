// From what the terminal library delivers to the PC key words of the system.
//
// Data model: the terminal host reads the keyboard as a stream of inputs,
// each a Unicode character or a named key (the curses name of a decoded key
// sequence: "KEY_UP", "KEY_F(1)", or a terminfo extended name such as
// "kLFT5" for Ctrl-Left; names the host defines itself for sequences the
// terminal description lacks are listed in KeyTranslation.cpp). A KeyWord
// holds the character in its low byte and the PC scan code in its high byte;
// the low byte is 0 for extended keys (see screen/KeyCodes.hpp).
//
// Everything here is pure: no terminal is read. One table in
// KeyTranslation.cpp holds every key that is not a plain printable
// character, with its word alone and with Alt.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

struct KeyInput {
  bool isNamed = false;        // a decoded key rather than a character
  char32_t ch = 0;             // the character (isNamed false)
  const char* name = nullptr;  // the key's name (isNamed true)
};

enum class KeyAction : std::uint8_t {
  Deliver,     // give `key` to the program
  Refuse,      // a key the system cannot take: beep, deliver nothing
  Ignore,      // not a key at all (a resize, a mouse report): deliver nothing
  PasteStart,  // the bracket before pasted text
  PasteEnd,    // the bracket after it
};

struct KeyResult {
  KeyAction action = KeyAction::Refuse;
  KeyWord key = 0;
  std::uint8_t count = 1;  // how many times the key is delivered (3 for an ellipsis)
};

// Translates one input, pressed alone or with Alt.
//  - Printable ASCII is its own byte; other characters are their code page
//    437 byte, or the plain form of a typographic character that has one
//    (Cp437PlainFormOf: a curly quote is typed as the straight one), or
//    refused. Characters whose code page 437 byte is a control byte (the
//    smiley for 0x01 and so on) are refused too, since such a byte would
//    read as a control key.
//  - The numeric keypad types what a PC keypad types with NumLock on: its
//    digits and operators as characters (with the keypad's scan codes),
//    its Enter as Enter.
//  - Control characters are the PC's Ctrl keys (^A is 0x1E01); CR is Enter
//    (a terminal in raw mode sends CR for it), LF is Ctrl-J (0x240A), DEL
//    and ^H Backspace, NUL is Ctrl-2 (0x0300): it must never
//    become 0x0000, which is Ctrl-Break.
//  - With Alt, letters give their scan code with low byte 0; digits, - = and
//    the punctuation keys give the PC's Alt words; keys without one are
//    refused.
//  - `eightBitMeta`: a character 0x80..0xFF is a meta (Alt) key, its low
//    seven bits the key. Used where the locale is not UTF-8; in a UTF-8
//    locale such characters are letters (U+00E1 is a-acute).
KeyResult TranslateKey(const KeyInput& in, bool alt, bool eightBitMeta = false) noexcept;

// Groups the inputs that form one key, translates them, and says how many it
// used (at least 1; `n` must be at least 1). The inputs are those that had
// arrived together: the host gathers what is waiting after an Escape.
//  - Escape alone, or followed by another Escape, is the Esc key (one input).
//  - Escape followed by a paste bracket, or by what is no key at all (a size
//    change, a mouse report), is the Esc key too, and the other input is
//    read afresh: a paste that comes right after an Escape is the Escape,
//    then the paste.
//  - Escape followed by another character or named key is that key with
//    Alt, so that Alt+letter never reads as Escape and a typed letter.
//  - Escape followed by '[' or 'O' and more input is a control sequence:
//    parameter bytes (0x20..0x3F), then one final byte (0x40..0x7E). It is
//    consumed up to its final byte and refused when the terminal
//    description does not know it, unless it is xterm's modifier form of a
//    cursor, editing or function key (ESC [ 1 ; m A, ESC [ 1 ; m H,
//    ESC [ 1 ; m P, ESC [ n ; m ~, with m = 1 + 1 for Shift, 2 for Alt,
//    4 for Ctrl), which is that key with its modifiers whatever the
//    terminal type. Any other input (a named key, a paste bracket among
//    them, or a control character) ends the sequence without being part of
//    it: the sequence is refused and that input read afresh. Escape and '['
//    (or 'O') alone is Alt+'[' (Alt+O).
struct DecodedKey {
  KeyResult result;
  int used = 1;
};
DecodedKey DecodeKey(const KeyInput* in, int n, bool eightBitMeta = false) noexcept;

// The most inputs one key is gathered from; a control sequence longer than
// that is consumed to its end all the same.
inline constexpr int KeyGroupRoom = 16;

// Where the inputs of a key come from: those that have arrived, taken one
// at a time without waiting. Those that belong to the next key are given
// back.
class KeyInputSource {
 public:
  // The next input that has arrived; false when none has.
  virtual bool Take(KeyInput& in) noexcept = 0;
  // The last `count` inputs taken (1 to KeyGroupRoom - 1) come again, in
  // the order they came, before any other.
  virtual void GiveBack(int count) noexcept = 0;

 protected:
  KeyInputSource() = default;
  KeyInputSource(const KeyInputSource&) = default;
  KeyInputSource& operator=(const KeyInputSource&) = default;
  ~KeyInputSource() = default;
};

// Reads the next key from `source`: the inputs that arrived with an Escape
// as DecodeKey groups them, the rest of a control sequence longer than
// KeyGroupRoom dropped with it (up to and with its final byte). False when
// no input has arrived. No input is taken past what the key uses, and
// every input is used by one key only.
bool ReadKey(KeyInputSource& source, KeyResult& result, bool eightBitMeta = false) noexcept;

// Key sequences the host defines when the terminal description lacks them,
// with the name each one is given (one of the table's names). Those marked
// `replaces` are defined even where the description gives the sequence to
// another key: the keypad's sequences in application keypad mode, which
// the vt100 description names F5 to F10 and keypad Home, End and so on.
// The list ends with a null sequence.
struct ExtraKeySequence {
  const char* sequence;
  const char* name;
  bool replaces = false;
};
extern const ExtraKeySequence ExtraKeySequences[];
