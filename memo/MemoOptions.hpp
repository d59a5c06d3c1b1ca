// The option bits of a memo editor.
//
// A MemoOptions value is a 32-bit set. Every new MemoEditor copies
// DefaultMemoOptions; SetOptions and ClearOptions leave the bits named by
// LockedMemoOptions alone, since the editor keeps those itself.
#pragma once

#include <cstdint>

using MemoOptions = std::uint32_t;

inline constexpr MemoOptions moInsert = 0x00000001;             // insert mode; off = overtype
inline constexpr MemoOptions moAutoIndent = 0x00000002;         // new and wrapped lines take the indentation
inline constexpr MemoOptions moReadOnly = 0x00000004;           // editing commands are ignored
inline constexpr MemoOptions moWordWrap = 0x00000008;           // typing past WrapMargin wraps; reformat enabled
inline constexpr MemoOptions moDeleteJoins = 0x00000010;        // delete at the end of a line joins the next
inline constexpr MemoOptions moModified = 0x00000020;           // the text differs from what was attached/saved
inline constexpr MemoOptions moIndentedParagraph = 0x00000040;  // an indented line starts a paragraph
inline constexpr MemoOptions moPageArrows = 0x00000080;         // scroll-bar arrows move a page
inline constexpr MemoOptions moTruncateLarge = 0x00000100;      // a file larger than the buffer is cut
inline constexpr MemoOptions moShowControl = 0x00000200;        // bytes below 0x20 drawn in ControlColors
inline constexpr MemoOptions moMakeBackup = 0x00000400;         // saving renames the old file first
inline constexpr MemoOptions moQuiet = 0x00001000;              // no screen output, no message 27111
inline constexpr MemoOptions moLoaded = 0x00002000;             // LoadFile succeeded
inline constexpr MemoOptions moOwnsBuffer = 0x00004000;         // Done frees Buffer
inline constexpr MemoOptions moLeftWraps = 0x00008000;          // Left at column 1 goes to the previous line
inline constexpr MemoOptions moNoEofMark = 0x00010000;          // StoreFile leaves out the 0x1A
inline constexpr MemoOptions moProcessing = 0x00800000;         // set while ProcessCommands runs

// Copied into every new MemoEditor; initially 0x0000068B.
extern MemoOptions DefaultMemoOptions;
// Bits that SetOptions and ClearOptions leave alone; initially 0x00801020.
extern MemoOptions LockedMemoOptions;
