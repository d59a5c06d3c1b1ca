// How a PC text attribute is shown on the terminal.
//
// Data model: a PC attribute byte has the foreground in bits 0-3 (8-15 the
// bright colours), the background in bits 4-6 and blink in bit 7. Colour
// numbers are the PC's (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey); the terminal numbers its colours in another order
// (1 red, 3 yellow, 4 blue, 6 cyan), so every colour goes through
// CursesColorOfPc.
//
// Colour pairs are numbered once here; a look names its two colours by
// pair, and TerminalOutput turns the pair back into them (PairColors) to
// send them through the terminal's own colour capabilities:
//   1..56   foreground 0-7 on background 0-7, foreground != background;
//   57..120 foreground 8-15 on background 0-7 (only with 16 colours).
// A cell whose foreground equals its background (fg < 8) shows nothing but
// its background, so it is drawn as a blank in any pair of that background
// and needs no pair of its own. Without 16 colours a bright foreground is the
// normal colour in bold.
//
// The look is a pure function, tested without a terminal: the attribute bits
// it returns are the curses ones (A_BOLD and so on), given as plain numbers
// so that this header does not pull curses into every file that includes it.
#pragma once

#include <cstdint>

struct ColorMode {
  bool color = true;         // false: the monochrome looks below
  bool brightPairs = false;  // 16 colours and at least 121 pairs
};

struct CursesLook {
  std::uint32_t attrs = 0;  // curses attribute bits, without the pair
  short pair = 0;           // colour pair; 0 in monochrome
  bool blank = false;       // draw a blank instead of the cell's character
};

// The pairs there are for `mode` (pairs 1..PairCount).
int PairCount(ColorMode mode) noexcept;
// The curses foreground and background colour numbers of `pair`; false for a
// number outside 1..PairCount(mode).
bool PairColors(ColorMode mode, int pair, short& fg, short& bg) noexcept;
// The curses colour number of PC colour `pc` (0..15; 8..15 are 8 + the
// curses number of pc - 8).
short CursesColorOfPc(int pc) noexcept;

// The look of PC attribute `attr`.
//  Colour: pair of foreground and background, A_BOLD for bright foregrounds
//  without 16 colours, A_BLINK for bit 7.
//  Monochrome: 0x07 normal, 0x0F bold, 0x70 reverse, 0x01 underline; in
//  general a background other than black is reverse, a foreground with bit 3
//  is bold, foreground 1 (blue) on black is underline, 0x00 is invisible
//  (blank), and bit 7 is blink.
CursesLook LookOfAttribute(std::uint8_t attr, ColorMode mode) noexcept;
