// The key table and the grouping of Escape sequences. Inputs and key words
// are described in KeyTranslation.hpp.
#include "terminal/KeyTranslation.hpp"

#include <cstdio>
#include <cstring>

#include "screen/KeyCodes.hpp"
#include "terminal/Cp437.hpp"

namespace {

// One row: a named key (name set) or a character (name null, ch set), its
// key word alone and with Alt (0 for none: refused). Ignore rows deliver
// nothing, pressed alone or not.
struct Row {
  const char* name;
  char32_t ch;
  KeyWord plain;
  KeyWord alt;
  KeyAction action = KeyAction::Deliver;
};

constexpr KeyWord W(unsigned scan) { return static_cast<KeyWord>(scan << 8); }

// The table. Alt words are the PC keyboard's. Shifted cursor keys are the
// plain ones (the PC gives them the same scan codes); Ctrl+Shift and
// Alt+Shift arrows likewise the Ctrl and Alt ones. In the function keys,
// KEY_F(13..24) are Shift, 25..36 Ctrl and 49..60 Alt with F1..F12, as
// xterm-like terminals number them.
// clang-format off
const Row table[] = {
    // Control characters.
    {nullptr, 0x00, W(0x03), 0},  // NUL: Ctrl-2 (Ctrl-@, Ctrl-Space)
    {nullptr, 0x08, kb::Backspace, W(0x0E)},
    {nullptr, 0x09, kb::Tab, W(0xA5)},
    {nullptr, 0x0D, kb::Enter, W(0x1C)},
    {nullptr, 0x1B, kb::Esc, W(0x01)},
    {nullptr, 0x1C, 0x2B1C, 0},
    {nullptr, 0x1D, 0x1B1D, 0},
    {nullptr, 0x1E, 0x071E, 0},
    {nullptr, 0x1F, 0x0C1F, 0},
    {nullptr, 0x7F, kb::Backspace, W(0x0E)},
    // Characters with an Alt word of their own (letters are computed).
    {nullptr, '1', '1', W(0x78)}, {nullptr, '2', '2', W(0x79)}, {nullptr, '3', '3', W(0x7A)},
    {nullptr, '4', '4', W(0x7B)}, {nullptr, '5', '5', W(0x7C)}, {nullptr, '6', '6', W(0x7D)},
    {nullptr, '7', '7', W(0x7E)}, {nullptr, '8', '8', W(0x7F)}, {nullptr, '9', '9', W(0x80)},
    {nullptr, '0', '0', W(0x81)}, {nullptr, '-', '-', W(0x82)}, {nullptr, '=', '=', W(0x83)},
    {nullptr, '[', '[', W(0x1A)}, {nullptr, ']', ']', W(0x1B)}, {nullptr, ';', ';', W(0x27)},
    {nullptr, '\'', '\'', W(0x28)}, {nullptr, '`', '`', W(0x29)}, {nullptr, '\\', '\\', W(0x2B)},
    {nullptr, ',', ',', W(0x33)}, {nullptr, '.', '.', W(0x34)}, {nullptr, '/', '/', W(0x35)},
    {nullptr, ' ', ' ', 0x3920},  // Alt+Space types a blank, with the space bar's scan code
    // Editing keys.
    {"KEY_ENTER", 0, kb::Enter, W(0x1C)},
    {"KEY_BACKSPACE", 0, kb::Backspace, W(0x0E)},
    {"CtrlBackspace", 0, kb::CtrlBackspace, 0},
    {"KEY_BTAB", 0, W(0x0F), 0},
    // Cursor keys, keypad and their shifted forms.
    {"KEY_HOME", 0, kb::Home, W(0x97)},   {"KEY_A1", 0, kb::Home, W(0x97)},  {"KEY_SHOME", 0, kb::Home, 0},
    {"KEY_UP", 0, kb::Up, W(0x98)},       {"KEY_SR", 0, kb::Up, 0},
    {"KEY_PPAGE", 0, kb::PgUp, W(0x99)},  {"KEY_A3", 0, kb::PgUp, W(0x99)},  {"KEY_SPREVIOUS", 0, kb::PgUp, 0},
    {"KEY_LEFT", 0, kb::Left, W(0x9B)},   {"KEY_SLEFT", 0, kb::Left, 0},
    {"KEY_B2", 0, W(0x4C), 0},            {"KEY_BEG", 0, W(0x4C), 0},
    {"KEY_RIGHT", 0, kb::Right, W(0x9D)}, {"KEY_SRIGHT", 0, kb::Right, 0},
    {"KEY_END", 0, kb::End, W(0x9F)},     {"KEY_C1", 0, kb::End, W(0x9F)},   {"KEY_SEND", 0, kb::End, 0},
    {"KEY_DOWN", 0, kb::Down, W(0xA0)},   {"KEY_SF", 0, kb::Down, 0},
    {"KEY_NPAGE", 0, kb::PgDn, W(0xA1)},  {"KEY_C3", 0, kb::PgDn, W(0xA1)},  {"KEY_SNEXT", 0, kb::PgDn, 0},
    {"KEY_IC", 0, kb::Ins, W(0xA2)},      {"KEY_SIC", 0, kb::Ins, 0},
    {"KEY_DC", 0, kb::Del, W(0xA3)},      {"KEY_SDC", 0, kb::Del, 0},
    // Ctrl with the cursor keys (terminfo extended names; 6 is Ctrl+Shift).
    {"kLFT5", 0, kb::CtrlLeft, 0},  {"kLFT6", 0, kb::CtrlLeft, 0},
    {"kRIT5", 0, kb::CtrlRight, 0}, {"kRIT6", 0, kb::CtrlRight, 0},
    {"kEND5", 0, kb::CtrlEnd, 0},   {"kEND6", 0, kb::CtrlEnd, 0},
    {"kNXT5", 0, kb::CtrlPgDn, 0},  {"kNXT6", 0, kb::CtrlPgDn, 0},
    {"kHOM5", 0, kb::CtrlHome, 0},  {"kHOM6", 0, kb::CtrlHome, 0},
    {"kPRV5", 0, kb::CtrlPgUp, 0},  {"kPRV6", 0, kb::CtrlPgUp, 0},
    {"kUP5", 0, W(0x8D), 0},        {"kUP6", 0, W(0x8D), 0},
    {"kDN5", 0, W(0x91), 0},        {"kDN6", 0, W(0x91), 0},
    {"kIC5", 0, W(0x92), 0},        {"kDC5", 0, W(0x93), 0},
    // Alt with the cursor keys (3 is Alt, 4 Alt+Shift).
    {"kHOM3", 0, W(0x97), 0}, {"kHOM4", 0, W(0x97), 0},
    {"kUP3", 0, W(0x98), 0},  {"kUP4", 0, W(0x98), 0},
    {"kPRV3", 0, W(0x99), 0}, {"kPRV4", 0, W(0x99), 0},
    {"kLFT3", 0, W(0x9B), 0}, {"kLFT4", 0, W(0x9B), 0},
    {"kRIT3", 0, W(0x9D), 0}, {"kRIT4", 0, W(0x9D), 0},
    {"kEND3", 0, W(0x9F), 0}, {"kEND4", 0, W(0x9F), 0},
    {"kDN3", 0, W(0xA0), 0},  {"kDN4", 0, W(0xA0), 0},
    {"kNXT3", 0, W(0xA1), 0}, {"kNXT4", 0, W(0xA1), 0},
    {"kIC3", 0, W(0xA2), 0},  {"kDC3", 0, W(0xA3), 0},
    // The numeric keypad as a PC's with NumLock on: the host's names for its
    // application-mode sequences, then the description's own names.
    {"KP0", 0, 0x5230, 0}, {"KP1", 0, 0x4F31, 0}, {"KP2", 0, 0x5032, 0}, {"KP3", 0, 0x5133, 0},
    {"KP4", 0, 0x4B34, 0}, {"KP5", 0, 0x4C35, 0}, {"KP6", 0, 0x4D36, 0}, {"KP7", 0, 0x4737, 0},
    {"KP8", 0, 0x4838, 0}, {"KP9", 0, 0x4939, 0}, {"KP.", 0, 0x532E, 0}, {"KP,", 0, 0x332C, 0},
    {"KP+", 0, 0x4E2B, 0}, {"KP-", 0, 0x4A2D, 0}, {"KP*", 0, 0x372A, 0}, {"KP/", 0, 0x352F, 0},
    {"KP=", 0, 0x0D3D, 0},
    {"kpZRO", 0, 0x5230, 0}, {"kpDOT", 0, 0x532E, 0}, {"kpCMA", 0, 0x332C, 0}, {"kpADD", 0, 0x4E2B, 0},
    {"kpSUB", 0, 0x4A2D, 0}, {"kpMUL", 0, 0x372A, 0}, {"kpDIV", 0, 0x352F, 0},
    // Function keys.
    {"KEY_F(1)", 0, kb::F1, W(0x68)},  {"KEY_F(2)", 0, kb::F2, W(0x69)},  {"KEY_F(3)", 0, kb::F3, W(0x6A)},
    {"KEY_F(4)", 0, kb::F4, W(0x6B)},  {"KEY_F(5)", 0, kb::F5, W(0x6C)},  {"KEY_F(6)", 0, kb::F6, W(0x6D)},
    {"KEY_F(7)", 0, kb::F7, W(0x6E)},  {"KEY_F(8)", 0, kb::F8, W(0x6F)},  {"KEY_F(9)", 0, kb::F9, W(0x70)},
    {"KEY_F(10)", 0, kb::F10, W(0x71)}, {"KEY_F(11)", 0, W(0x85), W(0x8B)}, {"KEY_F(12)", 0, W(0x86), W(0x8C)},
    {"KEY_F(13)", 0, W(0x54), 0}, {"KEY_F(14)", 0, W(0x55), 0}, {"KEY_F(15)", 0, W(0x56), 0},
    {"KEY_F(16)", 0, W(0x57), 0}, {"KEY_F(17)", 0, W(0x58), 0}, {"KEY_F(18)", 0, W(0x59), 0},
    {"KEY_F(19)", 0, W(0x5A), 0}, {"KEY_F(20)", 0, W(0x5B), 0}, {"KEY_F(21)", 0, W(0x5C), 0},
    {"KEY_F(22)", 0, W(0x5D), 0}, {"KEY_F(23)", 0, W(0x87), 0}, {"KEY_F(24)", 0, W(0x88), 0},
    {"KEY_F(25)", 0, W(0x5E), 0}, {"KEY_F(26)", 0, W(0x5F), 0}, {"KEY_F(27)", 0, W(0x60), 0},
    {"KEY_F(28)", 0, W(0x61), 0}, {"KEY_F(29)", 0, W(0x62), 0}, {"KEY_F(30)", 0, W(0x63), 0},
    {"KEY_F(31)", 0, W(0x64), 0}, {"KEY_F(32)", 0, W(0x65), 0}, {"KEY_F(33)", 0, W(0x66), 0},
    {"KEY_F(34)", 0, W(0x67), 0}, {"KEY_F(35)", 0, W(0x89), 0}, {"KEY_F(36)", 0, W(0x8A), 0},
    {"KEY_F(49)", 0, W(0x68), 0}, {"KEY_F(50)", 0, W(0x69), 0}, {"KEY_F(51)", 0, W(0x6A), 0},
    {"KEY_F(52)", 0, W(0x6B), 0}, {"KEY_F(53)", 0, W(0x6C), 0}, {"KEY_F(54)", 0, W(0x6D), 0},
    {"KEY_F(55)", 0, W(0x6E), 0}, {"KEY_F(56)", 0, W(0x6F), 0}, {"KEY_F(57)", 0, W(0x70), 0},
    {"KEY_F(58)", 0, W(0x71), 0}, {"KEY_F(59)", 0, W(0x8B), 0}, {"KEY_F(60)", 0, W(0x8C), 0},
    // Not keys: the brackets around pasted text, a size change and mouse
    // reports, which the host handles.
    {"PasteBegin", 0, 0, 0, KeyAction::PasteStart},
    {"PasteEnd", 0, 0, 0, KeyAction::PasteEnd},
    {"KEY_RESIZE", 0, 0, 0, KeyAction::Ignore},
    {"KEY_MOUSE", 0, 0, 0, KeyAction::Ignore},
};
// clang-format on

const Row* FindRow(const KeyInput& in) noexcept {
  for (const Row& r : table) {
    if (in.isNamed) {
      if (r.name != nullptr && in.name != nullptr && std::strcmp(r.name, in.name) == 0) return &r;
    } else if (r.name == nullptr && r.ch == in.ch) {
      return &r;
    }
  }
  return nullptr;
}

constexpr KeyResult Deliver(KeyWord k) { return KeyResult{KeyAction::Deliver, k}; }
constexpr KeyResult Refused() { return KeyResult{KeyAction::Refuse, 0}; }

bool IsChar(const KeyInput& in, char32_t c) { return !in.isNamed && in.ch == c; }

// The keys of xterm's modifier forms: the final byte (or the number before
// '~', with final '~'), and the table's names for the key alone, with
// Shift, and the stem of its extended names (kLFT5 is Ctrl+Left).
struct ModifiedKey {
  char final;
  int number;
  const char* plain;
  const char* shifted;
  const char* stem;
};
// clang-format off
constexpr ModifiedKey modifiedKeys[] = {
    {'A', 1, "KEY_UP", "KEY_SR", "kUP"},        {'B', 1, "KEY_DOWN", "KEY_SF", "kDN"},
    {'C', 1, "KEY_RIGHT", "KEY_SRIGHT", "kRIT"}, {'D', 1, "KEY_LEFT", "KEY_SLEFT", "kLFT"},
    {'H', 1, "KEY_HOME", "KEY_SHOME", "kHOM"},   {'F', 1, "KEY_END", "KEY_SEND", "kEND"},
    {'~', 1, "KEY_HOME", "KEY_SHOME", "kHOM"},   {'~', 7, "KEY_HOME", "KEY_SHOME", "kHOM"},
    {'~', 4, "KEY_END", "KEY_SEND", "kEND"},     {'~', 8, "KEY_END", "KEY_SEND", "kEND"},
    {'~', 2, "KEY_IC", "KEY_SIC", "kIC"},        {'~', 3, "KEY_DC", "KEY_SDC", "kDC"},
    {'~', 5, "KEY_PPAGE", "KEY_SPREVIOUS", "kPRV"}, {'~', 6, "KEY_NPAGE", "KEY_SNEXT", "kNXT"},
};
// clang-format on
// Function keys: F1 to F4 by final byte (ESC [ 1 ; m P), the rest by number.
constexpr char functionFinals[] = "PQRS";
constexpr int functionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

// The table's name for the modifier form whose parameter bytes are in[from,
// to) and whose final byte is `final`, written into `buf`; null when the
// bytes are no such form. Ctrl+Alt has no PC word.
const char* ModifiedKeyName(const KeyInput* in, int from, int to, char32_t final, char* buf,
                            std::size_t room) noexcept {
  int params[2] = {-1, -1};
  int count = 0;
  for (int i = from; i < to; ++i) {
    const char32_t c = in[i].ch;
    if (c == ';') {
      if (++count > 1) return nullptr;
    } else if (c >= '0' && c <= '9') {
      int& p = params[count];
      p = (p < 0 ? 0 : p) * 10 + static_cast<int>(c - '0');
      if (p > 99) return nullptr;
    } else {
      return nullptr;
    }
  }
  if (count != 1 || params[1] < 1 || params[1] > 8) return nullptr;
  const int number = params[0] < 0 ? 1 : params[0];
  const int mods = params[1] - 1;
  const bool shift = (mods & 1) != 0, alt = (mods & 2) != 0, ctrl = (mods & 4) != 0;
  if (ctrl && alt) return nullptr;
  int fkey = 0;
  for (int k = 0; k < 4; ++k)
    if (final == static_cast<char32_t>(functionFinals[k]) && number == 1) fkey = k + 1;
  for (int k = 0; k < 12; ++k)
    if (final == '~' && number == functionNumbers[k]) fkey = k + 1;
  if (fkey > 0) {
    // Numbered as xterm-like terminals number them: 13 to 24 with Shift,
    // 25 to 36 with Ctrl, 49 to 60 with Alt.
    const int offset = ctrl ? 24 : alt ? 48 : shift ? 12 : 0;
    std::snprintf(buf, room, "KEY_F(%d)", fkey + offset);
    return buf;
  }
  for (const ModifiedKey& k : modifiedKeys) {
    if (static_cast<char32_t>(k.final) != final || k.number != number) continue;
    if (ctrl || alt) {
      std::snprintf(buf, room, "%s%c", k.stem, ctrl ? '5' : '3');
      return buf;
    }
    return shift ? k.shifted : k.plain;
  }
  return nullptr;
}

// A parameter or intermediate byte of a control sequence, and its final
// byte. A named key is neither.
bool IsParameter(const KeyInput& in) noexcept { return !in.isNamed && in.ch >= 0x20 && in.ch <= 0x3F; }
bool IsFinal(const KeyInput& in) noexcept { return !in.isNamed && in.ch >= 0x40 && in.ch <= 0x7E; }

// Whether the key begun by the `n` inputs of `in` goes on with the next
// input, when there is one: an Escape, Escape and '[' or 'O', a control
// sequence without its final byte yet.
bool GroupGoesOn(const KeyInput* in, int n) noexcept {
  if (n == 1) return IsChar(in[0], 0x1B);
  if (n == 2) return IsChar(in[1], '[') || IsChar(in[1], 'O');
  return IsParameter(in[n - 1]);
}

}  // namespace

