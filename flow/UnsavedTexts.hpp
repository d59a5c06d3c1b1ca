// What a run could not save: for each description file whose text was not
// written, its name, the cause in words and the text itself (code page 437,
// lines joined by CR LF). Noted when the run gives up on the file and kept
// until the terminal has been given back, when the program prints it on
// standard error for the user to copy. At most one entry per file, in the
// order noted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flow/FlowSettings.hpp"

struct UnsavedText {
  const char* file = nullptr;  // one of the names of DescriptionFiles.hpp
  char cause[64] = "";
  std::uint8_t text[LongDescriptionBufferSize] = {};
  std::size_t length = 0;
};

// Notes that `file` was not saved because of `cause`, with its text (cut to
// the room an entry has); replaces what was noted for the same file.
void NoteUnsaved(const char* file, const char* cause, const void* text, std::size_t length) noexcept;
// Forgets every entry (a run starts with none).
void ForgetUnsaved() noexcept;
std::size_t UnsavedCount() noexcept;
// Entry i, 0 <= i < UnsavedCount().
const UnsavedText& UnsavedAt(std::size_t i) noexcept;
