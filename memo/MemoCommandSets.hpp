// The global sets of the memo's commands: the word delimiters of the word
// commands and the commands that moReadOnly ignores. Both are sets of 8-bit
// values (characters or command codes), one bit each.
#pragma once

#include "base/ByteSet.hpp"

// 0x09, 0x20, 0x21-0x24, 0x27, 0x28-0x2F, 0x3A-0x3F, 0x5B-0x5E, 0x7B, 0x7D;
// every other byte is a word character.
extern CharSet WordDelimiters;
// The command codes ignored while moReadOnly is set: the commands that change
// the text or its modes, and cmdSaveFile.
extern CommandSet ReadOnlyCommands;
