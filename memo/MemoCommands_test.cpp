// Scripted sessions of the memo's command loop: each case starts from a
// text and a cursor, types keys through the memo key table and checks the
// text, the cursor and the messages afterwards.
#include <gtest/gtest.h>

#include "memo/MemoCommands.hpp"
#include "memo/MemoStatusLine.hpp"
#include "screen/Cursor.hpp"
#include "screen/Keyboard.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

using namespace std::string_literals;
using namespace kb;

constexpr KeyWord CtrlK = 0x250B, CtrlO = 0x180F, CtrlP = 0x1910, CtrlQ = 0x1011;

struct SessionCase {
  const char* name;
  std::string text;  // the text at the start (no 0x1A)
  int line, column;  // the cursor at the start
  MemoOptions set, clear;
  KeyScript keys;
  std::string after;  // the text afterwards
  int curLine, curColumn;
  std::vector<ErrorCode> errors = {};
};

class MemoSessions : public MemoSessionTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(MemoSessions, TextCursorAndMessages) {
  const SessionCase& c = GetParam();
  MakeFlowMemo(c.text);
  memo.SetOptions(c.set);
  memo.ClearOptions(c.clear);
  Place(c.line, c.column);
  EXPECT_EQ(Run(c.keys), cmdQuit);
  EXPECT_EQ(TextOf(memo), c.after);
  EXPECT_EQ(memo.CurLine, c.curLine);
  EXPECT_EQ(memo.CurColumn, c.curColumn);
  EXPECT_EQ(Codes(), c.errors);
  EXPECT_TRUE(CheckInvariants(memo));
}

const std::string X72 = std::string(72, 'x');
const std::string A77 = std::string(77, 'a');
const std::string A78 = std::string(78, 'a');
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  return s;
}

