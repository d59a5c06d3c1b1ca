// The memo's status line: one global 80-character text updated in place and
// written on one screen row after every command.
//
// Character positions in StatusLineText are 1-based: 8-12 the line number,
// 23-25 the column, 28-30 the buffer use in percent, 42-44 / 55-57 / 71-73
// the insert / indent / word-wrap mode words, 76-79 "SAVE" or blanks.
#pragma once

#include <cstdint>

#include "base/Types.hpp"
#include "screen/Strings.hpp"

class MemoEditor;

// A screen row and the colours it is written in.
struct MemoRowSetting {
  std::uint8_t Row;
  ColorPair Colors;
};

// Row of the status line; initially row 2 in (0x0F, 0x0F).
extern MemoRowSetting StatusRow;
// The status text; initially
// " Line: xxxxx  Column: xxx  100%  Insert: Off  Indent: Off  Word wrap: Off  SAVE ".
extern PString StatusLineText;
// The mode words ("Off", "On ") and the modified markers ("    ", "SAVE").
extern const char* const MemoModeWords[2];
extern const char* const MemoModifiedWords[2];

// Updates StatusLineText from `memo` and writes it at StatusRow, column 1.
void MemoStatusLine(MemoEditor& memo) noexcept;
