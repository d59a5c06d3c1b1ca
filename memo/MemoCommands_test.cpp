// Scripted sessions of the memo's command loop: each case starts from a
// text and a cursor, types keys through the memo key table and checks the
// text, the cursor and the messages afterwards.
#include <gtest/gtest.h>

#include "memo/MemoCommandSets.hpp"
#include "memo/MemoStatusLine.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

using namespace std::string_literals;
using namespace kb;

// One row of the tables below. The rows use designated initializers, which must follow the order
// of these fields, and a field that a row leaves out takes its default or an empty value. A new
// field therefore needs a default that suits the existing rows, and moving a field breaks the rows
// that name it out of order.
struct SessionCase {
  const char* name;
  std::string text;  // the text at the start (no 0x1A)
  // Both count from 1, and the column may lie past the end of the line: PastTheEndPadsWithBlanks
  // starts in column 5 of the two-byte line "ab", and typing X there gives "ab  X".
  int line, column;  // the cursor at the start
  // Changes to the options MakeFlowMemo leaves, not a complete option word. The test applies `set`
  // first and `clear` second, so a bit named in both ends up cleared. The overtype rows, for
  // example, only clear moInsert.
  MemoOptions set = 0, clear = 0;
  std::string keys;   // a key script
  std::string after;  // the text afterwards
  // These have no default of their own: a row that forgets them expects 0, which is no valid line
  // or column, so the omission shows up as a failure instead of passing unnoticed.
  int curLine, curColumn;
  // The codes of the messages shown, in order. The empty default is a check as well: a row without
  // this field fails if its session shows any message. Beeps are not covered by the table; a test
  // that cares about them reads host.beeps itself.
  std::vector<ErrorCode> errors = {};
};

void PrintTo(const SessionCase& c, std::ostream* os) {
  PrintSessionStart(os, c.name, c.text, c.line, c.column, c.set, c.clear);
  *os << ", keys " << ::testing::PrintToString(c.keys);
}

// Joins the session fixture with the row type. It is a suite of its own so that the tests further
// down can use MemoSessionTest directly with TEST_F, without a parameter. Each group of rows is
// instantiated from it under its own prefix, which keeps equal row names in different groups
// apart.
class MemoSessions : public MemoSessionTest, public ::testing::WithParamInterface<SessionCase> {};

// Runs for each row of each group instantiated below. The options are set before the session
// starts, because the session itself may depend on them from its first key on, and everything is
// checked after the session has quit and the current line has been committed to the text.
TEST_P(MemoSessions, TextCursorAndMessages) {
  const SessionCase& c = GetParam();
  MakeFlowMemo(c.text);
  memo.SetOptions(c.set);
  memo.ClearOptions(c.clear);
  Place(c.line, c.column);
  // No row contains a key that ends the loop; the end of the script does that, as cmdQuit. Another
  // result means that some key of the row ended the session early, so the later checks would be
  // looking at a half-typed script.
  EXPECT_EQ(Run(c.keys), cmdQuit);
  EXPECT_EQ(TextOf(memo), c.after);
  EXPECT_EQ(memo.CurLine, c.curLine);
  EXPECT_EQ(memo.CurColumn, c.curColumn);
  // Compares the whole list, so a message too many, a missing one and a wrong order all fail.
  EXPECT_EQ(Codes(), c.errors);
  // A text can look right while the counts and positions the memo keeps beside it are off, so the
  // bookkeeping is checked after each row too.
  EXPECT_TRUE(CheckInvariants(memo));
}

// Lengths chosen around the two margins. With " wordy" after it this makes 72 + 6 = 78 bytes, a
// line that exactly reaches RightMargin, with the cursor after it in column 79.
const std::string X72 = std::string(72, 'x');
// As long as a line gets before word wrap acts: one more character typed at its end wraps or cuts
// the line, while 77 itself stays. LongWordIsCutAfterTheMargin shows the same number, 100 letters
// giving lines of 77 and 23.
const std::string A77 = std::string(77, 'a');
// A line exactly RightMargin long. It is still allowed to stand, but without word wrap nothing
// more can be inserted into it.
const std::string A78 = std::string(78, 'a');
// Builds "L1", "L2" and so on up to n, joined by CR LF with no break after the last, so the text
// has exactly n lines: a trailing break would open one more and upset the rows at the 15-line
// limit. The last line of Lines(5) is "L5", ending before column 3; that of Lines(15) is "L15",
// ending before column 4. For n = 0 the result is empty.
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  return s;
}