KeyResult TranslateKey(const KeyInput& in, bool alt, bool eightBitMeta) noexcept {
  if (!in.isNamed && eightBitMeta && in.ch >= 0x80 && in.ch <= 0xFF) {
    if (alt) return Refused();  // Escape and a meta character: no such key
    return TranslateKey(KeyInput{false, in.ch & 0x7F, nullptr}, true, false);
  }
  if (const Row* r = FindRow(in)) {
    if (r->action != KeyAction::Deliver) return KeyResult{r->action, 0};
    const KeyWord k = alt ? r->alt : r->plain;
    return k != 0 ? Deliver(k) : Refused();
  }
  if (in.isNamed) return Refused();  // a key this system has no word for

  const char32_t c = in.ch;
  if (c >= 0x01 && c <= 0x1A) return alt ? Refused() : Deliver(kb::Ctrl(static_cast<char>('A' + c - 1)));
  if (alt) {
    if (c >= 'a' && c <= 'z') return Deliver(kb::Alt(static_cast<char>(c - 'a' + 'A')));
    if (c >= 'A' && c <= 'Z') return Deliver(kb::Alt(static_cast<char>(c)));
    return Refused();
  }
  if (c >= 0x20 && c <= 0x7E) return Deliver(static_cast<KeyWord>(c));
  const int b = UnicodeToCp437(c);
  if (b >= 0x80) return Deliver(static_cast<KeyWord>(b));
  // None, or a control glyph: a typographic character may still have a
  // plain form.
  const Cp437PlainForm plain = Cp437PlainFormOf(c);
  if (plain.count == 0) return Refused();
  KeyResult r = Deliver(plain.ch);
  r.count = plain.count;
  return r;
}

