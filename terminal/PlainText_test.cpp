// Unsaved text on standard error: line ends, control characters in caret
// form, the rest as the cells show it.
#include "terminal/PlainText.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Runs WritePlainText into a memory stream, passing the string's size so that a NUL inside the
// text is written too.
std::string Written(const std::string& text, bool utf8) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* out = open_memstream(&buf, &len);
  WritePlainText(out, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), utf8);
  // The stream sets buf and len only when flushed or closed, so the close must come before they
  // are read.
  std::fclose(out);
  std::string written(buf, len);
  // The stream's buffer is malloc'ed and left to the caller, to be freed once copied.
  std::free(buf);
  return written;
}

TEST(PlainText, NothingReachesTheTerminalAsAControl) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  struct Case {
    const char* name;
    std::string text;
    bool utf8;
    std::string written;
  };
  // The NUL is appended as a counted string, since one inside the literal would end the text
  // there.
  const Case cases[] = {
      {"lines", "one\r\ntwo", true, "one\ntwo\n"},
      {"empty", "", true, ""},
      {"an empty last line", "one\r\n", true, "one\n\n"},
      {"an escape sequence", "\x1b[2J\x1b]0;x\x07", true, "^[[2J^[]0;x^G\n"},
      {"lone CR and LF, a tab, NUL", "a\rb\nc\td" + std::string(1, '\0'), true, "a^Mb^Jc^Id^@\n"},
      {"code page 437 in UTF-8", "\x82\xC9\xCD\x7F", true, "é╔═⌂\n"},
      {"code page 437 outside UTF-8", "\x82\xC9\xCD\x7F", false, "?+-?\n"},
      {"a C1 control's byte is a letter", "\x9B", true, "¢\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.text, c.utf8), c.written);
  }
  // Back to the locale a C program starts in, because the setting is process-wide.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