// One case to a row (the formatter would give each field a line of its own).
// clang-format off
// ---- typing ----
INSTANTIATE_TEST_SUITE_P(
    Typing, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "InsertInTheMiddle", .text = "abcd", .line = 1, .column = 3, .keys = "XY",
            .after = "abXYcd", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "OvertypeReplaces", .text = "abcd", .line = 1, .column = 2, .clear = moInsert, .keys = "XY",
            .after = "aXYd", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "OvertypeLengthensAtTheEnd", .text = "ab", .line = 1, .column = 3, .clear = moInsert,
            .keys = "cd", .after = "abcd", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "PastTheEndPadsWithBlanks", .text = "ab", .line = 1, .column = 5, .keys = "X",
            .after = "ab  X", .curLine = 1, .curColumn = 6},
        SessionCase{.name = "BlankPastTheEndOnlyMoves", .text = "ab", .line = 1, .column = 3, .keys = " ",
            .after = "ab", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "OvertypeBlankPastTheEndDoesNotLengthen", .text = "ab", .line = 1, .column = 3,
            .clear = moInsert, .keys = "  ", .after = "ab", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "PastRightMarginWithoutWrapIsIgnored", .text = A78, .line = 1, .column = 79,
            .clear = moWordWrap, .keys = "b", .after = A78, .curLine = 1, .curColumn = 79},
        SessionCase{.name = "FullLineWithoutWrapRefusesInsert", .text = A78, .line = 1, .column = 5,
            .clear = moWordWrap, .keys = "b", .after = A78, .curLine = 1, .curColumn = 5},
        SessionCase{.name = "ControlCharacterTypedAsItself", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^G}",
            .after = "a\x07" "b", .curLine = 1, .curColumn = 3},
        // A blank typed at the end of a line exactly RightMargin long wraps
        // the last word and stays between the two words.
        SessionCase{.name = "BlankAtTheEndOfAFullLineWraps", .text = X72 + " wordy", .line = 1, .column = 79,
            .keys = " z", .after = X72 + "\r\nwordy z", .curLine = 2, .curColumn = 8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- word wrap while typing ----
INSTANTIATE_TEST_SUITE_P(
    Wrap, MemoSessions,
    ::testing::Values(
        // The word that crosses column 77 moves down; the cursor follows it.
        SessionCase{.name = "WordCrossingTheMarginMoves", .text = std::string(71, 'x') + " word.", .line = 1,
            .column = 78, .keys = "z", .after = std::string(71, 'x') + "\r\nword.z", .curLine = 2, .curColumn = 7},
        SessionCase{.name = "CursorInsideTheMovedWordFollowsIt", .text = std::string(71, 'x') + " wordy", .line = 1,
            .column = 77, .keys = "Q", .after = std::string(71, 'x') + "\r\nwordQy", .curLine = 2, .curColumn = 6},
        SessionCase{.name = "LongWordIsCutAfterTheMargin", .text = "", .line = 1, .column = 1,
            .keys = std::string(100, 'a'), .after = A77 + "\r\n" + std::string(23, 'a'), .curLine = 2, .curColumn = 24},
        SessionCase{.name = "AutoIndentIndentsTheWrappedPart", .text = "    " + std::string(68, 'x') + " word",
            .line = 1, .column = 78, .keys = "s", .after = "    " + std::string(68, 'x') + "\r\n    words",
            .curLine = 2, .curColumn = 10},
        SessionCase{.name = "NoIndentWithoutAutoIndent", .text = "    " + std::string(68, 'x') + " word", .line = 1,
            .column = 78, .clear = moAutoIndent, .keys = "s", .after = "    " + std::string(68, 'x') + "\r\nwords",
            .curLine = 2, .curColumn = 6},
        SessionCase{.name = "InsertBeforeTheMarginDoesNotWrap", .text = A77, .line = 1, .column = 1, .keys = "bcd",
            .after = "bcd" + A77, .curLine = 1, .curColumn = 4},
        SessionCase{.name = "NoWrapWithoutWordWrap", .text = A77, .line = 1, .column = 78, .clear = moWordWrap,
            .keys = "b", .after = A77 + "b", .curLine = 1, .curColumn = 79},
        SessionCase{.name = "BlankTypedPastTheMarginDoesNotWrap", .text = std::string(69, 'x') + " abcdefg", .line = 1,
            .column = 78, .keys = " ", .after = std::string(69, 'x') + " abcdefg", .curLine = 1, .curColumn = 79}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- new lines ----
INSTANTIATE_TEST_SUITE_P(
    NewLine, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "EnterSplitsWithTheIndentation", .text = "   abc def", .line = 1, .column = 8,
            .keys = "{Enter}", .after = "   abc\r\n   def", .curLine = 2, .curColumn = 4},
        SessionCase{.name = "EnterWithoutAutoIndent", .text = "   abc def", .line = 1, .column = 8,
            .clear = moAutoIndent, .keys = "{Enter}", .after = "   abc\r\ndef", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "EnterAtTheEndOpensAnIndentedLine", .text = "  ab", .line = 1, .column = 5,
            .keys = "{Enter}", .after = "  ab\r\n", .curLine = 2, .curColumn = 3},
        SessionCase{.name = "EnterInsideTheIndentationDoesNotIndent", .text = "    ab", .line = 1, .column = 3,
            .keys = "{Enter}", .after = "\r\n  ab", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "OvertypeEnterOnTheLastLineStays", .text = "abc", .line = 1, .column = 2, .clear = moInsert,
            .keys = "{Enter}", .after = "abc", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "OvertypeEnterMovesDown", .text = "abc\r\ndef", .line = 1, .column = 2, .clear = moInsert,
            .keys = "{Enter}", .after = "abc\r\ndef", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "InsertLineKeepsTheCursor", .text = "abcdef", .line = 1, .column = 4, .keys = "{^N}",
            .after = "abc\r\ndef", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "InsertLineInOvertypeStillSplits", .text = "abcdef", .line = 1, .column = 4,
            .clear = moInsert, .keys = "{^N}", .after = "abc\r\ndef", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "SixteenthLineIsRefused", .text = Lines(15), .line = 15, .column = 4, .keys = "{Enter}",
            .after = Lines(15), .curLine = 15, .curColumn = 4, .errors = {27112}},
        // The refusal leaves no indentation blanks behind in the line.
        SessionCase{.name = "RefusedBreakLeavesTheLineAlone", .text = Lines(14) + "\r\n  ab cd", .line = 15,
            .column = 6, .keys = "{Enter}", .after = Lines(14) + "\r\n  ab cd", .curLine = 15, .curColumn = 6,
            .errors = {27112}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- deleting ----
INSTANTIATE_TEST_SUITE_P(
    Deleting, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "DelRemovesTheCharacter", .text = "abc", .line = 1, .column = 2, .keys = "{Del}",
            .after = "ac", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "DelPastTheEndDoesNotJoin", .text = "ab\r\ncd", .line = 1, .column = 5, .keys = "{Del}",
            .after = "ab\r\ncd", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "DelPastTheEndJoinsWithDeleteJoins", .text = "ab\r\ncd", .line = 1, .column = 5,
            .set = moDeleteJoins, .keys = "{Del}", .after = "ab  cd", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "BackspaceDeletesBefore", .text = "abc", .line = 1, .column = 3, .keys = "{BS}",
            .after = "ac", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "BackspacePastTheEndOnlyMoves", .text = "ab", .line = 1, .column = 5, .keys = "{BS}",
            .after = "ab", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "BackspaceAtTheStartOfTheText", .text = "abc", .line = 1, .column = 1, .keys = "{BS}",
            .after = "abc", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "BackspaceJoinsTheLineAbove", .text = "ab\r\ncd", .line = 2, .column = 1, .keys = "{BS}",
            .after = "abcd", .curLine = 1, .curColumn = 3},
        SessionCase{.name = "CtrlYEmptiesTheOnlyLine", .text = "abc", .line = 1, .column = 2, .keys = "{^Y}",
            .after = "", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "CtrlYRemovesAMiddleLine", .text = "a\r\nb\r\nc", .line = 2, .column = 1, .keys = "{^Y}",
            .after = "a\r\nc", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "CtrlYEmptiesTheLastLine", .text = "a\r\nb", .line = 2, .column = 2, .keys = "{^Y}",
            .after = "a\r\n", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "DeleteToEnd", .text = "abcdef", .line = 1, .column = 3, .keys = "{^Q}{^Y}", .after = "ab",
            .curLine = 1, .curColumn = 3},
        SessionCase{.name = "DeleteToEndPastTheEnd", .text = "ab", .line = 1, .column = 4, .keys = "{^Q}{^Y}",
            .after = "ab", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "CtrlTWordAndItsBlanks", .text = "foo bar", .line = 1, .column = 1, .keys = "{^T}",
            .after = "bar", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "CtrlTRestOfAWord", .text = "foo bar", .line = 1, .column = 2, .keys = "{^T}",
            .after = "fbar", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "CtrlTPunctuationRunIsOneWord", .text = "foo...bar", .line = 1, .column = 4, .keys = "{^T}",
            .after = "foobar", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "CtrlTOnBlanksDeletesOnlyBlanks", .text = "foo   bar", .line = 1, .column = 4,
            .keys = "{^T}", .after = "foobar", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "CtrlTWordStopsAtPunctuation", .text = "ab,cd", .line = 1, .column = 1, .keys = "{^T}",
            .after = ",cd", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "CtrlTHighBytesAreWordCharacters", .text = "\x82t\xE9 x", .line = 1, .column = 1,
            .keys = "{^T}", .after = "x", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "CtrlTAtTheEndJoins", .text = "ab\r\ncd", .line = 1, .column = 3, .keys = "{^T}",
            .after = "abcd", .curLine = 1, .curColumn = 3},
        SessionCase{.name = "CtrlTPastTheEndJoinsAtTheCursor", .text = "ab\r\ncd", .line = 1, .column = 5,
            .keys = "{^T}", .after = "ab  cd", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "CtrlTOnTheLastLinePastTheEnd", .text = "ab", .line = 1, .column = 5, .keys = "{^T}",
            .after = "ab", .curLine = 1, .curColumn = 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- moving ----
INSTANTIATE_TEST_SUITE_P(
    Moving, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "WordRightToTheNextWord", .text = "foo bar baz", .line = 1, .column = 1, .keys = "{^F}",
            .after = "foo bar baz", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "WordRightOverPunctuation", .text = "foo, bar", .line = 1, .column = 1, .keys = "{^F}",
            .after = "foo, bar", .curLine = 1, .curColumn = 6},
        SessionCase{.name = "WordRightStopsAfterTheEnd", .text = "foo bar", .line = 1, .column = 5, .keys = "{^F}",
            .after = "foo bar", .curLine = 1, .curColumn = 8},
        SessionCase{.name = "WordRightPastTheEndGoesDown", .text = "foo\r\nbar", .line = 1, .column = 4, .keys = "{^F}",
            .after = "foo\r\nbar", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "WordLeftToTheWordStart", .text = "foo bar baz", .line = 1, .column = 10, .keys = "{^A}",
            .after = "foo bar baz", .curLine = 1, .curColumn = 9},
        SessionCase{.name = "WordLeftFromPastTheEnd", .text = "foo bar", .line = 1, .column = 20, .keys = "{^A}",
            .after = "foo bar", .curLine = 1, .curColumn = 5},
        SessionCase{.name = "WordLeftOverPunctuation", .text = "foo, bar", .line = 1, .column = 6, .keys = "{^A}",
            .after = "foo, bar", .curLine = 1, .curColumn = 1},
        SessionCase{.name = "WordLeftAtColumnOneGoesUp", .text = "foo\r\nbar", .line = 2, .column = 1, .keys = "{^A}",
            .after = "foo\r\nbar", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "LeftAtColumnOneStays", .text = "foo\r\nbar", .line = 2, .column = 1, .keys = "{Left}",
            .after = "foo\r\nbar", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "LeftAtColumnOneWrapsWithLeftWraps", .text = "foo\r\nbar", .line = 2, .column = 1,
            .set = moLeftWraps, .keys = "{Left}", .after = "foo\r\nbar", .curLine = 1, .curColumn = 4},
        SessionCase{.name = "RightStopsOnePastRightMargin", .text = "ab", .line = 1, .column = 78,
            .keys = "{Right}{Right}{Right}", .after = "ab", .curLine = 1, .curColumn = 79},
        SessionCase{.name = "EndAndHome", .text = "abc", .line = 1, .column = 2, .keys = "{End}", .after = "abc",
            .curLine = 1, .curColumn = 4},
        SessionCase{.name = "UpOnTheFirstLineStays", .text = "abc\r\nd", .line = 1, .column = 2, .keys = "{Up}",
            .after = "abc\r\nd", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "DownKeepsTheColumn", .text = "abc\r\nd", .line = 1, .column = 3, .keys = "{Down}",
            .after = "abc\r\nd", .curLine = 2, .curColumn = 3},
        SessionCase{.name = "PageDownMakesTheLastLineTheTop", .text = Lines(5), .line = 1, .column = 1,
            .keys = "{PgDn}", .after = Lines(5), .curLine = 5, .curColumn = 1},
        SessionCase{.name = "PageDownReadOnlyShortTextStays", .text = Lines(5), .line = 1, .column = 1,
            .set = moReadOnly, .keys = "{PgDn}", .after = Lines(5), .curLine = 1, .curColumn = 1},
        SessionCase{.name = "TextEndAndStart", .text = Lines(5), .line = 2, .column = 1, .keys = "{CtrlPgDn}",
            .after = Lines(5), .curLine = 5, .curColumn = 3},
        SessionCase{.name = "TextStart", .text = Lines(5), .line = 4, .column = 2, .keys = "{CtrlPgUp}",
            .after = Lines(5), .curLine = 1, .curColumn = 1},
        SessionCase{.name = "RestoreUndoesTheLineEdits", .text = "abc\r\nx", .line = 1, .column = 2,
            .keys = "QQ{^Q}{^L}", .after = "abc\r\nx", .curLine = 1, .curColumn = 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tab ----
INSTANTIATE_TEST_SUITE_P(
    Tab, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "InAnEmptyLineOnlyMoves", .text = "", .line = 1, .column = 1, .keys = "{Tab}", .after = "",
            .curLine = 1, .curColumn = 9},
        SessionCase{.name = "InsideTheLineInsertsBlanks", .text = "abcdef", .line = 1, .column = 2, .keys = "{Tab}",
            .after = "a       bcdef", .curLine = 1, .curColumn = 9},
        SessionCase{.name = "FromATabStopToTheNext", .text = "abcdefghij", .line = 1, .column = 9, .keys = "{Tab}",
            .after = "abcdefgh        ij", .curLine = 1, .curColumn = 17},
        SessionCase{.name = "OvertypeOnlyMoves", .text = "abcdef", .line = 1, .column = 2, .clear = moInsert,
            .keys = "{Tab}", .after = "abcdef", .curLine = 1, .curColumn = 9},
        SessionCase{.name = "PastTheWrapMarginDoesNothing", .text = std::string(75, 'x'), .line = 1, .column = 73,
            .keys = "{Tab}", .after = std::string(75, 'x'), .curLine = 1, .curColumn = 73},
        SessionCase{.name = "NeverAByte09", .text = "ab", .line = 1, .column = 3, .keys = "{Tab}c",
            .after = "ab      c", .curLine = 1, .curColumn = 10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- literal entry ----
INSTANTIATE_TEST_SUITE_P(
    Literal, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "CtrlGTypesItsByte", .text = "", .line = 1, .column = 1, .keys = "{^P}{^G}",
            .after = "\x07", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "CtrlJTypesNothing", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^J}",
            .after = "ab", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "EndOfTextByteTypesNothing", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^Z}",
            .after = "ab", .curLine = 1, .curColumn = 2},
        SessionCase{.name = "CarriageReturnIsANewLine", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^M}",
            .after = "a\r\nb", .curLine = 2, .curColumn = 1},
        SessionCase{.name = "ABoundKeyIsTypedNotRun", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^Y}",
            .after = "a\x19" "b", .curLine = 1, .curColumn = 3},
        SessionCase{.name = "NulIsTyped", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^@}",
            .after = "a\x00" "b"s, .curLine = 1, .curColumn = 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- read-only ----
INSTANTIATE_TEST_SUITE_P(
    ReadOnly, MemoSessions,
    ::testing::Values(
        SessionCase{.name = "EditsAreIgnoredMovesWork", .text = "abc\r\ndef", .line = 1, .column = 1, .set = moReadOnly,
            .keys = "xy{Enter}{Del}{Tab}{BS}{Down}{Right}{^Y}{^T}{^B}{^K}{^G}{Ins}{^P}{^G}", .after = "abc\r\ndef",
            .curLine = 2, .curColumn = 2}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- commands that end the loop ----

TEST_F(MemoSessionTest, EndingCommandsCommitTheLine) {
  // The arguments are the command, the number of keys that make it up, and the keys; a one-key
  // command passes 0 for the second key.
  MemoDispatcher.AddBinding(cmdSaveFile, 1, F2, 0);
  MemoDispatcher.AddBinding(cmdUserF3, 1, F3, 0);
  // A command that ends the loop by itself: it is not put into the exit set below, yet the session
  // must return it.
  MemoDispatcher.AddBinding(250, 1, F5, 0);
  // Commands 60 and 61 are treated alike by the loop except that 60 is a member of the exit set.
  // The pair shows that membership alone decides whether such a command ends the session or is
  // passed over.
  MemoDispatcher.AddBinding(60, 1, F6, 0);
  MemoDispatcher.AddBinding(61, 1, F7, 0);
  // Stops here if a binding was not taken; otherwise its key would do nothing and the failure
  // would appear later as a wrong command.
  ASSERT_EQ(MemoDispatcher.Status, 0);
  // The memo is handed the address of this local set, so the set must live as long as sessions run
  // with it.
  CommandSet exits;
  exits.Add(60);
  struct Case {
    const char* key;
    CommandCode command;
    // The cases share one memo and one cursor, so each session adds its "a" after those of the
    // sessions before: the third one ends with "aaa". The order of the cases therefore matters,
    // and a new case needs a text one letter longer than the last.
    const char* text;
  } cases[] = {
      {"{Esc}", cmdQuit, "a"}, {"{F2}", cmdSaveFile, "aa"}, {"{F3}", cmdUserF3, "aaa"},
      {"{F5}", 250, "aaaa"},   {"{F6}", 60, "aaaaa"},  // a member of ExitCommands ends the loop, committed
  };
  MakeFlowMemo("");
  // Takes effect for all the sessions of the loop below, including those whose key does not need
  // it.
  memo.SetExitCommands(&exits);
  for (const Case& c : cases) {
    // 61 is neither handled nor an exit: it is ignored.
    EXPECT_EQ(Run("a{F7}"s + c.key), c.command) << c.text;
    EXPECT_EQ(TextOf(memo), c.text);
    // OrigText is the line as last committed. If the command had left the loop without committing,
    // it would still hold the text from before this session's "a".
    EXPECT_EQ(memo.OrigText.View(), c.text);  // committed
  }
  // The memo outlives this function while `exits` does not, so the pointer is taken back before
  // the set is destroyed.
  memo.SetExitCommands(nullptr);
}

// A save has no purpose in a text that cannot change, so in read-only mode F2 is passed over,
// while the commands that only leave the memo keep working.
TEST_F(MemoSessionTest, ReadOnlyStillEndsOnQuitAndF3ButNotOnF2) {
  MemoDispatcher.AddBinding(cmdSaveFile, 1, F2, 0);
  MemoDispatcher.AddBinding(cmdUserF3, 1, F3, 0);
  MakeFlowMemo("abc");
  memo.SetOptions(moReadOnly);
  // If F2 ended the loop, the result would be cmdSaveFile and neither x nor F3 would be read.
  // Getting cmdUserF3 shows that both earlier keys were passed over.
  EXPECT_EQ(Run("{F2}x{F3}"), cmdUserF3);
  EXPECT_EQ(Run("{F2}{Esc}"), cmdQuit);
  EXPECT_EQ(TextOf(memo), "abc");
  // The ignored x must not mark the text as changed either, although it was read by the same loop
  // as any typed character.
  EXPECT_FALSE(memo.TestOptions(moModified));
}

TEST_F(MemoSessionTest, AFullLineRefusesAnInsertInsteadOfLosingItsLastByte) {
  // The line is 78 bytes, exactly RightMargin, so it loads without being broken. The Z marks its
  // last byte: if an insertion pushed a byte off the end of a full line, the Z would be the one to
  // go.
  MakeFlowMemo(std::string(77, 'a') + "Z");
  Place(1, 5);
  // 177 insertions at column 5, where no wrap can start, make the line
  // 255 bytes long.
  std::string fill;
  // Each {Left} brings the cursor back from column 6 to column 5, so it never gets near the wrap
  // margin however long the line grows. 78 + 177 = 255, the most the current line can hold.
  for (int i = 0; i < 177; ++i) fill += "b{Left}";
  // One more is refused with a beep (in the same session: a new one would
  // break the long line at RightMargin as it loads it).
  Run(fill + "c");
  // Still 255 after the extra key: neither cut nor wrapped.
  EXPECT_EQ(memo.LineLength(1), 255);
  // The four letters before the cursor are untouched and the newest b stands in column 5; a c here
  // would mean that the refused key had replaced or shifted something.
  EXPECT_EQ(memo.GetLine(1).View().substr(0, 5), "aaaab");
  EXPECT_EQ(TextOf(memo).back(), 'Z');
  EXPECT_EQ(TextOf(memo).find('c'), std::string::npos);
  // Exactly one, for the c: none of the 177 insertions that fitted may beep.
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoSessionTest, LongLineMadeBeforeTheMarginIsBrokenWhenTheCursorComesBack) {
  // The line starts at 77 bytes, short enough to stay; the second line is there to give the cursor
  // somewhere to go and to show that the break pushes it down.
  MakeFlowMemo(A77 + "\r\nnext");
  Place(1, 1);
  // Insertions before the wrap margin make the line 82 long without a wrap;
  // entering it again breaks it at RightMargin with the message.
  Run("bcdef");
  // 77 + 5 = 82, four bytes over RightMargin, and no message yet: the length is not acted on while
  // typing goes on before the wrap margin.
  EXPECT_EQ(memo.LineLength(1), 82);
  EXPECT_TRUE(ShownErrors.empty());
  // The line is entered twice here, at the start of this new session and again by {Up}, yet just
  // one message appears: after the first break it is 77 long and needs no other.
  Run("{Down}{Up}");
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  EXPECT_EQ(memo.LineLength(1), 77);
  EXPECT_EQ(Line(2), "aaaaa");
  EXPECT_EQ(Line(3), "next");
}

// At the line limit no line can be broken, so no line may grow past the
// right margin either: the typing that would make it longer is refused with
// a beep, wherever the cursor stands, and no message takes the next key. A
// word typed across the wrap margin of the last line stays on it, up to the
// right margin. A line made too long before the limit was reached stays as
// it is (the break it would need is refused), and the text never gets a
// 16th line.
TEST_F(MemoSessionTest, AtTheLineLimitNoLineGrowsPastTheMargin) {
  MakeFlowMemo("");
  Run(std::string(15 * 77, 'x') + "{Up}{Home}abcde{Down}{Up}{End}yz{PgDn}{End}123");
  EXPECT_EQ(memo.LineCount, 15);
  EXPECT_EQ(Line(14), "a" + std::string(77, 'x'));
  EXPECT_EQ(Line(15), std::string(77, 'x') + "1");
  for (int n = 1; n <= memo.LineCount; ++n) EXPECT_LE(memo.LineLength(static_cast<std::uint16_t>(n)), 78) << n;
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_EQ(host.beeps, 8u);  // b c d e, y z, 2 3
  EXPECT_EQ(host.KeysLeft(), 0u);
  EXPECT_TRUE(CheckInvariants(memo));

  // Made too long while there was room for lines, then the limit reached.
  MakeFlowMemo(Lines(13) + "\r\n" + A77);
  Place(14, 1);
  ShownErrors.clear();
  Run("bcdef{PgUp}{Enter}{PgDn}");
  EXPECT_EQ(memo.LineCount, 15);
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27112});
  EXPECT_EQ(memo.LineLength(15), 82);
}

TEST_F(MemoSessionTest, BackspaceJoinPastRightMarginIsBrokenAgain) {
  const std::string first = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";  // 49
  const std::string second = "bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb";           // 39
  MakeFlowMemo(first + "\r\n" + second);
  Place(2, 1);
  // The joined line has 49 + 39 = 88 bytes, 10 over RightMargin, so the join is carried out and
  // the result broken straight away.
  Run("{BS}");
  const std::string joined = first + second;
  // Broken at its last blank within 78: the blank in column 74 starts the
  // new line.
  EXPECT_EQ(Line(1), joined.substr(0, 73));
  // The blank is kept, as the first byte of the new line. That differs from a wrap while typing,
  // where the blank before the moved word disappears from the text. Here 73 + 15 = 88, so no byte
  // of the joined text is lost.
  EXPECT_EQ(Line(2), joined.substr(73));
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_EQ(memo.CurColumn, 50);
}

TEST_F(MemoSessionTest, ToggleCommandsAndTheSecondKeyFolded) {
  MakeFlowMemo("");
  // ^O ^I, ^O i and ^O I all toggle auto-indent; ^O ^W / w / W word wrap.
  for (const char* keys : {"{^O}{^I}", "{^O}i", "{^O}I"}) {
    // The option keeps its state from one session to the next, so each round starts from the
    // opposite value. The check is against the value just before, not against a fixed one.
    const bool before = memo.TestOptions(moAutoIndent);
    Run(keys);
    EXPECT_NE(memo.TestOptions(moAutoIndent), before) << keys;
  }
  for (const char* keys : {"{^O}{^W}", "{^O}w", "{^O}W"}) {
    // Read again in each round for the same reason as above; three toggles in a row leave word
    // wrap in the opposite state to the one it started with.
    const bool before = memo.TestOptions(moWordWrap);
    Run(keys);
    EXPECT_NE(memo.TestOptions(moWordWrap), before) << keys;
  }
}

TEST_F(MemoSessionTest, InsertToggleShowsItsCursorAndTheKeyboardFlag) {
  MakeFlowMemo("");
  // A session without keys is enough: the loop sets the keyboard flag and the cursor shape from
  // the options when it starts, before any toggle is typed.
  Run("");
  EXPECT_TRUE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, InsertCursorType);
  Run("{Ins}");
  // The option, the keyboard flag and the cursor shape are three separate values that must change
  // together; checking only one would miss a toggle that left the others behind.
  EXPECT_FALSE(memo.TestOptions(moInsert));
  EXPECT_FALSE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, OvertypeCursorType);
  // The second key for the same toggle, typed in a new session, which starts from the overtype
  // mode the previous one left.
  Run("{^V}");
  EXPECT_TRUE(memo.TestOptions(moInsert));
  EXPECT_TRUE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, InsertCursorType);
}

