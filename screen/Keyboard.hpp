// The keyboard: waiting for a key, testing for one, the Insert state flag,
// the Ctrl-Break check, and the mouse-aware readers.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

// Flushes the screen to the host, then waits for a key.
KeyWord GetKey() noexcept;
// True when a key is waiting (the screen is not flushed).
bool KeyReady() noexcept;

// Pasted text: after GetKey has given kb::Paste, its characters one by
// one, as code page 437 bytes and tabs, with each line break (CR LF, CR or
// LF) as one CR. False at the end of the paste, which the next GetKey or
// KeyReady also drops.
bool ReadPasteChar(std::uint8_t& ch) noexcept;
// Drops what is left of the paste.
void DropPaste() noexcept;

// The keyboard's Insert state indicator, kept in step with the editors'
// insert mode.
extern bool KeyboardInsertState;

// The Ctrl-Break check: on, a break signal ends the program; off (while an
// editor runs), it arrives as the key 0x0000.
bool GetBreakCheck() noexcept;
void SetBreakCheck(bool on) noexcept;

// True once the run has been asked to end (a break signal taken as a key, or
// the end of the input): every key read from then on is Ctrl-Break, at once.
// A Ctrl-Break read while this is true stands for the request, not a key;
// it never becomes a character in a text.
bool StopRequested() noexcept;

// Keys and mouse buttons alike, once EnableMouseEvents has run: a button
// press arrives as its pseudo-key (0xE900..0xEF00) and sets ClickColumn and
// ClickRow. Without a mouse these are GetKey and KeyReady.
KeyWord GetKeyOrButton() noexcept;
bool KeyOrButtonReady() noexcept;
// While set, a button press is reported only once the largest combination
// held is released.
extern bool WaitForRelease;
extern int ClickColumn;
extern int ClickRow;
