// What is typed, and what the files hold, on the way to the golden screens
// of tests/golden/ that follow actions. The unit tests type it into the
// memory host through the whole flow and the end-to-end tests into the
// terminal, so that both compare with the one picture; the key scripts are
// those of tests/support/KeyScript.hpp.
#pragma once

#include <string>
#include <string_view>

namespace scene {

// Typed into the empty memo: three lines, wrapped twice at the right
// margin, and SAVE on the status line (screen2-typed, screen2-typed-24).
inline constexpr std::string_view kWrappedText =
    "The quick brown fox jumps over the lazy dog while the memo editor wraps every line at the "
    "seventy-seventh column, so that the whole long description stays readable in its framed window "
    "without any scrolling to the side.";
// What the memo then saves: the three lines as they wrapped, CR LF between.
inline constexpr std::string_view kWrappedTextFile =
    "The quick brown fox jumps over the lazy dog while the memo editor wraps every\r\n"
    "line at the seventy-seventh column, so that the whole long description stays\r\n"
    "readable in its framed window without any scrolling to the side.";

// Typed into the empty memo: fifteen lines, L1 to L15, the last without its
// Enter. Enter then shows the message of the line limit on the bottom row
// (screen2-line-limit, screen2-line-limit-24).
inline std::string FifteenLines() {
  std::string keys;
  for (int i = 1; i <= 15; ++i) {
    // Appended piece by piece: "L" + std::to_string(i) trips a false
    // -Wrestrict of gcc 12 at -O3.
    keys += 'L';
    keys += std::to_string(i);
    if (i < 15) keys += "{Enter}";
  }
  return keys;
}

// Typed into the field, then Enter, where Short_D.txt cannot be written:
// the message on the bottom row (screen1-write-failed). Then typed into the
// memo, then F2, where Long_D.TXT cannot be written (screen2-save-failed).
inline constexpr std::string_view kShortText = "the short one";
inline constexpr std::string_view kLongText = "the long one";

// The files of the last run that --edit starts from: the field shows the
// line (screen1-edit), the memo the text (screen2-edit).
inline constexpr std::string_view kEditShortFile = "old short\r\n";
inline constexpr std::string_view kEditLongFile = "old first\r\nold second";

}  // namespace scene
