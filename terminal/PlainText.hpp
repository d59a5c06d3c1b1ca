// Code page 437 text written for a person to read and copy on a line
// output, such as standard error once the terminal has been given back:
// the text's CR LF pairs are line ends, every other control byte (0x00 to
// 0x1F: a lone CR or LF, a tab, an Escape) is written as a caret and a
// letter (^A, ^[), as an editor shows it, so that no byte reaches the
// terminal that it would act on; every other byte is written as a cell
// shows it (Cp437TextOf): its glyph in a UTF-8 locale, else its ASCII
// stand-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes the n bytes of `text` to `to` as described, ending with a line end
// unless the text is empty.
void WritePlainText(std::FILE* to, const std::uint8_t* text, std::size_t n, bool utf8) noexcept;
