// The texts the benchmarks type, shared so that their figures are of the
// same keys.
#pragma once

#include <string>

// 400 characters of words, typed as one paragraph: the memo wraps it five
// times at column 77.
inline constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the file description "
    "grows past the right margin and wraps onto the next line of the memo. "
    "Every word that would cross the seventy-seventh column moves down whole, "
    "the cursor follows it, and the typing goes on without a pause, so that a "
    "long description of the file can be written in one go, line after line, "
    "until the paragraph is complete and saved.";

// 50 characters, typed as the short description.
inline constexpr const char* kShortDescription = "A short description of this file, fifty characters";

// kParagraph less its last character, as 6 lines: 400 characters with the
// line breaks (CR, as a terminal sends a pasted line break), between the
// brackets of a bracketed paste.
inline std::string PastedText() {
  std::string text = std::string(kParagraph).substr(0, 400);
  for (int k = 1; k < 6; ++k) {
    std::size_t at = text.rfind(' ', text.size() * static_cast<std::size_t>(k) / 6);
    text[at] = '\r';
  }
  return text;
}