DecodedKey DecodeKey(const KeyInput* in, int n, bool eightBitMeta) noexcept {
  if (!IsChar(in[0], 0x1B)) return DecodedKey{TranslateKey(in[0], false, eightBitMeta), 1};
  if (n == 1 || IsChar(in[1], 0x1B)) return DecodedKey{Deliver(kb::Esc), 1};
  if (in[1].isNamed) {
    // A paste bracket, a size change or a mouse report is nothing with Alt:
    // the Escape is a key of its own.
    const KeyResult alone = TranslateKey(in[1], false, eightBitMeta);
    if (alone.action != KeyAction::Deliver && alone.action != KeyAction::Refuse) return DecodedKey{Deliver(kb::Esc), 1};
  }
  if (n >= 3 && (IsChar(in[1], '[') || IsChar(in[1], 'O'))) {
    // A control sequence: parameter and intermediate bytes, then one final
    // byte. Without a final byte among what has arrived, all of it up to
    // the first input that is neither is the unknown sequence.
    int i = 2;
    while (i < n && IsParameter(in[i])) ++i;
    if (i < n && IsFinal(in[i])) {
      char name[24];  // room for any number the compiler may suppose
      const char* key = IsChar(in[1], '[') ? ModifiedKeyName(in, 2, i, in[i].ch, name, sizeof name) : nullptr;
      ++i;
      if (key != nullptr) return DecodedKey{TranslateKey(KeyInput{true, 0, key}, false), i};
    }
    return DecodedKey{Refused(), i};
  }
  return DecodedKey{TranslateKey(in[1], true, eightBitMeta), 2};
}