TEST_F(MemoSessionTest, LiteralEntryIsRefusedWhenControlCharactersWouldNotShow) {
  MakeFlowMemo("ab");
  // Control characters are told from plain text by their colors alone. With both set equal, a
  // typed ^G would look like an ordinary character, and that is the condition under which ^P is
  // refused.
  memo.ControlColors = memo.TextColors;
  Place(1, 2);
  Run("{^P}{^G}x");
  // ^P became nothing; ^G was then read as a command (delete character).
  EXPECT_EQ(TextOf(memo), "ax");
}

// A stop request (a signal, the terminal gone) while the memo waits for the
// key after ^P quits the memo as at any other moment: the Ctrl-Break that
// stands for it is no character of the text.
TEST_F(MemoSessionTest, AStopRequestAfterALiteralQuitsWithoutTypingIt) {
  MakeFlowMemo("");
  // The three keys a, b and ^P are delivered, and the stop arrives at the fourth read, just when
  // the memo waits for the literal character.
  host.StopAfter(3);
  EXPECT_EQ(Run("ab{^P}x"), cmdQuit);
  EXPECT_EQ(TextOf(memo), "ab");
  // The text typed before the stop is kept and counts as a change, so whoever started the memo can
  // still tell that there is something to save.
  EXPECT_TRUE(memo.TestOptions(moModified));
  // The x was never read: the stop came in its place and not after it.
  EXPECT_EQ(host.KeysLeft(), 1u);
}

