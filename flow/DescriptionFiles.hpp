// The names of the two files the flow writes, in the current directory.
#pragma once

// The short description: its one line and CR LF, written when the field is
// left.
inline constexpr const char* ShortDescriptionFile = "Short_D.txt";
// The long description: erased at the start, then loaded and saved by the
// memo.
inline constexpr const char* LongDescriptionFile = "Long_D.TXT";