// ---- typing ----
INSTANTIATE_TEST_SUITE_P(
    Typing, MemoSessions,
    ::testing::Values(
        SessionCase{"InsertInTheMiddle", "abcd", 1, 3, 0, 0, "XY", "abXYcd", 1, 5},
        SessionCase{"OvertypeReplaces", "abcd", 1, 2, 0, moInsert, "XY", "aXYd", 1, 4},
        SessionCase{"OvertypeLengthensAtTheEnd", "ab", 1, 3, 0, moInsert, "cd", "abcd", 1, 5},
        SessionCase{"PastTheEndPadsWithBlanks", "ab", 1, 5, 0, 0, "X", "ab  X", 1, 6},
        SessionCase{"BlankPastTheEndOnlyMoves", "ab", 1, 3, 0, 0, " ", "ab", 1, 4},
        SessionCase{"OvertypeBlankPastTheEndDoesNotLengthen", "ab", 1, 3, 0, moInsert, "  ", "ab", 1, 5},
        SessionCase{"PastRightMarginWithoutWrapIsIgnored", A78, 1, 79, 0, moWordWrap, "b", A78, 1, 79},
        SessionCase{"FullLineWithoutWrapRefusesInsert", A78, 1, 5, 0, moWordWrap, "b", A78, 1, 5},
        SessionCase{"ControlCharacterTypedAsItself", "ab", 1, 2, 0, 0, {CtrlP, 0x2207}, "a\x07" "b", 1, 3},
        // A blank typed at the end of a line exactly RightMargin long wraps
        // the last word and stays between the two words.
        SessionCase{"BlankAtTheEndOfAFullLineWraps", X72 + " wordy", 1, 79, 0, 0, " z", X72 + "\r\nwordy z", 2, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- word wrap while typing ----
INSTANTIATE_TEST_SUITE_P(
    Wrap, MemoSessions,
    ::testing::Values(
        // The word that crosses column 77 moves down; the cursor follows it.
        SessionCase{"WordCrossingTheMarginMoves", std::string(71, 'x') + " word.", 1, 78, 0, 0, "z",
                    std::string(71, 'x') + "\r\nword.z", 2, 7},
        SessionCase{"CursorInsideTheMovedWordFollowsIt", std::string(71, 'x') + " wordy", 1, 77, 0, 0, "Q",
                    std::string(71, 'x') + "\r\nwordQy", 2, 6},
        SessionCase{"LongWordIsCutAfterTheMargin", "", 1, 1, 0, 0, std::string(100, 'a'),
                    A77 + "\r\n" + std::string(23, 'a'), 2, 24},
        SessionCase{"AutoIndentIndentsTheWrappedPart", "    " + std::string(68, 'x') + " word", 1, 78, 0, 0, "s",
                    "    " + std::string(68, 'x') + "\r\n    words", 2, 10},
        SessionCase{"NoIndentWithoutAutoIndent", "    " + std::string(68, 'x') + " word", 1, 78, 0, moAutoIndent,
                    "s", "    " + std::string(68, 'x') + "\r\nwords", 2, 6},
        SessionCase{"InsertBeforeTheMarginDoesNotWrap", A77, 1, 1, 0, 0, "bcd", "bcd" + A77, 1, 4},
        SessionCase{"NoWrapWithoutWordWrap", A77, 1, 78, 0, moWordWrap, "b", A77 + "b", 1, 79},
        SessionCase{"BlankTypedPastTheMarginDoesNotWrap", std::string(69, 'x') + " abcdefg", 1, 78, 0, 0, " ",
                    std::string(69, 'x') + " abcdefg", 1, 79}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- new lines ----
INSTANTIATE_TEST_SUITE_P(
    NewLine, MemoSessions,
    ::testing::Values(
        SessionCase{"EnterSplitsWithTheIndentation", "   abc def", 1, 8, 0, 0, {Enter}, "   abc\r\n   def", 2, 4},
        SessionCase{"EnterWithoutAutoIndent", "   abc def", 1, 8, 0, moAutoIndent, {Enter}, "   abc\r\ndef", 2, 1},
        SessionCase{"EnterAtTheEndOpensAnIndentedLine", "  ab", 1, 5, 0, 0, {Enter}, "  ab\r\n", 2, 3},
        SessionCase{"EnterInsideTheIndentationDoesNotIndent", "    ab", 1, 3, 0, 0, {Enter}, "\r\n  ab", 2, 1},
        SessionCase{"OvertypeEnterOnTheLastLineStays", "abc", 1, 2, 0, moInsert, {Enter}, "abc", 1, 1},
        SessionCase{"OvertypeEnterMovesDown", "abc\r\ndef", 1, 2, 0, moInsert, {Enter}, "abc\r\ndef", 2, 1},
        SessionCase{"InsertLineKeepsTheCursor", "abcdef", 1, 4, 0, 0, "\x0E", "abc\r\ndef", 1, 4},
        SessionCase{"InsertLineInOvertypeStillSplits", "abcdef", 1, 4, 0, moInsert, "\x0E", "abc\r\ndef", 1, 4},
        SessionCase{"SixteenthLineIsRefused", Lines(15), 15, 4, 0, 0, {Enter}, Lines(15), 15, 4, {27112}},
        // The refusal leaves no indentation blanks behind in the line.
        SessionCase{"RefusedBreakLeavesTheLineAlone", Lines(14) + "\r\n  ab cd", 15, 6, 0, 0, {Enter},
                    Lines(14) + "\r\n  ab cd", 15, 6, {27112}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- deleting ----
INSTANTIATE_TEST_SUITE_P(
    Deleting, MemoSessions,
    ::testing::Values(
        SessionCase{"DelRemovesTheCharacter", "abc", 1, 2, 0, 0, {Del}, "ac", 1, 2},
        SessionCase{"DelPastTheEndDoesNotJoin", "ab\r\ncd", 1, 5, 0, 0, {Del}, "ab\r\ncd", 1, 5},
        SessionCase{"DelPastTheEndJoinsWithDeleteJoins", "ab\r\ncd", 1, 5, moDeleteJoins, 0, {Del}, "ab  cd", 1, 5},
        SessionCase{"BackspaceDeletesBefore", "abc", 1, 3, 0, 0, {Backspace}, "ac", 1, 2},
        SessionCase{"BackspacePastTheEndOnlyMoves", "ab", 1, 5, 0, 0, {Backspace}, "ab", 1, 4},
        SessionCase{"BackspaceAtTheStartOfTheText", "abc", 1, 1, 0, 0, {Backspace}, "abc", 1, 1},
        SessionCase{"BackspaceJoinsTheLineAbove", "ab\r\ncd", 2, 1, 0, 0, {Backspace}, "abcd", 1, 3},
        SessionCase{"CtrlYEmptiesTheOnlyLine", "abc", 1, 2, 0, 0, "\x19", "", 1, 1},
        SessionCase{"CtrlYRemovesAMiddleLine", "a\r\nb\r\nc", 2, 1, 0, 0, "\x19", "a\r\nc", 2, 1},
        SessionCase{"CtrlYEmptiesTheLastLine", "a\r\nb", 2, 2, 0, 0, "\x19", "a\r\n", 2, 1},
        SessionCase{"DeleteToEnd", "abcdef", 1, 3, 0, 0, {CtrlQ, 0x1519}, "ab", 1, 3},
        SessionCase{"DeleteToEndPastTheEnd", "ab", 1, 4, 0, 0, {CtrlQ, 0x1519}, "ab", 1, 4},
        SessionCase{"CtrlTWordAndItsBlanks", "foo bar", 1, 1, 0, 0, "\x14", "bar", 1, 1},
        SessionCase{"CtrlTRestOfAWord", "foo bar", 1, 2, 0, 0, "\x14", "fbar", 1, 2},
        SessionCase{"CtrlTPunctuationRunIsOneWord", "foo...bar", 1, 4, 0, 0, "\x14", "foobar", 1, 4},
        SessionCase{"CtrlTOnBlanksDeletesOnlyBlanks", "foo   bar", 1, 4, 0, 0, "\x14", "foobar", 1, 4},
        SessionCase{"CtrlTWordStopsAtPunctuation", "ab,cd", 1, 1, 0, 0, "\x14", ",cd", 1, 1},
        SessionCase{"CtrlTHighBytesAreWordCharacters", "\x82t\xE9 x", 1, 1, 0, 0, "\x14", "x", 1, 1},
        SessionCase{"CtrlTAtTheEndJoins", "ab\r\ncd", 1, 3, 0, 0, "\x14", "abcd", 1, 3},
        SessionCase{"CtrlTPastTheEndJoinsAtTheCursor", "ab\r\ncd", 1, 5, 0, 0, "\x14", "ab  cd", 1, 5},
        SessionCase{"CtrlTOnTheLastLinePastTheEnd", "ab", 1, 5, 0, 0, "\x14", "ab", 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- moving ----
INSTANTIATE_TEST_SUITE_P(
    Moving, MemoSessions,
    ::testing::Values(
        SessionCase{"WordRightToTheNextWord", "foo bar baz", 1, 1, 0, 0, "\x06", "foo bar baz", 1, 5},
        SessionCase{"WordRightOverPunctuation", "foo, bar", 1, 1, 0, 0, "\x06", "foo, bar", 1, 6},
        SessionCase{"WordRightStopsAfterTheEnd", "foo bar", 1, 5, 0, 0, "\x06", "foo bar", 1, 8},
        SessionCase{"WordRightPastTheEndGoesDown", "foo\r\nbar", 1, 4, 0, 0, "\x06", "foo\r\nbar", 2, 1},
        SessionCase{"WordLeftToTheWordStart", "foo bar baz", 1, 10, 0, 0, "\x01", "foo bar baz", 1, 9},
        SessionCase{"WordLeftFromPastTheEnd", "foo bar", 1, 20, 0, 0, "\x01", "foo bar", 1, 5},
        SessionCase{"WordLeftOverPunctuation", "foo, bar", 1, 6, 0, 0, "\x01", "foo, bar", 1, 1},
        SessionCase{"WordLeftAtColumnOneGoesUp", "foo\r\nbar", 2, 1, 0, 0, "\x01", "foo\r\nbar", 1, 4},
        SessionCase{"LeftAtColumnOneStays", "foo\r\nbar", 2, 1, 0, 0, {Left}, "foo\r\nbar", 2, 1},
        SessionCase{"LeftAtColumnOneWrapsWithLeftWraps", "foo\r\nbar", 2, 1, moLeftWraps, 0, {Left}, "foo\r\nbar", 1,
                    4},
        SessionCase{"RightStopsOnePastRightMargin", "ab", 1, 78, 0, 0, {Right, Right, Right}, "ab", 1, 79},
        SessionCase{"EndAndHome", "abc", 1, 2, 0, 0, {End}, "abc", 1, 4},
        SessionCase{"UpOnTheFirstLineStays", "abc\r\nd", 1, 2, 0, 0, {Up}, "abc\r\nd", 1, 2},
        SessionCase{"DownKeepsTheColumn", "abc\r\nd", 1, 3, 0, 0, {Down}, "abc\r\nd", 2, 3},
        SessionCase{"PageDownMakesTheLastLineTheTop", Lines(5), 1, 1, 0, 0, {PgDn}, Lines(5), 5, 1},
        SessionCase{"PageDownReadOnlyShortTextStays", Lines(5), 1, 1, moReadOnly, 0, {PgDn}, Lines(5), 1, 1},
        SessionCase{"TextEndAndStart", Lines(5), 2, 1, 0, 0, {CtrlPgDn}, Lines(5), 5, 3},
        SessionCase{"TextStart", Lines(5), 4, 2, 0, 0, {CtrlPgUp}, Lines(5), 1, 1},
        SessionCase{"RestoreUndoesTheLineEdits", "abc\r\nx", 1, 2, 0, 0, KeyScript("QQ") + KeyScript{CtrlQ, 0x260C}, "abc\r\nx", 1,
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tab ----
INSTANTIATE_TEST_SUITE_P(
    Tab, MemoSessions,
    ::testing::Values(
        SessionCase{"InAnEmptyLineOnlyMoves", "", 1, 1, 0, 0, {Tab}, "", 1, 9},
        SessionCase{"InsideTheLineInsertsBlanks", "abcdef", 1, 2, 0, 0, {Tab}, "a       bcdef", 1, 9},
        SessionCase{"FromATabStopToTheNext", "abcdefghij", 1, 9, 0, 0, {Tab}, "abcdefgh        ij", 1, 17},
        SessionCase{"OvertypeOnlyMoves", "abcdef", 1, 2, 0, moInsert, {Tab}, "abcdef", 1, 9},
        SessionCase{"PastTheWrapMarginDoesNothing", std::string(75, 'x'), 1, 73, 0, 0, {Tab}, std::string(75, 'x'),
                    1, 73},
        SessionCase{"NeverAByte09", "ab", 1, 3, 0, 0, {Tab, 'c'}, "ab      c", 1, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- literal entry ----
INSTANTIATE_TEST_SUITE_P(
    Literal, MemoSessions,
    ::testing::Values(
        SessionCase{"CtrlGTypesItsByte", "", 1, 1, 0, 0, {CtrlP, 0x2207}, "\x07", 1, 2},
        SessionCase{"CtrlJTypesNothing", "ab", 1, 2, 0, 0, {CtrlP, 0x240A}, "ab", 1, 2},
        SessionCase{"EndOfTextByteTypesNothing", "ab", 1, 2, 0, 0, {CtrlP, 0x2C1A}, "ab", 1, 2},
        SessionCase{"CarriageReturnIsANewLine", "ab", 1, 2, 0, 0, {CtrlP, 0x320D}, "a\r\nb", 2, 1},
        SessionCase{"ABoundKeyIsTypedNotRun", "ab", 1, 2, 0, 0, {CtrlP, 0x1519}, "a\x19" "b", 1, 3},
        SessionCase{"NulIsTyped", "ab", 1, 2, 0, 0, {CtrlP, 0x0300}, "a\x00" "b"s, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- read-only ----
INSTANTIATE_TEST_SUITE_P(
    ReadOnly, MemoSessions,
    ::testing::Values(SessionCase{"EditsAreIgnoredMovesWork", "abc\r\ndef", 1, 1, moReadOnly, 0,
                                  KeyScript("xy") + KeyScript{Enter, Del, Tab, Backspace, Down, Right} + KeyScript("\x19\x14\x02") +
                                      KeyScript{CtrlK, 0x2207, Ins, CtrlP, 0x2207},
                                  "abc\r\ndef", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- commands that end the loop ----

TEST_F(MemoSessionTest, EndingCommandsCommitTheLine) {
  MemoDispatcher.AddBinding(cmdSaveFile, 1, F2, 0);
  MemoDispatcher.AddBinding(cmdUserF3, 1, F3, 0);
  MemoDispatcher.AddBinding(250, 1, F5, 0);
  MemoDispatcher.AddBinding(60, 1, F6, 0);
  MemoDispatcher.AddBinding(61, 1, F7, 0);
  ASSERT_EQ(MemoDispatcher.Status, 0);
  CommandSet exits;
  exits.Add(60);
  struct Case {
    KeyWord key;
    CommandCode command;
    const char* text;
  } cases[] = {
      {Esc, cmdQuit, "a"}, {F2, cmdSaveFile, "aa"}, {F3, cmdUserF3, "aaa"}, {F5, 250, "aaaa"},
      {F6, 60, "aaaaa"},  // a member of ExitCommands ends the loop, committed
  };
  MakeFlowMemo("");
  memo.SetExitCommands(&exits);
  for (const Case& c : cases) {
    // 61 is neither handled nor an exit: it is ignored.
    EXPECT_EQ(Run(KeyScript("a") + KeyScript{F7, c.key}), c.command) << c.text;
    EXPECT_EQ(TextOf(memo), c.text);
    EXPECT_EQ(memo.OrigText.View(), c.text);  // committed
  }
  memo.SetExitCommands(nullptr);
}

TEST_F(MemoSessionTest, ReadOnlyStillEndsOnQuitAndF3ButNotOnF2) {
  MemoDispatcher.AddBinding(cmdSaveFile, 1, F2, 0);
  MemoDispatcher.AddBinding(cmdUserF3, 1, F3, 0);
  MakeFlowMemo("abc");
  memo.SetOptions(moReadOnly);
  EXPECT_EQ(Run({F2, 'x', F3}), cmdUserF3);
  EXPECT_EQ(Run({F2, Esc}), cmdQuit);
  EXPECT_EQ(TextOf(memo), "abc");
  EXPECT_FALSE(memo.TestOptions(moModified));
}

TEST_F(MemoSessionTest, AFullLineRefusesAnInsertInsteadOfLosingItsLastByte) {
  MakeFlowMemo(std::string(77, 'a') + "Z");
  Place(1, 5);
  // 177 insertions at column 5, where no wrap can start, make the line
  // 255 bytes long.
  KeyScript fill;
  for (int i = 0; i < 177; ++i) fill = fill + KeyScript{'b', Left};
  // One more is refused with a beep (in the same session: a new one would
  // break the long line at RightMargin as it loads it).
  Run(fill + KeyScript("c"));
  EXPECT_EQ(memo.LineLength(1), 255);
  EXPECT_EQ(memo.GetLine(1).View().substr(0, 5), "aaaab");
  EXPECT_EQ(TextOf(memo).back(), 'Z');
  EXPECT_EQ(TextOf(memo).find('c'), std::string::npos);
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoSessionTest, LongLineMadeBeforeTheMarginIsBrokenWhenTheCursorComesBack) {
  MakeFlowMemo(A77 + "\r\nnext");
  Place(1, 1);
  // Insertions before the wrap margin make the line 82 long without a wrap;
  // entering it again breaks it at RightMargin with the message.
  Run("bcdef");
  EXPECT_EQ(memo.LineLength(1), 82);
  EXPECT_TRUE(ShownErrors.empty());
  Run({Down, Up});
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  EXPECT_EQ(memo.LineLength(1), 77);
  EXPECT_EQ(Line(2), "aaaaa");
  EXPECT_EQ(Line(3), "next");
}

// At the line limit no line can be broken, so no line may grow past the
// right margin either: the typing that would make it longer is refused with
// the line limit's message, wherever the cursor stands. A line made too
// long before the limit was reached stays as it is (the break it would need
// is refused), and the text never gets a 16th line.
TEST_F(MemoSessionTest, AtTheLineLimitNoLineGrowsPastTheMargin) {
  MakeFlowMemo("");
  Run(KeyScript(std::string(15 * 77, 'x')) + KeyScript({Up, Home}) + KeyScript("abcde") + KeyScript({Down, Up, End}) +
      KeyScript("yz"));
  EXPECT_EQ(memo.LineCount, 15);
  EXPECT_EQ(Line(14), "a" + std::string(77, 'x'));
  for (int n = 1; n <= memo.LineCount; ++n) EXPECT_LE(memo.LineLength(static_cast<std::uint16_t>(n)), 78) << n;
  EXPECT_EQ(Codes(), (std::vector<ErrorCode>{27112, 27112, 27112, 27112, 27112, 27112}));
  EXPECT_TRUE(CheckInvariants(memo));

  // Made too long while there was room for lines, then the limit reached.
  MakeFlowMemo(Lines(13) + "\r\n" + A77);
  Place(14, 1);
  ShownErrors.clear();
  Run(KeyScript("bcdef") + KeyScript({PgUp}) + KeyScript({Enter}) + KeyScript({PgDn}));
  EXPECT_EQ(memo.LineCount, 15);
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27112});
  EXPECT_EQ(memo.LineLength(15), 82);
}

TEST_F(MemoSessionTest, BackspaceJoinPastRightMarginIsBrokenAgain) {
  const std::string first = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";  // 49
  const std::string second = "bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb";         // 39
  MakeFlowMemo(first + "\r\n" + second);
  Place(2, 1);
  Run({Backspace});
  const std::string joined = first + second;
  // Broken at its last blank within 78: the blank in column 74 starts the
  // new line.
  EXPECT_EQ(Line(1), joined.substr(0, 73));
  EXPECT_EQ(Line(2), joined.substr(73));
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_EQ(memo.CurColumn, 50);
}

TEST_F(MemoSessionTest, ToggleCommandsAndTheSecondKeyFolded) {
  MakeFlowMemo("");
  // ^O ^I, ^O i and ^O I all toggle auto-indent; ^O ^W / w / W word wrap.
  for (KeyWord second : {KeyWord{0x1709}, KeyWord{'i'}, KeyWord{'I'}}) {
    const bool before = memo.TestOptions(moAutoIndent);
    Run({CtrlO, second});
    EXPECT_NE(memo.TestOptions(moAutoIndent), before) << second;
  }
  for (KeyWord second : {KeyWord{0x1117}, KeyWord{'w'}, KeyWord{'W'}}) {
    const bool before = memo.TestOptions(moWordWrap);
    Run({CtrlO, second});
    EXPECT_NE(memo.TestOptions(moWordWrap), before) << second;
  }
}

TEST_F(MemoSessionTest, InsertToggleShowsItsCursorAndTheKeyboardFlag) {
  MakeFlowMemo("");
  Run({});
  EXPECT_TRUE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, InsertCursorType);
  Run({Ins});
  EXPECT_FALSE(memo.TestOptions(moInsert));
  EXPECT_FALSE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, OvertypeCursorType);
  Run({0x2F16});  // ^V
  EXPECT_TRUE(memo.TestOptions(moInsert));
  EXPECT_TRUE(KeyboardInsertState);
  EXPECT_EQ(memo.CursorType, InsertCursorType);
}

TEST_F(MemoSessionTest, LiteralEntryIsRefusedWhenControlCharactersWouldNotShow) {
  MakeFlowMemo("ab");
  memo.ControlColors = memo.TextColors;
  Place(1, 2);
  Run({CtrlP, 0x2207, 'x'});
  // ^P became nothing; ^G was then read as a command (delete character).
  EXPECT_EQ(TextOf(memo), "ax");
}

// A stop request (a signal, the terminal gone) while the memo waits for the
// key after ^P quits the memo as at any other moment: the Ctrl-Break that
// stands for it is no character of the text.
TEST_F(MemoSessionTest, AStopRequestAfterALiteralQuitsWithoutTypingIt) {
  MakeFlowMemo("");
  host.StopAfter(3);
  EXPECT_EQ(Run({'a', 'b', CtrlP, 'x'}), cmdQuit);
  EXPECT_EQ(TextOf(memo), "ab");
  EXPECT_TRUE(memo.TestOptions(moModified));
  EXPECT_EQ(host.KeysLeft(), 1u);
}

TEST_F(MemoSessionTest, ThePendingErrorStopsTheLoopBeforeAnyCommand) {
  MakeFlowMemo("abc");
  memo.ReportError(8, "Insufficient memory");
  EXPECT_EQ(Run("xyz"), cmdNotProcessed);
  EXPECT_EQ(TextOf(memo), "abc");
  EXPECT_EQ(host.KeysLeft(), 3u);
}

TEST_F(MemoSessionTest, TooManyLinesAreReportedAtTheStartAndEditingGoesOn) {
  MakeFlowMemo(Lines(17));
  Run("x");
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27113});
  EXPECT_EQ(Line(1), "xL1");
  // Only new line breaks are refused.
  Run({Enter});
  EXPECT_EQ(Codes(), (std::vector<ErrorCode>{27113, 27113, 27112}));
}

// A current line too long to stay is broken when the loop starts; before
// the first command the window shows the text as it is after the break,
// the rows below the line included.
TEST_F(MemoSessionTest, ALineBrokenAtTheStartIsShownBeforeTheFirstCommand) {
  const std::string first = std::string(70, 'a') + " " + std::string(20, 'b');
  MakeFlowMemo(first + "\r\nsecond\r\nthird");
  const unsigned presents = host.presents;
  Run({});  // the end of the script quits at the first key read
  EXPECT_EQ(host.presents, presents + 1) << "one frame, at the first key read";
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27111});
  auto shownRow = [&](int row) {
    std::string s;
    for (int col = 2; col <= 79; ++col) s += static_cast<char>(host.shown[(row - 1) * 80 + col - 1].Ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(shownRow(9), std::string(70, 'a'));
  EXPECT_EQ(shownRow(10), " " + std::string(20, 'b'));
  EXPECT_EQ(shownRow(11), "second");
  EXPECT_EQ(shownRow(12), "third");
}

// A line longer than 255 bytes that cannot be broken (no room for a line
// break) is loaded as its first 255 bytes. The blanks that end that part
// lie inside the line: passing over it changes nothing.
TEST_F(MemoSessionTest, PassingOverAnUnbreakableLongLineChangesNothing) {
  const std::string text =
      "x\r\n" + std::string(250, 'a') + std::string(10, ' ') + std::string(40, 'b') + "\r\ny";
  MakeFlowMemo(text, static_cast<std::uint16_t>(text.size() + 2));
  Run({Down, Down});
  EXPECT_EQ(TextOf(memo), text);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_EQ(memo.CurLine, 3);
  // And back up over it.
  Run({Up, Up});
  EXPECT_EQ(TextOf(memo), text);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_TRUE(CheckInvariants(memo));
}

// The screen and the status line after a session, as the flow sets them up.
TEST_F(MemoSessionTest, ScreenAndStatusLineFollowTheTyping) {
  MakeFlowMemo("");
  memo.SetStatusRoutine(MemoStatusLine);
  StatusRow = MemoRowSetting{25, {0x1F, 0x0F}};
  Run("abc" + KeyScript{Enter} + "  de");
  EXPECT_EQ(RowText(9, 2, 6), "abc  ");
  EXPECT_EQ(RowText(10, 2, 7), "  de  ");
  // The last status line shown, before the quit.
  EXPECT_EQ(RowText(25, 1, 31), " Line: 2      Column: 5      0%");
  EXPECT_EQ(RowText(25, 76, 79), "SAVE");
  EXPECT_EQ(AttrAt(1, 25), 0x1Fu);
}

}  // namespace