TEST_F(MemoSessionTest, ThePendingErrorStopsTheLoopBeforeAnyCommand) {
  MakeFlowMemo("abc");
  // Reported before the session starts, so the error is already pending when the loop first looks.
  memo.ReportError(8, "Insufficient memory");
  // Not cmdQuit: the caller can tell a loop that never got to a command from one that the user
  // left.
  EXPECT_EQ(Run("xyz"), cmdNotProcessed);
  EXPECT_EQ(TextOf(memo), "abc");
  // All three keys are still waiting, which shows that the loop stopped before reading, not that
  // it read the keys and dropped them.
  EXPECT_EQ(host.KeysLeft(), 3u);
}

TEST_F(MemoSessionTest, TooManyLinesAreReportedAtTheStartAndEditingGoesOn) {
  // Two lines more than the limit of 15. The text is accepted as it is, and none of its lines is
  // removed.
  MakeFlowMemo(Lines(17));
  Run("x");
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27113});
  // Changing an existing line needs no new one, so it works even though the text is over the
  // limit.
  EXPECT_EQ(Line(1), "xL1");
  // Only new line breaks are refused.
  Run("{Enter}");
  // The list still holds the 27113 of the first session. The second session reports it again at
  // its start, and the refused {Enter} adds 27112, the same code as at exactly 15 lines.
  EXPECT_EQ(Codes(), (std::vector<ErrorCode>{27113, 27113, 27112}));
}