bool ReadKey(KeyInputSource& source, KeyResult& result, bool eightBitMeta) noexcept {
  KeyInput in[KeyGroupRoom];
  if (!source.Take(in[0])) return false;
  int n = 1;
  while (n < KeyGroupRoom && GroupGoesOn(in, n) && source.Take(in[n])) ++n;
  const DecodedKey d = DecodeKey(in, n, eightBitMeta);
  result = d.result;
  if (d.used < n) {
    source.GiveBack(n - d.used);
  } else if (n == KeyGroupRoom && GroupGoesOn(in, n)) {
    // A sequence longer than the room: its tail goes with it, up to and
    // with its final byte, rather than typed.
    KeyInput tail;
    while (source.Take(tail)) {
      if (IsParameter(tail)) continue;
      if (!IsFinal(tail)) source.GiveBack(1);
      break;
    }
  }
  return true;
}

// clang-format off
const ExtraKeySequence ExtraKeySequences[] = {
    // Plain keys in both cursor-key modes, and the variants of terminals
    // whose description differs from the one in use (tmux, rxvt, the Linux
    // console).
    {"\033[A", "KEY_UP"}, {"\033[B", "KEY_DOWN"}, {"\033[C", "KEY_RIGHT"}, {"\033[D", "KEY_LEFT"},
    {"\033OA", "KEY_UP"}, {"\033OB", "KEY_DOWN"}, {"\033OC", "KEY_RIGHT"}, {"\033OD", "KEY_LEFT"},
    {"\033[H", "KEY_HOME"}, {"\033[F", "KEY_END"}, {"\033OH", "KEY_HOME"}, {"\033OF", "KEY_END"},
    {"\033[1~", "KEY_HOME"}, {"\033[4~", "KEY_END"}, {"\033[7~", "KEY_HOME"}, {"\033[8~", "KEY_END"},
    {"\033[2~", "KEY_IC"}, {"\033[3~", "KEY_DC"}, {"\033[5~", "KEY_PPAGE"}, {"\033[6~", "KEY_NPAGE"},
    {"\033[Z", "KEY_BTAB"},
    {"\033OP", "KEY_F(1)"}, {"\033OQ", "KEY_F(2)"}, {"\033OR", "KEY_F(3)"}, {"\033OS", "KEY_F(4)"},
    {"\033[11~", "KEY_F(1)"}, {"\033[12~", "KEY_F(2)"}, {"\033[13~", "KEY_F(3)"}, {"\033[14~", "KEY_F(4)"},
    {"\033[15~", "KEY_F(5)"}, {"\033[17~", "KEY_F(6)"}, {"\033[18~", "KEY_F(7)"}, {"\033[19~", "KEY_F(8)"},
    {"\033[20~", "KEY_F(9)"}, {"\033[21~", "KEY_F(10)"}, {"\033[23~", "KEY_F(11)"}, {"\033[24~", "KEY_F(12)"},
    {"\033[[A", "KEY_F(1)"}, {"\033[[B", "KEY_F(2)"}, {"\033[[C", "KEY_F(3)"}, {"\033[[D", "KEY_F(4)"},
    {"\033[[E", "KEY_F(5)"},
    // Ctrl with the cursor keys: xterm's modifier form, then rxvt's.
    {"\033[1;5D", "kLFT5"}, {"\033[1;5C", "kRIT5"}, {"\033[1;5A", "kUP5"}, {"\033[1;5B", "kDN5"},
    {"\033[1;5H", "kHOM5"}, {"\033[1;5F", "kEND5"}, {"\033[5;5~", "kPRV5"}, {"\033[6;5~", "kNXT5"},
    {"\033[1;5~", "kHOM5"}, {"\033[4;5~", "kEND5"}, {"\033[2;5~", "kIC5"}, {"\033[3;5~", "kDC5"},
    {"\033Od", "kLFT5"}, {"\033Oc", "kRIT5"}, {"\033Oa", "kUP5"}, {"\033Ob", "kDN5"},
    {"\033[7^", "kHOM5"}, {"\033[8^", "kEND5"}, {"\033[5^", "kPRV5"}, {"\033[6^", "kNXT5"},
    {"\033[2^", "kIC5"}, {"\033[3^", "kDC5"},
    // Alt with the cursor keys.
    {"\033[1;3D", "kLFT3"}, {"\033[1;3C", "kRIT3"}, {"\033[1;3A", "kUP3"}, {"\033[1;3B", "kDN3"},
    {"\033[1;3H", "kHOM3"}, {"\033[1;3F", "kEND3"}, {"\033[5;3~", "kPRV3"}, {"\033[6;3~", "kNXT3"},
    {"\033[2;3~", "kIC3"}, {"\033[3;3~", "kDC3"},
    // Shift with the arrows.
    {"\033[1;2D", "KEY_SLEFT"}, {"\033[1;2C", "KEY_SRIGHT"}, {"\033[1;2A", "KEY_SR"}, {"\033[1;2B", "KEY_SF"},
    // Ctrl-Backspace where the terminal reports it apart from Backspace.
    {"\033[127;5u", "CtrlBackspace"}, {"\033[27;5;127~", "CtrlBackspace"},
    // The brackets around a paste (the host turns the mode on where the
    // terminal has it).
    {"\033[200~", "PasteBegin"}, {"\033[201~", "PasteEnd"},
    // The numeric keypad in application mode, whatever the description
    // calls its sequences.
    {"\033Op", "KP0", true}, {"\033Oq", "KP1", true}, {"\033Or", "KP2", true}, {"\033Os", "KP3", true},
    {"\033Ot", "KP4", true}, {"\033Ou", "KP5", true}, {"\033Ov", "KP6", true}, {"\033Ow", "KP7", true},
    {"\033Ox", "KP8", true}, {"\033Oy", "KP9", true}, {"\033On", "KP.", true}, {"\033Ol", "KP,", true},
    {"\033Ok", "KP+", true}, {"\033Om", "KP-", true}, {"\033Oj", "KP*", true}, {"\033Oo", "KP/", true},
    {"\033OX", "KP=", true}, {"\033OM", "KEY_ENTER", true},
    {nullptr, nullptr},
};
// clang-format on
