// Code page 437, the character set of every cell byte and of every string in
// the system, and its meeting points with Unicode.
//
// Data model: one table of 256 Unicode code points, indexed by the cell byte.
// Bytes 0x01-0x1F and 0x7F are the glyphs a PC text screen shows for them
// (smileys, card suits, arrows, the house), byte 0x00 shows as a blank, and
// 0x80-0xFF are the accented letters, box drawing, blocks and symbols.
// The table is the whole truth: the reverse map and the fallbacks are
// derived from it or stated next to it.
#pragma once

#include <cstdint>

// The Unicode code point shown for cell byte `b` (never a control character).
char32_t Cp437ToUnicode(std::uint8_t b) noexcept;

// The cell byte whose glyph is `u`, or -1 when code page 437 has none.
// A few look-alike code points are accepted too (Greek beta for the sharp s
// at 0xE1, Greek mu for the micro sign at 0xE6, the ohm sign for omega).
int UnicodeToCp437(char32_t u) noexcept;

// What is typed for a typographic character that code page 437 lacks but
// that has a plain equivalent, so that a text pasted from a web page or a
// word processor keeps its sense: the curly quotes as the straight ones,
// the dashes and the minus sign as a hyphen, the ellipsis as three full
// stops (`count` 3), the bullet as the bullet operator 0xF9, the no-break
// spaces as the no-break space 0xFF and the other spaces as a blank.
// `count` is 0 for a character without such a form.
struct Cp437PlainForm {
  std::uint8_t ch;
  std::uint8_t count;
};
Cp437PlainForm Cp437PlainFormOf(char32_t u) noexcept;

// How a cell byte is shown on a terminal whose locale is not UTF-8: an
// alternate-character-set symbol (the curses ACS letter, for example 'q' for
// a horizontal line) when there is a fitting one, and always a plain ASCII
// character to use when the terminal has no line drawing. Box drawing,
// shades, blocks and arrows get their nearest form; any other byte outside
// printable ASCII becomes '?' (0x00 and 0xFF, which are blanks, become ' ').
struct Cp437Fallback {
  char acs;    // ACS letter, or 0 for none
  char ascii;  // printable ASCII, 0x20..0x7E
};
Cp437Fallback Cp437FallbackOf(std::uint8_t b) noexcept;

// The bytes that write cell byte `b` as plain text (no line-drawing set),
// into `out`: in a UTF-8 locale its glyph (Cp437ToUnicode) as UTF-8 where
// the locale shows that glyph one column wide, else its ASCII stand-in
// (Cp437FallbackOf). Never a control byte. The length, 1 to 3.
int Cp437TextOf(std::uint8_t b, bool utf8, char (&out)[4]) noexcept;