// A current line too long to stay is broken when the loop starts; before
// the first command the window shows the text as it is after the break,
// the rows below the line included.
TEST_F(MemoSessionTest, ALineBrokenAtTheStartIsShownBeforeTheFirstCommand) {
  // 70 + 1 + 20 = 91 bytes, over RightMargin, with its only blank in column 71, so there is just
  // one place to break it.
  const std::string first = std::string(70, 'a') + " " + std::string(20, 'b');
  MakeFlowMemo(first + "\r\nsecond\r\nthird");
  // Taken after the memo is set up, so that only frames presented by the session are counted.
  const unsigned presents = host.presents;
  Run("");  // the end of the script quits at the first key read
  EXPECT_EQ(host.presents, presents + 1) << "one frame, at the first key read";
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  // Reads one row of the frame last presented, which is what the user sees and not the text the
  // memo holds. Rows and columns count from 1 and a row has 80 cells, so row 9, column 2 is cell 8
  // * 80 + 1 = 641. Columns 2 to 79 are the 78 columns of the text.
  auto shownRow = [&](int row) {
    std::string s;
    for (int col = 2; col <= 79; ++col) s += static_cast<char>(host.shown[(row - 1) * 80 + col - 1].Ch);
    // Cuts the blanks that fill the row. In a row of blanks only, find_last_not_of gives npos, and
    // npos + 1 wraps to 0, so the result is an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(shownRow(9), std::string(70, 'a'));
  // The blank that the line was broken at leads the new row, as in a join that is broken again.
  EXPECT_EQ(shownRow(10), " " + std::string(20, 'b'));
  // One row lower than without the break. A redraw of the broken line alone would still show
  // "second" in row 10.
  EXPECT_EQ(shownRow(11), "second");
  EXPECT_EQ(shownRow(12), "third");
}

// A line longer than 255 bytes that cannot be broken (no room for a line
// break) is loaded as its first 255 bytes. The blanks that end that part
// lie inside the line: passing over it changes nothing.
TEST_F(MemoSessionTest, PassingOverAnUnbreakableLongLineChangesNothing) {
  // The long line has 250 + 10 + 40 = 300 bytes. Its first 255 end in 5 of the 10 blanks, and
  // dropping those as if they were trailing blanks would change the text in the middle of the
  // line.
  const std::string text = "x\r\n" + std::string(250, 'a') + std::string(10, ' ') + std::string(40, 'b') + "\r\ny";
  // Just two bytes more than the text, which is what keeps the memo from breaking the long line.
  MakeFlowMemo(text, static_cast<std::uint16_t>(text.size() + 2));
  // The first {Down} loads the long line, the second leaves it, and leaving is when a line is
  // committed.
  Run("{Down}{Down}");
  EXPECT_EQ(TextOf(memo), text);
  // Passing over the line must not count as an edit, so the flag is checked as well as the bytes.
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_EQ(memo.CurLine, 3);
  // And back up over it.
  Run("{Up}{Up}");
  EXPECT_EQ(TextOf(memo), text);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_TRUE(CheckInvariants(memo));
}

// The screen and the status line after a session, as the flow sets them up.
TEST_F(MemoSessionTest, ScreenAndStatusLineFollowTheTyping) {
  MakeFlowMemo("");
  memo.SetStatusRoutine(MemoStatusLine);
  // Row 25 of the screen, with the two attributes for the line; the first of them is expected in
  // the last check below.
  StatusRow = MemoRowSetting{25, {0x1F, 0x0F}};
  // The two blanks on the empty second line only move the cursor; the d then pads the line with
  // them. After the e the cursor is in column 5, the column the status line has to show.
  Run("abc{Enter}  de");
  // The arguments are the row and the first and last column. The range goes past the end of the
  // text on purpose, to see that the rest of the row is blank.
  EXPECT_EQ(RowText(9, 2, 6), "abc  ");
  EXPECT_EQ(RowText(10, 2, 7), "  de  ");
  // The last status line shown, before the quit.
  EXPECT_EQ(RowText(25, 1, 31), " Line: 2      Column: 5      0%");
  EXPECT_EQ(RowText(25, 76, 79), "SAVE");
  // Here the column comes first and the row second, the reverse of RowText.
  EXPECT_EQ(AttrAt(1, 25), 0x1Fu);
}

}  // namespace
