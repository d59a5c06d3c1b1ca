// Word wrap and reformat: FindWrapPoint on single lines, and scripted
// reformat sessions (^B for the paragraph, ^K ^G for the whole text).
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

using namespace kb;

constexpr KeyWord CtrlK = 0x250B;

TEST(FindWrapPoint, TheFirstWordToMove) {
  struct Case {
    const char* name;
    std::string line;
    int margin;
    int point;
  } cases[] = {
      {"fits", "abc def", 7, 0},
      {"word crossing moves whole", "abc defgh", 6, 5},
      {"word ending at the margin stays", "abc def ghi", 7, 9},
      {"blank at the margin", "abc def ghi", 8, 9},
      {"several blanks before the word", "abc   defgh", 7, 7},
      {"word from column 1 is cut", "abcdefghij", 4, 5},
      {"trailing blanks after the margin", "abcdef   ", 6, 0},
      {"indented long word", "  abcdefghij", 5, 3},
      {"margin 0 counts as 1", "ab", 0, 2},
  };
  for (const Case& c : cases) {
    MemoEditor m;
    m.LineText = PString(c.line);
    m.WrapMargin = static_cast<std::uint8_t>(c.margin);
    EXPECT_EQ(m.FindWrapPoint(), c.point) << c.name;
  }
}

