// The colour record given to constructors: 31 ColorPairs, numbered from 0.
// Each kind of object copies the pairs it reads (window text pair 0, memo
// control characters pair 1, frame pairs 2 to 4, field editor pairs 1, 7
// and 10) and keeps no reference to the record.
#pragma once

#include "base/Types.hpp"

struct ColorPalette {
  ColorPair Pairs[31];
  const ColorPair& operator[](int i) const noexcept { return Pairs[i]; }
};

// The pairs that objects read, by number; the others are read by nothing.
inline constexpr int palWindowText = 0;   // a window's TextColors
inline constexpr int palControl = 1;      // control characters, in the memo and the field
inline constexpr int palFrame = 2;        // a frame's border
inline constexpr int palFrameHeader = 3;  // the headers a frame's PutHeader adds
inline constexpr int palFrameExtra = 4;   // a frame's third pair, kept and not used
inline constexpr int palFieldPrompt = 7;  // the field editor's prompt
inline constexpr int palFieldText = 10;   // the field editor's text and empty positions

// The built-in colours.
extern const ColorPalette DefaultColors;
