// Unit tests of the memo's text buffer: counting, the line index and its
// cache, loading and committing the current line, the limits and their
// messages, and the hooks every primitive calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

using namespace std::string_literals;

// ---- counting a text ----

struct CountCase {
  // Shown when a case fails and also used as the test's name suffix, so it has to be unique in the
  // suite and made of letters, digits or underscores.
  const char* name;
  std::string bytes;  // the buffer contents (no 0x1A appended)
  // Size of the whole buffer, which may exceed the bytes given; the test fills the rest with 'z'.
  std::uint16_t size;
  // Counts the 0x1A as well, so an empty text has length 1 and "ab\r\ncd" has length 7.
  std::uint16_t textLength;
  std::int32_t lineCount;
  std::vector<std::uint16_t> starts;  // where each line starts
};

// googletest finds this by argument-dependent lookup and uses it to describe a failing case;
// PrintToString escapes the control bytes in the text.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.bytes) << " in a buffer of " << c.size;
}

class MemoCountTest : public MemoTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MemoCountTest, CountsTheTextUpToItsFirstEndByte) {
  const CountCase& c = GetParam();
  // The filler is a printable letter, not zero, so counting on beyond the end byte would show up
  // as a longer text.
  buffer.assign(c.size, 'z');
  // The copy is cut to the buffer size, so a case with more bytes than its buffer cannot write
  // past the vector.
  std::memcpy(buffer.data(), c.bytes.data(), std::min<std::size_t>(c.bytes.size(), c.size));
  ASSERT_TRUE(memo.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, buffer.data(), c.size));
  EXPECT_EQ(memo.TextLength, c.textLength);
  EXPECT_EQ(memo.LineCount, c.lineCount);
  // TextLength includes the end byte, so the last counted cell must hold it. For NoEndByteIsEmpty
  // this means Init itself put a 0x1A into the first cell, because the fifty bytes given contain
  // none.
  EXPECT_EQ(memo.Buffer[memo.TextLength - 1], 0x1A);
  // Lines are numbered from 1 and the vector from 0, hence i + 1.
  for (std::size_t i = 0; i < c.starts.size(); ++i)
    EXPECT_EQ(memo.LineOffset(static_cast<std::uint16_t>(i + 1)), c.starts[i]) << "line " << i + 1;
  EXPECT_TRUE(CheckInvariants(memo));
  EXPECT_EQ(memo.CurLine, 1);
  EXPECT_EQ(memo.CurColumn, 1);
  // Attaching a text is not an edit, even where Init had to write the end byte.
  EXPECT_FALSE(memo.TestOptions(moModified));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoCountTest,
    ::testing::Values(
        CountCase{.name = "EmptyBuffer", .bytes = "\x1A"s, .size = 100, .textLength = 1, .lineCount = 1, .starts = {1}},
        CountCase{.name = "NoEndByteIsEmpty", .bytes = std::string(50, 'a'), .size = 50, .textLength = 1,
            .lineCount = 1, .starts = {1}},
        CountCase{.name = "TwoLines", .bytes = "ab\r\ncd\x1A"s, .size = 100, .textLength = 7, .lineCount = 2,
            .starts = {1, 5}},
        CountCase{.name = "LoneLfIsACharacter", .bytes = "ab\ncd\x1A"s, .size = 100, .textLength = 6, .lineCount = 1,
            .starts = {1}},
        CountCase{.name = "LoneCrIsACharacter", .bytes = "ab\rcd\x1A"s, .size = 100, .textLength = 6, .lineCount = 1,
            .starts = {1}},
        CountCase{.name = "CrBeforeTheBreak", .bytes = "a\r\r\nb\x1A"s, .size = 100, .textLength = 6, .lineCount = 2,
            .starts = {1, 5}},
        CountCase{.name = "LfAfterTheBreak", .bytes = "a\r\n\nb\x1A"s, .size = 100, .textLength = 6, .lineCount = 2,
            .starts = {1, 4}},
        CountCase{.name = "EmptyLines", .bytes = "\r\n\r\n\x1A"s, .size = 100, .textLength = 5, .lineCount = 3,
            .starts = {1, 3, 5}},
        CountCase{.name = "BytesAfterTheEndIgnored", .bytes = "ab\x1A\r\ncd\x1A"s, .size = 100, .textLength = 3,
            .lineCount = 1, .starts = {1}},
        CountCase{.name = "EndByteInLastCell", .bytes = "abc\x1A"s, .size = 4, .textLength = 4, .lineCount = 1,
            .starts = {1}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the line index and its cache ----

TEST_F(MemoTest, LineOffsetAgreesWithAScanInAnyOrderOfRequests) {
  // 200 lines of varying length, with lone CRs and LFs sprinkled in.
  std::string text;
  // The expected starts are noted while the text is built, so they do not depend on the code under
  // test.
  std::vector<std::uint16_t> starts;
  for (int i = 0; i < 200; ++i) {
    starts.push_back(static_cast<std::uint16_t>(text.size() + 1));
    text += std::string(static_cast<std::size_t>(i % 7), 'x');
    // The LF must be added before the CR. On lines where both apply (i = 0, 15, 30 and so on) the
    // opposite order would form a CR LF pair, and the text would have more than 200 lines.
    if (i % 5 == 0) text += "\n";
    if (i % 3 == 0) text += "\r";
    if (i < 199) text += "\r\n";
  }
  Make(text, 4000);
  ASSERT_EQ(memo.LineCount, 200);
  // The order mixes neighbours, long jumps both ways, the first and last lines, and repeats, so
  // the search starts from many different cache positions.
  const int order[] = {1, 2, 3, 50, 49, 10, 200, 199, 7, 150, 151, 60, 20, 100, 45, 1, 200, 101, 33, 34, 2};
  for (int n : order) {
    EXPECT_EQ(memo.LineOffset(static_cast<std::uint16_t>(n)), starts[n - 1]) << "line " << n;
    // A request moves the cache to the line asked for, which makes the next request start from
    // there.
    EXPECT_EQ(memo.CacheLine, n);
    EXPECT_TRUE(CheckInvariants(memo));
  }
  // Lengths, from wherever the cache stands.
  for (int n : {120, 3, 77, 200}) {
    // starts is 0-based, so starts[n] is where line n + 1 begins, and taking off 2 skips the CR
    // LF. The last line ends at the 0x1A, whose 1-based offset is TextLength. For "ab\r\ncd" that
    // gives 5 - 2 - 1 = 2 and 7 - 5 = 2.
    const std::uint16_t end = n < 200 ? starts[n] - 2 : memo.TextLength;
    EXPECT_EQ(memo.LineLength(static_cast<std::uint16_t>(n)), end - starts[n - 1]) << "line " << n;
  }
  // A line number past the end is answered with length 0, not an error.
  EXPECT_EQ(memo.LineLength(201), 0);
}

TEST_F(MemoTest, GetLineCutsTo254ButLineLengthTellsAll) {
  Make("end\r\n" + std::string(300, 'q'));  // only line 1 is loaded (and broken) on attach
  EXPECT_EQ(memo.LineLength(2), 300);
  EXPECT_EQ(memo.GetLine(2).Len, 254);
  EXPECT_EQ(memo.GetLine(1).View(), "end");
  // The text has two lines, so asking for a third gives an empty string.
  EXPECT_EQ(memo.GetLine(3).Len, 0);
}

// ---- loading a line with the hard break ----

struct BreakCase {
  const char* name;
  std::string line;
  // Column 1-based. Without a usable blank the break goes before this column, so margin 78 leaves
  // 77 characters on the first line.
  std::uint8_t margin;
  // Blanks directly before the break are dropped, while the blank at the break opens the second
  // line. With "one two three four" and margin 10 the last blank up to column 10 is in column 8,
  // which gives "one two" and " three four".
  std::string first, second;  // the two lines after the load
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.line) << ", margin " << int{c.margin};
}

class MemoBreakTest : public MemoTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(MemoBreakTest, LoadWithEnforceBreaksAtTheLastBlankUpToTheMargin) {
  const BreakCase& c = GetParam();
  Make("top\r\n" + c.line);
  memo.SetRightMargin(c.margin);
  memo.LoadLine(2, true);
  EXPECT_EQ(memo.LineCount, 3);
  EXPECT_EQ(memo.GetLine(2).View(), c.first);
  EXPECT_EQ(memo.GetLine(3).View(), c.second);
  // The loaded line holds the shortened first part, so a later commit does not put the long line
  // back.
  EXPECT_EQ(memo.LineText.View(), c.first);
  EXPECT_TRUE(memo.NeedRedraw);
  ASSERT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(ShownErrors[0].Code, 27111);
  EXPECT_EQ(ShownErrors[0].Message, "Line too long, carriage return inserted");
  EXPECT_TRUE(CheckInvariants(memo));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, MemoBreakTest,
    ::testing::Values(
        BreakCase{.name = "NoBlankBreaksBeforeTheMargin", .line = std::string(100, 'a'), .margin = 78,
            .first = std::string(77, 'a'), .second = std::string(23, 'a')},
        BreakCase{.name = "BlankAtMarginStartsTheNewLine", .line = "abcde  fghijk", .margin = 7, .first = "abcde",
            .second = " fghijk"},
        BreakCase{.name = "LastBlankWithinTheMargin", .line = "one two three four", .margin = 10, .first = "one two",
            .second = " three four"},
        BreakCase{.name = "BlankInColumnOneIsNeverTheBreak", .line = " abcdefgh", .margin = 4, .first = " ab",
            .second = "cdefgh"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(MemoTest, AttachBreaksTheFirstLineWithoutAMessage) {
  Make(std::string(300, 'w'));
  EXPECT_EQ(memo.LineCount, 2);
  // 300 characters without a blank break into 253 and 47.
  EXPECT_EQ(memo.LineText.Len, 253);  // before column 254, the margin after construction
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_FALSE(memo.TestOptions(moQuiet));
  EXPECT_TRUE(CheckInvariants(memo));
}

// With false the margin of 78 is not applied, so 200 characters load whole and without a message.
TEST_F(MemoTest, LoadWithoutEnforceKeepsLinesUpTo255) {
  Make("x\r\n" + std::string(200, 'b'));
  memo.SetRightMargin(78);
  memo.LoadLine(2, false);
  EXPECT_EQ(memo.LineCount, 2);
  EXPECT_EQ(memo.LineText.Len, 200);
  EXPECT_TRUE(ShownErrors.empty());
}

// A line too long for its limit that cannot be broken is loaded as its
// first 255 bytes and nothing in the buffer changes; an edit of it later
// replaces only the loaded part, so the rest of the line survives.
TEST_F(MemoTest, UnbreakableLongLineIsLoadedCutAndKeepsItsTail) {
  // The letter changes at byte 251, so the loaded 255 bytes end in five 'b' and the other 45 stay
  // in the buffer alone.
  const std::string longLine = std::string(250, 'a') + std::string(50, 'b');
  Make("top\r\n" + longLine);
  memo.SetMaxLines(1);  // even the raise to 2 cannot take a third line
  // Messages from the setup must not count towards the single one expected from the load.
  ShownErrors.clear();
  const std::string before = TextOf(memo);
  memo.LoadLine(2, true);
  EXPECT_EQ(TextOf(memo), before);
  EXPECT_EQ(memo.LineText.Len, 255);
  EXPECT_EQ(memo.LineText.View(), longLine.substr(0, 255));
  ASSERT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(ShownErrors[0].Code, 27112);  // no claim of an inserted carriage return
  EXPECT_TRUE(CheckInvariants(memo));

  // Ten of the 255 loaded bytes go, leaving 245. The commit puts these in place of the 255 stored
  // ones, and the 45 bytes behind them follow, so the line is then 290 long.
  memo.LineDelete(1, 10);
  memo.CommitLine(false);
  EXPECT_EQ(TextOf(memo), "top\r\n" + longLine.substr(10));
  EXPECT_EQ(memo.LineCount, 2);
  EXPECT_EQ(memo.LineText.View(), longLine.substr(10, 255));  // as much of it as fits
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoTest, UnbreakableForLackOfRoomChangesNothing) {
  const std::string text = "top\r\n" + std::string(100, 'c');
  // A break needs two more bytes, CR and LF: 105 of text, 1 for the end byte and 2 for the break
  // make 108, one more than the 107 here.
  Make(text, static_cast<std::uint16_t>(text.size() + 2));  // the 0x1A and one spare byte
  memo.SetRightMargin(60);
  ShownErrors.clear();
  memo.LoadLine(2, true);
  EXPECT_EQ(TextOf(memo), text);
  // At 100 bytes the line is over the margin but can still be held, so it is loaded whole.
  EXPECT_EQ(memo.LineText.Len, 100);
  ASSERT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(ShownErrors[0].Message, "Edit buffer is full");
  EXPECT_FALSE(memo.CommandOk);
  EXPECT_TRUE(CheckInvariants(memo));
}

// ---- commit, room and limits ----

TEST_F(MemoTest, CommitWritesTheEditedLineBackAndMarksTheText) {
  Make("one\r\ntwo\r\nthree");
  memo.GotoLine(2, true);
  memo.LineInsert(4, "-and-a-half");
  // Until the commit the edit lives in LineText alone; the buffer and its changed marker are
  // untouched.
  EXPECT_FALSE(memo.TextChanged);
  memo.CommitLine(true);
  EXPECT_EQ(TextOf(memo), "one\r\ntwo-and-a-half\r\nthree");
  EXPECT_TRUE(memo.TextChanged);
  EXPECT_TRUE(memo.TestOptions(moModified));
  EXPECT_TRUE(CheckInvariants(memo));
  // The first commit made the line longer, this one makes it shorter, so the text behind it has to
  // move in both directions.
  memo.LineText.Assign("2");
  memo.CommitLine(true);
  EXPECT_EQ(TextOf(memo), "one\r\n2\r\nthree");
  EXPECT_TRUE(CheckInvariants(memo));
}

// The markers depend on a difference between the loaded line and the stored one, not on a commit
// having been called.
TEST_F(MemoTest, CommitOfAnUnchangedLineChangesNothing) {
  Make("same\r\nline");
  memo.CommitLine(true);
  EXPECT_FALSE(memo.TextChanged);
  EXPECT_FALSE(memo.TestOptions(moModified));
}

TEST_F(MemoTest, HasRoomKeepsTwoSpareBytesCountingTheUncommittedGrowth) {
  Make("abcd", 10);              // TextLength 5
  EXPECT_TRUE(memo.HasRoom(3));  // 5 + 2 + 3 = 10
  EXPECT_TRUE(ShownErrors.empty());
  memo.LineInsert(5, 'e');  // one byte of uncommitted growth
  // The inserted byte is not in TextLength yet but counts: 5 + 1 + 2 + 3 = 11 is over 10, while a
  // request for 2 comes to exactly 10 and passes.
  EXPECT_FALSE(memo.HasRoom(3));
  ASSERT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(ShownErrors[0].Code, 27110);
  EXPECT_EQ(ShownErrors[0].Message, "Edit buffer is full");
  EXPECT_TRUE(memo.HasRoom(2));
}

// The limit is checked before anything is written, so a refused split leaves both the bytes and
// the line count as they were.
TEST_F(MemoTest, SplitAtTheLineLimitIsRefusedAndChangesNothing) {
  Make("a\r\nb\r\nc");
  memo.SetMaxLines(3);
  memo.GotoLine(3, true);
  memo.SplitLine(3, 1);
  EXPECT_FALSE(memo.CommandOk);
  EXPECT_EQ(memo.LineCount, 3);
  EXPECT_EQ(TextOf(memo), "a\r\nb\r\nc");
  ASSERT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(ShownErrors[0].Message, "Limit on number of lines has been reached");
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoTest, SplitDropsTheBlanksBeforeTheBreakAndKeepsThoseAfter) {
  Make("abc   def");
  // The blanks are in columns 4 to 6. Those in 4 and 5 are dropped from the end of the first line,
  // and the one in 6 begins the second.
  memo.SplitLine(1, 6);  // before the third blank
  EXPECT_TRUE(memo.CommandOk);
  EXPECT_EQ(TextOf(memo), "abc\r\n def");
  memo.LoadLine(1, true);
  EXPECT_TRUE(CheckInvariants(memo));
  memo.SplitLine(2, 99);  // past the end: a new empty line after it
  EXPECT_EQ(TextOf(memo), "abc\r\n def\r\n");
  EXPECT_EQ(memo.LineCount, 3);
  memo.LoadLine(3, true);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoTest, JoinAndDeleteKeepTheLineIndex) {
  Make("one\r\ntwo\r\nthree\r\nfour");
  memo.JoinLine(3);
  EXPECT_EQ(TextOf(memo), "one\r\ntwothree\r\nfour");
  EXPECT_EQ(memo.LineCount, 3);
  memo.LoadLine(2, true);
  EXPECT_TRUE(CheckInvariants(memo));
  EXPECT_EQ(memo.LineText.View(), "twothree");
  memo.DeleteLine(1);
  EXPECT_EQ(TextOf(memo), "twothree\r\nfour");
  memo.DeleteLine(2);  // the last line is never removed
  EXPECT_EQ(memo.LineCount, 2);
  memo.JoinLine(1);  // no line before line 1
  memo.JoinLine(3);  // no line 3
  EXPECT_EQ(TextOf(memo), "twothree\r\nfour");
  memo.LoadLine(1, true);
  EXPECT_TRUE(CheckInvariants(memo));
}

// Lone CR and LF bytes are characters; when an edit or a join brings a CR
// directly before an LF, the bytes hold a line break there and the line
// count follows them.
TEST_F(MemoTest, ACrMeetingAnLfBecomesALineBreak) {
  Make("ab\rX\ncd");
  EXPECT_EQ(memo.LineCount, 1);
  // The X in column 4 is all that parts the CR from the LF. Once it is gone the commit finds a
  // pair, counts two lines and leaves "ab" loaded as the current one.
  memo.LineDelete(4, 1);
  memo.CommitLine(false);
  EXPECT_EQ(memo.LineCount, 2);
  EXPECT_EQ(memo.LineText.View(), "ab");
  EXPECT_TRUE(CheckInvariants(memo));

  Make("ab\r\r\n\ncd");
  EXPECT_EQ(memo.LineCount, 2);
  // The lines are "ab\r" and "\ncd". Joining removes the CR LF between them, and the CR left over
  // meets the LF, so one break goes, another appears and the count stays 2.
  memo.JoinLine(2);
  EXPECT_EQ(memo.LineCount, 2);
  memo.LoadLine(1, false);
  EXPECT_TRUE(CheckInvariants(memo));
}

// A positive amount opens a gap at the given 1-based offset, a negative one closes that many bytes
// from there. The end byte moves with the text and must survive, so offset plus bytes closed may
// not exceed TextLength.
TEST_F(MemoTest, ShiftTextRefusesMovesOutsideTheBufferOrPastTheEnd) {
  Make("abcdef", 10);                   // TextLength 7
  EXPECT_FALSE(memo.ShiftText(3, 4));   // 11 > 10
  // Closing 5 bytes from offset 3 covers 3 to 7, and the end byte is at 7.
  EXPECT_FALSE(memo.ShiftText(3, -5));  // would close the 0x1A
  // Offsets run from 1 to TextLength, so 0 and 8 are both outside.
  EXPECT_FALSE(memo.ShiftText(0, 1));
  EXPECT_FALSE(memo.ShiftText(8, 1));
  EXPECT_EQ(TextOf(memo), "abcdef");
  // Filling the buffer to its last byte is allowed: 7 + 3 = 10.
  EXPECT_TRUE(memo.ShiftText(3, 3));
  EXPECT_EQ(memo.TextLength, 10);
  EXPECT_EQ(memo.Buffer[9], 0x1A);
  // Now the end byte is at 10, so closing 3 to 9 brings it to 3, the largest close possible from
  // there.
  EXPECT_TRUE(memo.ShiftText(3, -7));
  EXPECT_EQ(memo.TextLength, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(memo.Buffer), 3), "ab\x1A");
}

TEST_F(MemoTest, TrimLineRemovesTrailingBlanksOnly) {
  Make("  text   ");
  EXPECT_EQ(memo.LineText.Len, 9);
  memo.TrimLine();
  EXPECT_EQ(memo.LineText.View(), "  text");
}

TEST(MemoCountIndent, CountsLeadingBlanksOfTheTrimmedLine) {
  // A line of blanks gives 0 because trimming leaves nothing to indent. A tab is not a blank, so "
  // \t x" counts 1.
  const struct {
    const char* s;
    int indent;
  } cases[] = {{"", 0}, {"    ", 0}, {"abc", 0}, {"  abc", 2}, {"   abc  def   ", 3}, {" \t x", 1}};
  for (const auto& c : cases) EXPECT_EQ(MemoEditor::CountIndent(PString(c.s)), c.indent) << '"' << c.s << '"';
}

TEST_F(MemoTest, LineInsertAndDeleteStayWithin255Bytes) {
  Make("");
  memo.LineInsert(5, "ab");  // columns 1..4 become blanks
  EXPECT_EQ(memo.LineText.View(), "    ab");
  // The count is cut to what a line can hold, and text pushed beyond column 255 is lost.
  memo.LineInsert(1, 'x', 300);
  EXPECT_EQ(memo.LineText.Len, 255);
  EXPECT_EQ(memo.LineText.View(), std::string(255, 'x'));  // the old bytes were pushed out
  // Column 256 lies past the last one a line can have, so nothing is inserted.
  memo.LineInsert(256, 'y');
  EXPECT_EQ(memo.LineText.Len, 255);
  // Columns 250 to 255 are the six bytes left to delete; the rest of the count is ignored.
  memo.LineDelete(250, 100);
  EXPECT_EQ(memo.LineText.Len, 249);
  memo.LineDelete(300, 1);
  EXPECT_EQ(memo.LineText.Len, 249);
}

// ---- options, settings and messages ----

TEST_F(MemoTest, OptionsLeaveTheLockedBitsAlone) {
  Make("");
  EXPECT_EQ(memo.Options, 0x0000068Bu);
  // moModified is one of the locked bits, so SetOptions skips it and still sets the other bit
  // passed in the same call.
  memo.SetOptions(moModified | moDeleteJoins);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_TRUE(memo.TestOptions(moDeleteJoins));
  // Written straight to the field, which has no lock; ClearOptions then has to leave this bit
  // standing while it clears moInsert.
  memo.Options |= moQuiet;
  memo.ClearOptions(moQuiet | moInsert);
  EXPECT_TRUE(memo.TestOptions(moQuiet));
  EXPECT_FALSE(memo.TestOptions(moInsert));
  // With several bits the answer is true when all of them are set; here moQuiet is set and
  // moInsert is not.
  EXPECT_FALSE(memo.TestOptions(moInsert | moQuiet));
  memo.SetRightMargin(255);
  // The margin is clamped to 1 to 254 rather than refused.
  EXPECT_EQ(memo.RightMargin, 254);
  memo.SetRightMargin(78);
  EXPECT_EQ(memo.RightMargin, 78);
  memo.SetRightMargin(0);
  EXPECT_EQ(memo.RightMargin, 1);
}

TEST_F(MemoTest, ConstructionDefaults) {
  Make("");
  EXPECT_EQ(memo.MaxLines, 32767);
  EXPECT_EQ(memo.RightMargin, 254);
  EXPECT_EQ(memo.TabSize, 8);
  EXPECT_EQ(memo.WrapMargin, 77);
  EXPECT_EQ(memo.ViewWidth, 78);
  EXPECT_EQ(memo.ControlColors.Color, DefaultColors[1].Color);
  EXPECT_EQ(memo.StatusRoutine, nullptr);
  EXPECT_EQ(memo.UnitCode, 7);
  EXPECT_EQ(memo.WinOptions & 0xFFFF, 0x050Fu);
}

TEST_F(MemoTest, ReportMemoErrorGivesEachCodeItsMessage) {
  Make("");
  const struct {
    ErrorCode code;
    const char* message;
  } cases[] = {{27110, "Edit buffer is full"},
               {27111, "Line too long, carriage return inserted"},
               {27112, "Limit on number of lines has been reached"},
               {27113, "Limit on number of lines has been exceeded"},
               {27114, "Error"},
               {12345, "Error"}};
  for (const auto& c : cases) {
    // The list keeps growing across calls, so it is emptied before each code.
    ShownErrors.clear();
    memo.ReportMemoError(c.code);
    ASSERT_EQ(ShownErrors.size(), 1u);
    EXPECT_EQ(ShownErrors[0].Code, c.code);
    EXPECT_EQ(ShownErrors[0].Message, c.message);
    EXPECT_EQ(memo.PeekError(), 0) << "class 2 codes are cleared after they are shown";
  }
}

// ---- construction and destruction ----

TEST_F(MemoTest, ConstructionFailsWithoutABufferAndLeavesNothing) {
  const long before = alloc_control::Outstanding();
  MemoEditor m;
  EXPECT_FALSE(m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, nullptr, 100));
  EXPECT_EQ(ConstructionStatus, 8100);
  // This buffer is usable, so the second failure comes from the size of 0 alone.
  std::uint8_t b[4] = {0x1A};
  EXPECT_FALSE(m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, b, 0));
  EXPECT_EQ(ConstructionStatus, 8100);
  // Done may follow a failed Init; the allocation count shows that nothing is left over.
  m.Done();
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(MemoTest, ConstructionFailsCleanlyWhenTheWindowLacksMemory) {
  const long before = alloc_control::Outstanding();
  std::uint8_t b[16] = {0x1A};
  // Fails the first allocation, then the second, and so on, so every stage of construction up to
  // the eighth request is cut short once. A failed attempt must give back whatever it had already
  // taken.
  for (unsigned n = 1; n <= 8; ++n) {
    alloc_control::FailAfter(n);
    MemoEditor* m = New<MemoEditor>(std::uint8_t{2}, std::uint8_t{9}, std::uint8_t{79}, std::uint8_t{23}, DefaultColors,
                                    DefaultWindowOptions | OptFramed, b, std::uint16_t{16});
    // Failure injection ends before the cleanup and the checks, so that it cannot reach into them.
    alloc_control::Reset();
    if (m != nullptr) {
      m->Done(true);
      break;  // n is past the last allocation
    }
    EXPECT_EQ(ConstructionStatus, 8) << "allocation " << n;
    EXPECT_EQ(alloc_control::Outstanding(), before) << "allocation " << n;
  }
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(MemoTest, DoneFreesAnOwnedBufferOnceAndNeverTheCallers) {
  const long before = alloc_control::Outstanding();
  std::uint8_t* owned = nullptr;
  ASSERT_TRUE(AllocChecked(owned, 64));
  owned[0] = 0x1A;
  MemoEditor m;
  ASSERT_TRUE(m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, owned, 64));
  // Ownership is given after Init, since Init does not take this bit from the defaults, as the
  // second half of the test shows.
  m.SetOptions(moOwnsBuffer);
  m.Done();
  m.Done();  // safe twice
  EXPECT_EQ(m.Buffer, nullptr);
  EXPECT_EQ(alloc_control::Outstanding(), before);

  // An ownership bit in the defaults is not inherited.
  DefaultMemoOptions |= moOwnsBuffer;
  // This array is on the stack, so a memo that believed it owned it would free memory that never
  // came from the allocator.
  std::uint8_t mine[8] = {0x1A};
  MemoEditor n;
  ASSERT_TRUE(n.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, mine, 8));
  // The defaults are shared by the memos constructed later, so the bit is taken out again as soon
  // as Init has read it.
  DefaultMemoOptions &= ~moOwnsBuffer;
  EXPECT_FALSE(n.TestOptions(moOwnsBuffer));
  n.Done();
}

// ---- the hooks ----

struct HookCall {
  std::string what;
  // What a and b hold depends on the hook: column and delta for CharsChanged, count and 0 for
  // LinesDeleted, column and line length for LineSplit, line count and 0 for LinesJoined.
  int line, a, b;
  friend bool operator==(const HookCall&, const HookCall&) = default;
};
// googletest prints the recorded and expected lists through this when they differ.
std::ostream& operator<<(std::ostream& os, const HookCall& h) {
  return os << h.what << "(" << h.line << ", " << h.a << ", " << h.b << ")";
}

// Stands in for a derived memo and notes the hooks in the order they arrive. Two of them also
// record the state of the text at that moment, which pins down whether the hook runs before or
// after the change.
class RecordingMemo : public MemoEditor {
 public:
  void CharsChanged(std::uint16_t line, int column, int delta) noexcept override {
    calls.push_back({"CharsChanged", line, column, delta});
  }
  void LinesDeleted(std::uint16_t line, std::uint16_t count) noexcept override {
    calls.push_back({"LinesDeleted", line, count, 0});
  }
  void LineSplit(std::uint16_t line, int column) noexcept override {
    // Called before the change: the line is still whole.
    calls.push_back({"LineSplit", line, column, LineLength(line)});
  }
  void LinesJoined(std::uint16_t line) noexcept override {
    // JoinLine on a text of four lines is expected to record 4 here, so the hook runs before the
    // count goes down.
    calls.push_back({"LinesJoined", line, static_cast<int>(LineCount), 0});
  }
  std::vector<HookCall> calls;
};

TEST_F(MemoTest, EveryPrimitiveCallsTheHookThatDescribesItsChange) {
  RecordingMemo m;
  std::string text = "alpha  beta\r\ngamma\r\ndelta   ";
  std::vector<std::uint8_t> b(200, 0);
  std::memcpy(b.data(), text.data(), text.size());
  // The vector is zero-filled and the string carries no end byte, so it is placed by hand for Init
  // to find.
  b[text.size()] = 0x1A;
  ASSERT_TRUE(m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, b.data(), 200));
  m.SetErrorRoutine(RecordError);

  // "alpha" ends in column 5, so the dropped blanks are 6 and 7: LineSplit reports the whole
  // length of 11, then CharsChanged reports -2 at column 6.
  m.SplitLine(1, 8);  // before "beta": the two blanks before it are dropped
  m.JoinLine(4);      // "gamma" + "delta   "
  // The joined line is "gammadelta" and three blanks, so the trim reports -3 at column 11. Moving
  // between lines adds no entry of its own to the list.
  m.GotoLine(3, true);
  m.TrimLine();  // the three trailing blanks
  m.GotoLine(1, true);
  m.DeleteLine(1);
  m.LoadLine(1, true);
  // Changing LineText directly calls no hook; the trim that follows reports -3 at column 5, just
  // after "beta".
  m.LineText.Append("   ");
  m.TrimLine();
  const std::vector<HookCall> expected = {{"LineSplit", 1, 8, 11},   {"CharsChanged", 1, 6, -2},
                                          {"LinesJoined", 4, 4, 0},  {"CharsChanged", 3, 11, -3},
                                          {"LinesDeleted", 1, 1, 0}, {"CharsChanged", 1, 5, -3}};
  EXPECT_EQ(m.calls, expected);
  EXPECT_EQ(TextOf(m), "beta\r\ngammadelta");
  m.Done();
}

TEST_F(MemoTest, LoadLineBreakTellsTheHooks) {
  RecordingMemo m;
  std::string text = "abcdefghij";
  std::vector<std::uint8_t> b(100, 0);
  std::memcpy(b.data(), text.data(), text.size());
  b[text.size()] = 0x1A;
  ASSERT_TRUE(m.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions, b.data(), 100));
  m.SetErrorRoutine(RecordError);
  // Set after Init, because construction puts the margin at 254, where a line of ten characters
  // would not break.
  m.SetRightMargin(6);
  // Drops whatever was recorded up to here, so the list holds the load's calls alone.
  m.calls.clear();
  m.LoadLine(1, true);
  // No blank was dropped at this break, yet CharsChanged still follows LineSplit, with a delta of
  // 0; an override must accept that value.
  const std::vector<HookCall> expected = {{"LineSplit", 1, 6, 10}, {"CharsChanged", 1, 6, 0}};
  EXPECT_EQ(m.calls, expected);
  EXPECT_EQ(TextOf(m), "abcde\r\nfghij");
  m.Done();
}

}  // namespace
