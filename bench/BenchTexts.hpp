// The texts the benchmarks type, shared so that their figures are of the
// same keys.
#pragma once

// 400 characters of words, typed as one paragraph: the memo wraps it five
// times at column 77.
inline constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the file description "
    "grows past the right margin and wraps onto the next line of the memo. "
    "Every word that would cross the seventy-seventh column moves down whole, "
    "the cursor follows it, and the typing goes on without a pause, so that a "
    "long description of the file can be written in one go, line after line, "
    "until the paragraph is complete and saved.";
