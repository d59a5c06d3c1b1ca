// Help on F1, and the key lists of --help and the man page.
//
// The words are written to fit the help window across an 80-column screen:
// in the memo the longest key names of the first column (16 characters, in
// "Moving") leave 19 for its words, those of the second (15, in "Deleting")
// 22 (a test lays both lists out at 80x24 and 80x25).
#include "flow/FlowKeyHelp.hpp"

#include "flow/FlowSettings.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "windows/KeyHelpWindow.hpp"

// clang-format off
const KeyHelpWords FieldKeyWords[] = {
    {cmdLeft,          khMoving,   "One character left"},
    {cmdRight,         khMoving,   "One character right"},
    {cmdWordLeft,      khMoving,   "Previous word"},
    {cmdWordRight,     khMoving,   "Next word"},
    {cmdLineStart,     khMoving,   "Start of the text"},
    {cmdLineEnd,       khMoving,   "End of the text"},
    {cmdToggleInsert,  khModes,    "Insert or overtype"},
    {cmdBackspace,     khDeleting, "Delete before cursor"},
    {cmdDeleteChar,    khDeleting, "Delete at the cursor"},
    {cmdDeleteWord,    khDeleting, "Delete word right"},
    {cmdDeleteToEnd,   khDeleting, "Delete to the end"},
    {cmdDeleteToStart, khDeleting, "Delete to the start"},
    {cmdDeleteLine,    khDeleting, "Delete the whole text"},
    {cmdRestore,       khDeleting, "Undo all changes"},
    {cmdLiteral,       khText,     "Next key typed as is"},
    {cmdRepaint,       khText,     "Redraw the screen"},
    {cmdHelp,          khText,     "Show these keys"},
    {cmdEnter,         khEnding,   "Accept the text"},
    {cmdQuit,          khEnding,   "Leave the text empty"},
};

const KeyHelpWords MemoKeyWords[] = {
    {cmdLeft,              khMoving,   "One character left"},
    {cmdRight,             khMoving,   "One character right"},
    {cmdUp,                khMoving,   "One line up"},
    {cmdDown,              khMoving,   "One line down"},
    {cmdWordLeft,          khMoving,   "Previous word"},
    {cmdWordRight,         khMoving,   "Next word"},
    {cmdLineStart,         khMoving,   "Start of the line"},
    {cmdLineEnd,           khMoving,   "End of the line"},
    {cmdPageUp,            khMoving,   "One window up"},
    {cmdPageDown,          khMoving,   "One window down"},
    {cmdScrollUp,          khMoving,   "Scroll up a line"},
    {cmdScrollDown,        khMoving,   "Scroll down a line"},
    {cmdWindowTop,         khMoving,   "To top of window"},
    {cmdWindowBottom,      khMoving,   "To bottom of window"},
    {cmdTextStart,         khMoving,   "Start of the text"},
    {cmdTextEnd,           khMoving,   "End of the text"},
    {cmdToggleInsert,      khModes,    "Insert or overtype"},
    {cmdToggleIndent,      khModes,    "Auto-indent on/off"},
    {cmdToggleWrap,        khModes,    "Word wrap on/off"},
    {cmdBackspace,         khDeleting, "Delete before cursor"},
    {cmdDeleteChar,        khDeleting, "Delete at the cursor"},
    {cmdDeleteWord,        khDeleting, "Delete word right"},
    {cmdDeleteToEnd,       khDeleting, "Delete to line end"},
    {cmdDeleteLine,        khDeleting, "Delete the line"},
    {cmdRestore,           khDeleting, "Undo changes to line"},
    {cmdUndo,              khDeleting, "Undo the last change"},
    {cmdRedo,              khDeleting, "Redo what was undone"},
    {cmdEnter,             khText,     "New line"},
    {cmdInsertLine,        khText,     "Break the line, stay"},
    {cmdTab,               khText,     "Next tab stop"},
    {cmdLiteral,           khText,     "Next key typed as is"},
    {cmdReformatParagraph, khText,     "Reformat the paragraph"},
    {cmdReformatAll,       khText,     "Reformat all the text"},
    {cmdRepaint,           khText,     "Redraw the screen"},
    {cmdHelp,              khText,     "Show these keys"},
    {cmdQuit,              khEnding,   "Save if changed, end"},
    {cmdSaveFile,          khEnding,   "Save and end"},
    {cmdUserF3,            khEnding,   "Go on without saving"},
};
// clang-format on

const unsigned FieldKeyWordCount = sizeof FieldKeyWords / sizeof FieldKeyWords[0];
// The header declares both arrays without a bound, so sizeof works only here, where the
// initialisers fix their sizes; other files have to use these counts.
const unsigned MemoKeyWordCount = sizeof MemoKeyWords / sizeof MemoKeyWords[0];

namespace {
// The lists being shown. Static: a list is some twelve kilobytes, and one
// help window is shown at a time.
KeyHelpList shownList;
}  // namespace

void FieldKeyHelp(std::uint8_t, void*, std::uint16_t) noexcept {
  BuildKeyHelp(FieldDispatcher, FieldKeyWords, FieldKeyWordCount, shownList);
  ShowKeyHelp(shownList, FieldKeyHelpTitle, FieldKeyHelpNote, FieldDispatcher);
}

void MemoKeyHelp(std::uint8_t, void*, std::uint16_t) noexcept {
  BuildKeyHelp(MemoDispatcher, MemoKeyWords, MemoKeyWordCount, shownList);
  ShowKeyHelp(shownList, MemoKeyHelpTitle, MemoKeyHelpNote, MemoDispatcher);
}

