// Named key words as the PC keyboard delivers them (character in the low
// byte, scan code in the high byte).
#pragma once

#include "base/Types.hpp"

namespace kb {
inline constexpr KeyWord CtrlBreak = 0x0000;
inline constexpr KeyWord Enter = 0x1C0D;
inline constexpr KeyWord Esc = 0x011B;
inline constexpr KeyWord Tab = 0x0F09;
inline constexpr KeyWord Backspace = 0x0E08;
inline constexpr KeyWord CtrlBackspace = 0x0E7F;
inline constexpr KeyWord F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
inline constexpr KeyWord F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
inline constexpr KeyWord Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00, Right = 0x4D00;
inline constexpr KeyWord End = 0x4F00, Down = 0x5000, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
inline constexpr KeyWord CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600;
inline constexpr KeyWord CtrlHome = 0x7700, CtrlPgUp = 0x8400;
// Not a key of the PC: the terminal has delivered pasted text, whose
// characters are read with the keyboard's ReadPasteChar. A scan code no
// keyboard gives, below the mouse's pseudo-keys.
inline constexpr KeyWord Paste = 0xE800;

// The scan codes of the letter keys, scan code set 1, for Ctrl-letters and
// Alt-letters.
constexpr std::uint8_t LetterScan(char upper) {
  constexpr std::uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  return scans[upper - 'A'];
}
// Ctrl+letter: ^A is 0x1E01.
constexpr KeyWord Ctrl(char upper) { return static_cast<KeyWord>((LetterScan(upper) << 8) | (upper - 'A' + 1)); }
// Alt+letter: scan code, low byte 0.
constexpr KeyWord Alt(char upper) { return static_cast<KeyWord>(LetterScan(upper) << 8); }
// A plain character key (no scan code is needed by the system for these).
constexpr KeyWord Char(unsigned char c) { return c; }
}  // namespace kb
