// Test support for long sessions of the memo's command loop: a status
// routine that checks the text's invariants between every two commands
// (the loop calls it before each one), and keeps the texts it saw so that
// an undo and redo walk can be checked against them. The random sessions
// of the unit tests and the memo's fuzz target share it.
#pragma once

#include <string>
#include <unordered_set>

#include "memo/MemoEditor.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

// What the status routine found.
struct MemoWatch {
  unsigned checks = 0;
  unsigned failures = 0;
  std::string first;
  // Whether a text was seen that undo may refuse to bring back: more lines
  // than MaxLines, or a line longer than 255 bytes.
  bool beyondLimits = false;
  // The texts shown between commands while `collect` is set; while `verify`
  // is set, every text shown must be one of them.
  bool collect = false, verify = false;
  std::unordered_set<std::string> texts;
};
inline MemoWatch TheMemoWatch;

// The status routine: checks the invariants between two commands into
// TheMemoWatch. The loop has counted the uncommitted growth of the current
// line into TextLength for the status line; it is taken out for the check
// and put back.
inline void WatchBetweenCommands(MemoEditor& m) {
  MemoWatch& watch = TheMemoWatch;
  // Reformat of the whole text calls the routine too, every 16 lines, with
  // moQuiet set and in the middle of its work: those calls are not checked.
  if (m.Options & moQuiet) return;
  const int growth = m.LineText.Len - m.OrigText.Len;
  m.TextLength = static_cast<std::uint16_t>(m.TextLength - growth);
  ++watch.checks;
  const ::testing::AssertionResult ok = CheckInvariants(m);
  bool fine = ok;
  std::string why = ok ? "" : ok.message();
  if (fine && m.CurColumn > m.RightMargin + 1) {
    fine = false;
    why = "CurColumn " + std::to_string(m.CurColumn);
  }
  // (The loaded part of a line longer than 255 bytes ends inside it: its
  // blanks are no trailing ones.)
  if (fine && m.LineText.Len > 0 && m.LineText.Data[m.LineText.Len - 1] == ' ' && m.LineLength(m.CurLine) <= 255) {
    fine = false;
    why = "the current line ends in a blank";
  }
  if (!fine && watch.failures++ == 0) watch.first = why + " (check " + std::to_string(watch.checks) + ")";
  if (watch.collect || watch.verify) {
    const TextPieces pieces = m.TextNow();
    std::string text(pieces.Length(), '\0');
    pieces.CopyOut(0, pieces.Length(), reinterpret_cast<std::uint8_t*>(text.data()));
    if (watch.collect) watch.texts.insert(text);
    if (watch.verify && !watch.texts.contains(text) && watch.failures++ == 0)
      watch.first = "a text never shown (check " + std::to_string(watch.checks) + ")";
  }
  if (static_cast<std::uint32_t>(m.LineCount) > m.MaxLines) watch.beyondLimits = true;
  for (std::uint16_t n = 1; n <= m.LineCount && !watch.beyondLimits; ++n)
    if (m.LineLength(n) > 255) watch.beyondLimits = true;
  m.TextLength = static_cast<std::uint16_t>(m.TextLength + growth);
}