// Only stores two pointers. No key table is read until help is asked for, so bindings added after
// this call are still listed.
void InstallKeyHelp() noexcept {
  FieldDispatcher.HelpRoutine = FieldKeyHelp;
  MemoDispatcher.HelpRoutine = MemoKeyHelp;
}

namespace {
// The list of a copy of `table` (capacity N), with the flow's memo keys
// added to the copy when `memo` is set.
template <std::size_t IdLength, std::uint16_t N>
void BuildFromCopy(BuiltInKeyTable<IdLength, N> table, bool memo, const KeyHelpWords* words, unsigned count,
                   KeyHelpList& list) noexcept {
  // `table` is a by-value parameter, so the copy is made at the call and lives until this function
  // returns. The dispatcher is set up on that copy, with the capacity N deduced from the table's
  // type, which keeps the added bindings out of the built-in table.
  KeyDispatcher keys;
  keys.Init(table.Table, N);
  if (memo) AddMemoFlowBindings(keys);
  BuildKeyHelp(keys, words, count, list);
  keys.Done();
}
}  // namespace

void BuildStartFieldKeyHelp(KeyHelpList& list) noexcept {
  BuildFromCopy(FieldKeyTable, false, FieldKeyWords, FieldKeyWordCount, list);
}

// Passing true adds the flow's bindings before the list is built; without them F2, for one, would
// be missing from --help though the memo window shows it.
void BuildStartMemoKeyHelp(KeyHelpList& list) noexcept {
  BuildFromCopy(MemoKeyTable, true, MemoKeyWords, MemoKeyWordCount, list);
}

namespace {
// Calls `each` with every group's first line index and its number of lines.
template <class F>
void ForEachGroup(const KeyHelpList& list, F each) {
  // Lines of one group must be adjacent, because a group ends where the next line's Group differs;
  // a group split in two would be reported twice. Three lines of one group followed by two of
  // another give the calls (0, 3) and (3, 2). An empty list gives no call.
  unsigned first = 0;
  while (first < list.Count) {
    // The first comparison is of a line with itself, so `end` moves on by at least one and the
    // outer loop must finish.
    unsigned end = first;
    while (end < list.Count && list.Lines[end].Group == list.Lines[first].Group) ++end;
    each(first, end - first);
    first = end;
  }
}

// Writes `s` as roff text: backslashes and minus signs escaped, and a
// leading period or apostrophe kept from starting a request.
void WriteRoff(std::FILE* to, std::string_view s) noexcept {
  // Only the start of `s` is checked, since roff looks for a request at the start of an input
  // line; \& prints nothing but takes that first place.
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) std::fputs("\\&", to);
  // Double quotes are replaced too, because callers put this text inside quoted macro arguments,
  // where a bare quote would end the argument. "Ctrl-PgUp" comes out as "Ctrl\-PgUp".
  for (char c : s) {
    if (c == '\\')
      std::fputs("\\e", to);
    else if (c == '-')
      std::fputs("\\-", to);
    else if (c == '"')
      std::fputs("\\(dq", to);
    else
      std::fputc(c, to);
  }
}
}  // namespace

void WriteKeyListText(std::FILE* to, const KeyHelpList& list) noexcept {
  // The widest key names are sought over the whole list, not per group, so the words line up
  // across headings. With a widest entry of 16 characters, "F2" gets 14 blanks of padding and the
  // one blank of the format.
  unsigned width = 0;
  for (unsigned i = 0; i < list.Count; ++i)
    if (list.Lines[i].KeysLength > width) width = list.Lines[i].KeysLength;
  ForEachGroup(list, [&](unsigned first, unsigned count) {
    const std::string_view heading = KeyHelpGroupName(list.Lines[first].Group);
    std::fprintf(to, "  %.*s\n", static_cast<int>(heading.size()), heading.data());
    for (unsigned i = first; i < first + count; ++i) {
      const KeyHelpLine& line = list.Lines[i];
      // The first star pads to the common width and the second limits the read to KeysLength, so
      // the output follows the stored lengths. Both stars need an int, hence the casts.
      std::fprintf(to, "    %-*.*s %.*s\n", static_cast<int>(width), static_cast<int>(line.KeysLength), line.Keys,
                   static_cast<int>(line.WordsLength), line.Words);
    }
  });
}

void WriteKeyListRoff(std::FILE* to, const KeyHelpList& list, std::string_view editor) noexcept {
  ForEachGroup(list, [&](unsigned first, unsigned count) {
    // The quotes make the editor's name, the colon and the group one argument of .SS despite the
    // blanks between them.
    std::fputs(".SS \"", to);
    WriteRoff(to, editor);
    std::fputs(": ", to);
    WriteRoff(to, KeyHelpGroupName(list.Lines[first].Group));
    std::fputs("\"\n", to);
    for (unsigned i = first; i < first + count; ++i) {
      const KeyHelpLine& line = list.Lines[i];
      // .TP takes the next input line as its tag, so the .B line with the keys must follow at
      // once, and the words after it become the indented body.
      std::fputs(".TP\n.B \"", to);
      WriteRoff(to, line.KeyNames());
      std::fputs("\"\n", to);
      // The words begin an input line of their own here, which is where WriteRoff's check of the
      // first character matters.
      WriteRoff(to, line.Text());
      // The words in the tables carry no full stop; it is added for the man page only, and the
      // plain text list goes without.
      std::fputs(".\n", to);
    }
  });
}
