// The terminal's cursor for a PC cursor shape.
//
// A raw shape holds the start scan line in its high byte and the end scan
// line in its low byte (0x0607 the normal underline, 0x0507 insert, 0x0007
// a block; bit 13 set, as in 0x2000, hides the cursor). A terminal offers a
// hidden cursor and, where it can shape it, an underline, a bar or a block.
#pragma once

#include <cstdint>

enum class TermCursor : std::uint8_t { Hidden, Underline, Bar, Block };

// Hidden for bit 13; the shapes of the present display's normal, insert and
// block kinds as underline, bar and block; any other shape by its lines: a
// block when it starts at line 0, an underline for one or two lines at the
// bottom, a bar for anything taller.
TermCursor TermCursorOfShape(std::uint16_t shape) noexcept;
// The parameter of the terminal's cursor-style control for a visible style
// (blinking, as the PC cursor blinks): 3 underline, 5 bar, 1 block; 0 for
// Hidden (the terminal's default).
int CursorStyleParameter(TermCursor c) noexcept;
