// Word wrap and reformat: FindWrapPoint on single lines, and scripted
// reformat sessions (^B for the paragraph, ^K ^G for the whole text).
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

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
  MemoOptions set = 0, clear = 0;
  std::string keys;  // a key script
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

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paragraph, ReformatSessions,
    ::testing::Values(
        ReformatCase{.name = "TwoShortLinesBecomeOne", .text = "ab\r\ncd", .line = 1, .keys = "{^B}", .after = "ab cd",
            .curLine = 1, .curColumn = 6},
        ReformatCase{.name = "CursorEndsOnTheSeparatorLine", .text = "ab\r\ncd\r\n\r\nef", .line = 1, .keys = "{^B}",
            .after = "ab cd\r\n\r\nef", .curLine = 2, .curColumn = 1},
        ReformatCase{.name = "StopsAtALineOfBlanks", .text = "ab\r\ncd\r\n   \r\nef", .line = 1, .keys = "{^B}",
            .after = "ab cd\r\n\r\nef", .curLine = 2, .curColumn = 1},
        ReformatCase{.name = "SeveralLeadingBlanksJoinWithOne", .text = "ab\r\n    cd", .line = 1, .keys = "{^B}",
            .after = "ab cd", .curLine = 1, .curColumn = 6},
        ReformatCase{.name = "IndentedLineStartsAParagraph", .text = "ab\r\n  cd", .line = 1,
            .set = moIndentedParagraph, .keys = "{^B}", .after = "ab\r\n  cd", .curLine = 2, .curColumn = 5},
        ReformatCase{.name = "TrailingBlanksOfAStoredLineAreNotKept", .text = "ab   \r\ncd", .line = 1, .keys = "{^B}",
            .after = "ab cd", .curLine = 1, .curColumn = 6},
        ReformatCase{.name = "OnAnEmptyLineMovesDown", .text = "\r\nab\r\ncd", .line = 1, .keys = "{^B}",
            .after = "\r\nab\r\ncd", .curLine = 2, .curColumn = 1},
        ReformatCase{.name = "NothingWithoutWordWrap", .text = "ab\r\ncd", .line = 1, .clear = moWordWrap,
            .keys = "{^B}", .after = "ab\r\ncd", .curLine = 1, .curColumn = 1},
        ReformatCase{.name = "SecondParagraphOnly", .text = "ab\r\ncd\r\n\r\nef\r\ngh", .line = 4, .keys = "{^B}",
            .after = "ab\r\ncd\r\n\r\nef gh", .curLine = 4, .curColumn = 6},
        ReformatCase{.name = "FirstWordThatDoesNotFitStaysOnItsLine",
            .text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\npppp qqqq",
            .line = 1, .keys = "{^B}",
            .after = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\npppp qqqq",
            .curLine = 2, .curColumn = 10},
        ReformatCase{.name = "JoinedLineIsWrappedAgain",
            .text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nn\r\noooo pppp qqqq", .line = 1,
            .keys = "{^B}",
            .after = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nn oooo pppp\r\nqqqq",
            .curLine = 2, .curColumn = 5},
        ReformatCase{.name = "WrappedLinesKeepTheIndentation",
            .text = "  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\n  pppp qqqq",
            .line = 1, .keys = "{^B}",
            .after = "  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\r\n  pppp qqqq",
            .curLine = 2, .curColumn = 12}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    WholeText, ReformatSessions,
    ::testing::Values(
        ReformatCase{.name = "AllParagraphs", .text = "ab\r\ncd\r\n\r\nef\r\ngh", .line = 3, .keys = "{^K}{^G}",
            .after = "ab cd\r\n\r\nef gh", .curLine = 3, .curColumn = 6},
        ReformatCase{.name = "SecondKeyFoldedLower", .text = "ab\r\ncd", .line = 1, .keys = "{^K}g", .after = "ab cd",
            .curLine = 1, .curColumn = 6},
        ReformatCase{.name = "SecondKeyFoldedUpper", .text = "ab\r\ncd", .line = 1, .keys = "{^K}G", .after = "ab cd",
            .curLine = 1, .curColumn = 6},
        ReformatCase{.name = "BlankFirstLineIsPassedOver", .text = "   \r\nab\r\ncd", .line = 1, .keys = "{^K}{^G}",
            .after = "\r\nab cd", .curLine = 2, .curColumn = 6},
        ReformatCase{.name = "EmptyTextStaysEmpty", .text = "", .line = 1, .keys = "{^K}{^G}", .after = "",
            .curLine = 1, .curColumn = 1},
        // Every paragraph is reached, the last line of the text too.
        ReformatCase{.name = "ATextOfOneLine", .text = std::string(70, 'a') + " bbbbbbb", .line = 1, .keys = "{^K}{^G}",
            .after = std::string(70, 'a') + "\r\nbbbbbbb", .curLine = 2, .curColumn = 8},
        ReformatCase{.name = "ALastParagraphOfOneLine", .text = "x\r\n\r\n" + std::string(70, 'a') + " bbbbbbb",
            .line = 1, .keys = "{^K}{^G}", .after = "x\r\n\r\n" + std::string(70, 'a') + "\r\nbbbbbbb", .curLine = 4,
            .curColumn = 8},
        ReformatCase{.name = "ALongLineBeforeTheLast", .text = std::string(70, 'a') + " bbbbbbb\r\nc", .line = 1,
            .keys = "{^K}{^G}", .after = std::string(70, 'a') + "\r\nbbbbbbb c", .curLine = 2, .curColumn = 10},
        ReformatCase{.name = "AnEmptyLastLine", .text = "ab\r\ncd\r\n", .line = 1, .keys = "{^K}{^G}",
            .after = "ab cd\r\n", .curLine = 2, .curColumn = 1},
        ReformatCase{.name = "NothingWithoutWordWrap", .text = "ab\r\ncd", .line = 1, .clear = moWordWrap,
            .keys = "{^K}{^G}", .after = "ab\r\ncd", .curLine = 1, .curColumn = 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A window one column wide has WrapMargin 0. Reformat works to one column
// there, as FindWrapPoint does, and ends (the alarm only guards against the
// hang it once was).
TEST_F(MemoSessionTest, ReformatEndsInAWindowOneColumnWide) {
  const char* texts[] = {"ab cd", "a", "abc\r\nd e\r\n\r\nf", "  a b"};
  const char* const commands[] = {"{^B}", "{^K}{^G}"};
  for (const char* text : texts) {
    for (const char* command : commands) {
      SCOPED_TRACE(std::string(text) + " " + command);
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
  Run("{^B}");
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
  Run("abcdefghij ");
  memo.SetMaxLines(1);
  Run("{^B}");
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
  Run("{^B}");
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
  Run("{^K}{^G}");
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
