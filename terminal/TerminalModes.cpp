// The program's terminal modes and their restore strings; what they hold
// is in TerminalModes.hpp.
#include "terminal/TerminalModes.hpp"

#include <cstring>
#include <initializer_list>

namespace {

// Appends capability `s` to `out` (room bytes in all), without padding
// marks.
void AppendCap(char* out, int room, const char* s) noexcept {
  if (s == nullptr) return;
  const std::size_t n = std::strlen(out);
  TermCaps::CopyWithoutPadding(out + n, static_cast<std::size_t>(room) - n, s);
}
void AppendCap(char* out, int room, const CapSequence& s) noexcept {
  std::size_t n = std::strlen(out);
  for (std::size_t i = 0; i < s.len && n + 1 < static_cast<std::size_t>(room); ++i) out[n++] = s.bytes[i];
  out[n] = '\0';
}

// Whether terminal type `term` starts with one of `names`.
bool TermIs(const char* term, std::initializer_list<const char*> names) noexcept {
  if (term == nullptr) return false;
  for (const char* n : names)
    if (std::strncmp(term, n, std::strlen(n)) == 0) return true;
  return false;
}

}  // namespace

void TerminalModes::Build(const TermCaps& caps, const char* term) noexcept {
  on[0] = off[0] = leave[0] = enter[0] = '\0';
  const char* pasteOn = caps.BE;
  const char* pasteOff = caps.BD;
  if ((pasteOn == nullptr || pasteOff == nullptr) && TermIs(term, {"xterm", "tmux", "screen"})) {
    pasteOn = "\033[?2004h";
    pasteOff = "\033[?2004l";
  }
  if (pasteOn != nullptr && pasteOff != nullptr) {
    AppendCap(on, modeRoom, pasteOn);
    AppendCap(off, modeRoom, pasteOff);
  }
  if (TermIs(term, {"xterm"})) {
    AppendCap(on, modeRoom, "\033[?1036s\033[?1036h");
    AppendCap(off, modeRoom, "\033[?1036r");
  }

  AppendCap(leave, restoreRoom, caps.sgr0);
  AppendCap(leave, restoreRoom, caps.cnorm);
  // The terminal's own cursor style (style 0), not the description's Se,
  // which is one fixed style (a steady block for xterm). Only Ss sets a
  // style, so without it there is none to put back.
  CapSequence style;
  if (caps.Style(style, 0)) AppendCap(leave, restoreRoom, style);
  AppendCap(leave, restoreRoom, off);
  AppendCap(leave, restoreRoom, caps.rmkx);
  // Without an alternate screen the program's screen would stay under the
  // shell's output: it is cleared instead.
  if (caps.smcup == nullptr) AppendCap(leave, restoreRoom, caps.clear);
  AppendCap(leave, restoreRoom, caps.rmcup);
  AppendCap(enter, restoreRoom, caps.smcup);
  // The line-drawing set designated again, as curses does when it starts:
  // the output selects it by smacs, which on some terminals (SO) only picks
  // the set enacs designates.
  AppendCap(enter, restoreRoom, caps.enacs);
  AppendCap(enter, restoreRoom, caps.smkx);
  AppendCap(enter, restoreRoom, on);
}
