// The end-to-end golden check: the emulator's cells as a picture, and the
// report shared with the unit level.
#include "TerminalGolden.hpp"

// Turns the emulator's cells into a picture and compares it with a golden one. ShowsGolden reads
// the golden file first, because its attributes steer how each cell is read here; the notes
// gathered on the way go into the same report as the picture.
ScreenPicture TerminalPicture(const PtySession& s, const ScreenPicture* expected, const Judging& judging,
                              std::string& notes) {
  ScreenPicture p;
  const auto expectedAttr = [&](int r, int c) -> const CellAttr* {
    // A golden picture may have fewer or shorter attribute rows than the terminal; cells beyond it
    // have no expected attribute.
    if (expected == nullptr || r >= static_cast<int>(expected->attrs.size()) ||
        c >= static_cast<int>(expected->attrs[r].size()))
      return nullptr;
    return &expected->attrs[r][c];
  };
  // With 25 terminal rows, a limit of 24 gives 24, while 0 or 30 gives 25.
  const int rows = judging.rows > 0 && judging.rows < s.Rows() ? judging.rows : s.Rows();
  for (int r = 0; r < rows; ++r) {
    p.rows.push_back(s.Row(r + 1));
    std::vector<CellAttr> attrs;
    std::string described;  // the run of cells that show no PC attribute
    int runStart = 0;
    // One step past the last column: the empty description there closes a run that reaches the
    // right edge.
    for (int c = 0; c <= s.Cols(); ++c) {
      std::string description;
      if (c < s.Cols()) {
        const TermCell cell = s.Cell(r + 1, c + 1);
        const CellAttr* want = expectedAttr(r, c);
        CellAttr seen = kNoPcAttribute;
        if (want != nullptr && (!judging.colours || Shows(cell, *want, judging.blanks))) {
          seen = *want;
        } else {
          seen = AttrShown(cell, want != nullptr ? *want : CellAttr(), judging.blanks);
          // What the cell shows is not what it should: never its letter.
          if (want != nullptr && seen == *want) seen = kNoPcAttribute;
        }
        if (seen == kNoPcAttribute) description = DescribeCell(cell);
        attrs.push_back(seen);
      }
      if (description == described) continue;
      if (!described.empty())
        notes += "row " + std::to_string(r + 1) +
                 (c - runStart > 1 ? " columns " + std::to_string(runStart + 1) + "-" + std::to_string(c) + " show"
                                   : " column " + std::to_string(c) + " shows") +
                 " no PC attribute, given as ??: " + described + "\n";
      described = description;
      runStart = c;
    }
    p.attrs.push_back(attrs);
  }
  // A golden cursor row of 0 stands for a hidden cursor.
  const bool hiddenExpected = expected != nullptr && expected->cursorRow == 0;
  if (s.CursorVisible() && (judging.cursorHides || !hiddenExpected)) {
    p.cursorRow = s.CursorRow();
    p.cursorCol = s.CursorCol();
  }
  if (!judging.colours) notes += "colours not judged: the attributes are the golden screen's\n";
  if (judging.blanks == Blanks::ByBackground)
    notes += "blanks judged by their background: their foregrounds are the golden screen's\n";
  if (!judging.cursorHides && hiddenExpected) notes += "the cursor cannot be hidden: its place is not judged\n";
  return p;
}

::testing::AssertionResult ShowsGolden(const PtySession& s, std::string_view name, const Judging& judging) {
  const Golden golden = ReadGolden(name);
  std::string notes;
  // Without a golden file, attributes come from the cells alone.
  const ScreenPicture seen = TerminalPicture(s, golden.found ? &golden.picture : nullptr, judging, notes);
  const std::string report = GoldenReport(name, golden, seen, notes);
  if (report.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report;
}
