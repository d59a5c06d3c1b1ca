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

// The built-in colours.
extern const ColorPalette DefaultColors;
