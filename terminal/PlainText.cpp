/*
 * Makes one pass, looking one byte ahead to tell a CR LF pair from a lone CR, and leaves bytes
 * from 0x20 up to Cp437TextOf.
 */
#include "terminal/PlainText.hpp"

#include "terminal/Cp437.hpp"

void WritePlainText(std::FILE* to, const std::uint8_t* text, std::size_t n, bool utf8) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = text[i];
    if (b == '\r' && i + 1 < n && text[i + 1] == '\n') {
      std::fputc('\n', to);
      ++i;
    } else if (b < 0x20) {
      // Escape, 0x1B, plus 0x40 is 0x5B, hence ^[.
      const char caret[2] = {'^', static_cast<char>(b + 0x40)};
      std::fwrite(caret, 1, sizeof caret, to);
    } else {
      char bytes[4];
      std::fwrite(bytes, 1, static_cast<std::size_t>(Cp437TextOf(b, utf8, bytes)), to);
    }
  }
  if (n > 0) std::fputc('\n', to);
}
