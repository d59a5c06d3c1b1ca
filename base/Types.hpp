// Shared scalar types of the whole system.
//
// A KeyWord is a key as the keyboard delivers it: character code in the low
// byte, scan code in the high byte, low byte 0 for extended keys; Ctrl-Break
// is 0x0000. An ErrorCode's value mod 10000 is the error proper and its value
// div 10000 the error class. A ColorPair holds the attribute used on a colour
// display and the one used on a monochrome display.
#pragma once

#include <cstdint>

using KeyWord = std::uint16_t;
using ErrorCode = std::uint16_t;
using CommandCode = std::uint16_t;

struct ColorPair {
  std::uint8_t Color = 0;
  std::uint8_t Mono = 0;
};

// One screen cell as in video memory: the character byte, then the attribute.
struct Cell {
  std::uint8_t Ch = ' ';
  std::uint8_t Attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};