// Greedy filling of words into lines of at most `width` characters, the
// result a reformat must give for a paragraph of single-blank words.
std::vector<std::string> Fill(const std::vector<std::string>& words, std::size_t width) {
  std::vector<std::string> lines{""};
  for (const std::string& w : words) {
    if (lines.back().empty()) {
      lines.back() = w;
    } else if (lines.back().size() + 1 + w.size() <= width) {
      lines.back() += " " + w;
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
  return s;
}

struct ReformatCase {
  const char* name;
  std::string text;
  int line;  // the cursor's line at the start
  MemoOptions set, clear;
  KeyScript keys;
  std::string after;
  int curLine, curColumn;
};

class ReformatSessions : public MemoSessionTest, public ::testing::WithParamInterface<ReformatCase> {};

TEST_P(ReformatSessions, TextAndCursor) {
  const ReformatCase& c = GetParam();
  MakeFlowMemo(c.text);
  memo.SetOptions(c.set);
  memo.ClearOptions(c.clear);
  Place(c.line, 1);
  Run(c.keys);
  EXPECT_EQ(TextOf(memo), c.after);
  EXPECT_EQ(memo.CurLine, c.curLine);
  EXPECT_EQ(memo.CurColumn, c.curColumn);
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_TRUE(CheckInvariants(memo));
}

INSTANTIATE_TEST_SUITE_P(
    Paragraph, ReformatSessions,
    ::testing::Values(
        ReformatCase{"TwoShortLinesBecomeOne", "ab\r\ncd", 1, 0, 0, "\x02", "ab cd", 1, 6},
        ReformatCase{"CursorEndsOnTheSeparatorLine", "ab\r\ncd\r\n\r\nef", 1, 0, 0, "\x02", "ab cd\r\n\r\nef", 2, 1},
        ReformatCase{"StopsAtALineOfBlanks", "ab\r\ncd\r\n   \r\nef", 1, 0, 0, "\x02", "ab cd\r\n\r\nef", 2, 1},
        ReformatCase{"SeveralLeadingBlanksJoinWithOne", "ab\r\n    cd", 1, 0, 0, "\x02", "ab cd", 1, 6},
        ReformatCase{"IndentedLineStartsAParagraph", "ab\r\n  cd", 1, moIndentedParagraph, 0, "\x02", "ab\r\n  cd", 2,
                     5},
        ReformatCase{"TrailingBlanksOfAStoredLineAreNotKept", "ab   \r\ncd", 1, 0, 0, "\x02", "ab cd", 1, 6},
        ReformatCase{"OnAnEmptyLineMovesDown", "\r\nab\r\ncd", 1, 0, 0, "\x02", "\r\nab\r\ncd", 2, 1},
        ReformatCase{"NothingWithoutWordWrap", "ab\r\ncd", 1, 0, moWordWrap, "\x02", "ab\r\ncd", 1, 1},
        ReformatCase{"SecondParagraphOnly", "ab\r\ncd\r\n\r\nef\r\ngh", 4, 0, 0, "\x02",
                     "ab\r\ncd\r\n\r\nef gh", 4, 6},
        ReformatCase{"FirstWordThatDoesNotFitStaysOnItsLine",
                     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\npppp qqqq", 1, 0,
                     0, "\x02",
                     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\npppp qqqq", 2,
                     10},
        ReformatCase{"JoinedLineIsWrappedAgain", "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nn\r\noooo pppp qqqq",
                     1, 0, 0, "\x02",
                     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nn oooo pppp\r\nqqqq", 2, 5},
        ReformatCase{"WrappedLinesKeepTheIndentation",
                     "  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\n  pppp qqqq",
                     1, 0, 0, "\x02",
                     "  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\n  pppp qqqq",
                     2, 12}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    WholeText, ReformatSessions,
    ::testing::Values(
        ReformatCase{"AllParagraphs", "ab\r\ncd\r\n\r\nef\r\ngh", 3, 0, 0, {CtrlK, 0x2207}, "ab cd\r\n\r\nef gh", 3, 6},
        ReformatCase{"SecondKeyFoldedLower", "ab\r\ncd", 1, 0, 0, {CtrlK, 'g'}, "ab cd", 1, 6},
        ReformatCase{"SecondKeyFoldedUpper", "ab\r\ncd", 1, 0, 0, {CtrlK, 'G'}, "ab cd", 1, 6},
        ReformatCase{"BlankFirstLineIsPassedOver", "   \r\nab\r\ncd", 1, 0, 0, {CtrlK, 0x2207}, "\r\nab cd", 2, 6},
        ReformatCase{"EmptyTextStaysEmpty", "", 1, 0, 0, {CtrlK, 0x2207}, "", 1, 1},
        // Every paragraph is reached, the last line of the text too.
        ReformatCase{"ATextOfOneLine", std::string(70, 'a') + " bbbbbbb", 1, 0, 0, {CtrlK, 0x2207},
                     std::string(70, 'a') + "\r\nbbbbbbb", 2, 8},
        ReformatCase{"ALastParagraphOfOneLine", "x\r\n\r\n" + std::string(70, 'a') + " bbbbbbb", 1, 0, 0,
                     {CtrlK, 0x2207}, "x\r\n\r\n" + std::string(70, 'a') + "\r\nbbbbbbb", 4, 8},
        ReformatCase{"ALongLineBeforeTheLast", std::string(70, 'a') + " bbbbbbb\r\nc", 1, 0, 0, {CtrlK, 0x2207},
                     std::string(70, 'a') + "\r\nbbbbbbb c", 2, 10},
        ReformatCase{"AnEmptyLastLine", "ab\r\ncd\r\n", 1, 0, 0, {CtrlK, 0x2207}, "ab cd\r\n", 2, 1},
        ReformatCase{"NothingWithoutWordWrap", "ab\r\ncd", 1, 0, moWordWrap, {CtrlK, 0x2207}, "ab\r\ncd", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A window one column wide has WrapMargin 0. Reformat works to one column
// there, as FindWrapPoint does, and ends (the alarm only guards against the
// hang it once was).
TEST_F(MemoSessionTest, ReformatEndsInAWindowOneColumnWide) {
  const char* texts[] = {"ab cd", "a", "abc\r\nd e\r\n\r\nf", "  a b"};
  const KeyScript commands[] = {"\x02", {CtrlK, 0x2207}};
  for (const char* text : texts) {
    for (const KeyScript& command : commands) {
      SCOPED_TRACE(std::string(text) + (command.keys.size() == 1 ? " ^B" : " ^K^G"));
      Make(text, 1200, 2, 9, 2, 23);
      ASSERT_EQ(memo.WrapMargin, 0);
      alarm(20);
      Run(command);
      alarm(0);
      std::string letters, expected;
      for (char ch : TextOf(memo))
        if (ch != ' ' && ch != '\r' && ch != '\n') letters += ch;
      for (const char* p = text; *p != 0; ++p)
        if (*p != ' ' && *p != '\r' && *p != '\n') expected += *p;
      EXPECT_EQ(letters, expected);
      // The first paragraph now has one character to a line.
      for (int n = 1; n <= memo.LineCount && memo.LineLength(static_cast<std::uint16_t>(n)) > 0; ++n)
        EXPECT_EQ(memo.LineLength(static_cast<std::uint16_t>(n)), 1) << n;
      EXPECT_TRUE(CheckInvariants(memo));
    }
  }
}

TEST_F(MemoSessionTest, ReformatFillsAParagraphGreedily) {
  // Sixty words of varied lengths, broken into short lines of 3 words.
  std::vector<std::string> words;
  std::string text;
  for (int i = 0; i < 60; ++i) {
    words.push_back(std::string(static_cast<std::size_t>(1 + (i * 7) % 11), static_cast<char>('a' + i % 26)));
    text += (i == 0 ? "" : (i % 3 == 0 ? "\r\n" : " ")) + words.back();
  }
  MakeFlowMemo(text);
  memo.SetMaxLines(32767);
  Run("\x02");
  const std::vector<std::string> want = Fill(words, 77);
  EXPECT_EQ(TextOf(memo), Join(want));
  EXPECT_EQ(memo.CurLine, static_cast<int>(want.size()));
  EXPECT_EQ(memo.CurColumn, want.back().size() + 1);
}

TEST_F(MemoSessionTest, ReformatPastTheLineLimitIsDoneAndReported) {
  MakeFlowMemo(std::string(40, 'x') + " " + std::string(30, 'y'));
  Place(1, 1);
  // Typing before the wrap margin makes the line 82 long without a wrap
  // (there is room for lines yet); at a limit of one line the reformat
  // breaks it into two lines, one more than allowed.
  Run(KeyScript("abcdefghij "));
  memo.SetMaxLines(1);
  Run(KeyScript("\x02"));
  EXPECT_EQ(memo.LineCount, 2);
  // The loop's start could not break the long line (the limit), the
  // reformat did, past the limit.
  EXPECT_EQ(Codes(), (std::vector<ErrorCode>{27112, 27113}));
  EXPECT_EQ(memo.MaxLines, 1);
  EXPECT_FALSE(memo.TestOptions(moQuiet));
  EXPECT_EQ(TextOf(memo), "abcdefghij " + std::string(40, 'x') + "\r\n" + std::string(30, 'y'));
}

TEST_F(MemoSessionTest, AJoinThatA255ByteLineBreaksAgainEndsAndLosesNothing) {
  // The second line is too long to join whole: the join breaks again at
  // the same place, and the reformat must go on instead of looping.
  const std::string tail(251, 'x');
  MakeFlowMemo("ab\r\ncd " + tail);
  memo.SetMaxLines(32767);
  Run("\x02");
  std::string letters;
  for (char ch : TextOf(memo))
    if (ch != ' ' && ch != '\r' && ch != '\n') letters += ch;
  EXPECT_EQ(letters, "abcd" + tail);
  for (int n = 1; n <= memo.LineCount; ++n) EXPECT_LE(memo.LineLength(static_cast<std::uint16_t>(n)), 77) << n;
  EXPECT_EQ(memo.GetLine(1).View(), "ab cd");
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoSessionTest, ReformatAllShowsItsProgressEvery16LinesAndDrawsOnce) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += (i > 1 ? "\r\n\r\n" : "") + std::string("w") + std::to_string(i);
  MakeFlowMemo(text);
  memo.SetMaxLines(32767);
  static std::vector<int> seen;
  seen.clear();
  memo.SetStatusRoutine([](MemoEditor& m) {
    if (m.TestOptions(moQuiet)) seen.push_back(m.CurLine);
  });
  Run({CtrlK, 0x2207});
  // Lines 16, 32, 48 and 64 are passed in the quiet run (empty lines
  // count too: each is passed over once).
  EXPECT_EQ(seen, (std::vector<int>{16, 32, 48, 64}));
  EXPECT_EQ(memo.CurLine, 79);
  EXPECT_EQ(TextOf(memo), text);
}

TEST_F(MemoSessionTest, WrapRefusedForLackOfRoomLeavesTheLineLong) {
  // An 81-byte buffer: the text takes 77 + 1 bytes, the letter fits with
  // the 2-byte reserve, the line break it asks for does not.
  MakeFlowMemo(std::string(40, 'a') + " " + std::string(36, 'b'), 81);
  Place(1, 78);
  Run("c");
  EXPECT_EQ(memo.LineCount, 1);
  EXPECT_EQ(TextOf(memo), std::string(40, 'a') + " " + std::string(36, 'b') + "c");
  EXPECT_EQ(Codes(), std::vector<ErrorCode>{27110});
}

}  // namespace
