// Word wrap and reformat: FindWrapPoint on single lines, and scripted
// reformat sessions (^B for the paragraph, ^K ^G for the whole text).
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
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

void PrintTo(const ReformatCase& c, std::ostream* os) {
  PrintSessionStart(os, c.name, c.text, c.line, 1, c.set, c.clear);
  *os << ", keys " << ::testing::PrintToString(c.keys);
}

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
  static std::vector<std::string> figures;
  seen.clear();
  figures.clear();
  memo.SetStatusRoutine([](MemoEditor& m) {
    if (!m.TestOptions(moQuiet)) return;
    seen.push_back(m.CurLine);
    figures.push_back(std::to_string(m.TextLength) + " " + std::to_string(m.LineCount) + " " +
                      std::to_string(m.BufferSize));
  });
  Run("{^K}{^G}");
  // Lines 16, 32, 48 and 64 are passed in the quiet run (empty lines
  // count too: each is passed over once).
  EXPECT_EQ(seen, (std::vector<int>{16, 32, 48, 64}));
  // The routine is given the figures of the whole text, whatever part of
  // it the reformat has set aside meanwhile.
  const std::string whole = std::to_string(text.size() + 1) + " 79 1200";
  EXPECT_EQ(figures, std::vector<std::string>(4, whole));
  EXPECT_EQ(memo.CurLine, 79);
  EXPECT_EQ(TextOf(memo), text);
}

// Paragraphs of short lines of the given words, separated by empty lines.
std::string ShortLines(const std::vector<std::vector<std::string>>& paragraphs) {
  std::string text;
  for (const auto& words : paragraphs) {
    if (!text.empty()) text += "\r\n\r\n";
    for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : (i % 4 == 0 ? "\r\n" : " ")) + words[i];
  }
  return text;
}

std::vector<std::string> Words(int count, int seed) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i)
    words.push_back(
        std::string(static_cast<std::size_t>(1 + (i * 7 + seed) % 9), static_cast<char>('a' + (i + seed) % 26)));
  return words;
}

TEST_F(MemoSessionTest, ReformatOfAParagraphKeepsTheTextAfterIt) {
  // A paragraph between two others, the last one long: ^B refills the
  // middle one alone and the text after it comes back byte for byte.
  const std::vector<std::string> first = Words(8, 1), middle = Words(60, 2), last = Words(2000, 3);
  const std::string text = ShortLines({first, middle, last});
  MakeFlowMemo(text, 20000);
  memo.SetMaxLines(32767);
  Place(4, 1);
  Run("{^B}");
  const std::vector<std::string> filled = Fill(middle, 77);
  const std::string want = ShortLines({first}) + "\r\n\r\n" + Join(filled) + "\r\n\r\n" + ShortLines({last});
  EXPECT_EQ(TextOf(memo), want);
  // The cursor ends on the empty line after the paragraph.
  EXPECT_EQ(memo.CurLine, 3 + static_cast<int>(filled.size()) + 1);
  EXPECT_EQ(memo.CurColumn, 1);
  EXPECT_TRUE(ShownErrors.empty());
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoSessionTest, ReformatAllOfATextThatFillsTheLargestBuffer) {
  // Paragraphs of short lines up to `spare` bytes before the end of a
  // 65,535-byte buffer. One spare byte takes the blank of the first join,
  // and each join makes a byte more: the text is refilled as if the buffer
  // were roomy. With none, the first line of each paragraph cannot take the
  // blank: the lines stay as they are, with "Edit buffer is full", and no
  // two words run together.
  for (const int spare : {0, 1, 2}) {
    SCOPED_TRACE(spare);
    std::vector<std::vector<std::string>> paragraphs;
    for (int seed = 0; ShortLines(paragraphs).size() < 65535 - 200; ++seed) paragraphs.push_back(Words(40, seed));
    paragraphs.back().back() += std::string(65534 - spare - ShortLines(paragraphs).size(), 'z');
    const std::string text = ShortLines(paragraphs);
    Make(text, 65535);
    memo.SetRightMargin(78);
    memo.SetMaxLines(32767);
    ShownErrors.clear();
    ASSERT_EQ(memo.TextLength, 65535 - spare);
    Run("{^K}{^G}");
    std::string want;
    for (const auto& words : paragraphs) want += (want.empty() ? "" : "\r\n\r\n") + Join(Fill(words, 77));
    if (spare == 0) {
      EXPECT_EQ(TextOf(memo), text);
      EXPECT_FALSE(ShownErrors.empty());
      for (const ErrorCode code : Codes()) EXPECT_EQ(code, 27110);
    } else {
      EXPECT_EQ(TextOf(memo), want);
      EXPECT_TRUE(ShownErrors.empty());
    }
    EXPECT_EQ(memo.CurLine, memo.LineCount);
    EXPECT_TRUE(CheckInvariants(memo));
  }
}

TEST_F(MemoSessionTest, AReformatOutOfRoomStopsAndKeepsTheTextAfterIt) {
  // A paragraph of lines of 4 words indented by 20 blanks: with auto-indent
  // every wrapped line takes the indentation, and the buffer has room for
  // the first one only.
  const std::string paragraph = std::string(20, ' ') + ShortLines({Words(60, 4)});
  const std::string rest = "\r\n\r\nthe rest\r\nof the text";
  const std::string text = paragraph + rest;
  MakeFlowMemo(text, static_cast<std::uint16_t>(text.size() + 1 + 22));
  memo.SetMaxLines(32767);
  Run("{^B}");
  EXPECT_FALSE(ShownErrors.empty());
  for (const ErrorCode code : Codes()) EXPECT_EQ(code, 27110);
  const std::string after = TextOf(memo);
  EXPECT_TRUE(after.ends_with(rest)) << after;
  EXPECT_LE(memo.TextLength, memo.BufferSize);
  std::string letters, expected;
  for (char ch : after)
    if (ch != ' ' && ch != '\r' && ch != '\n') letters += ch;
  for (char ch : text)
    if (ch != ' ' && ch != '\r' && ch != '\n') expected += ch;
  EXPECT_EQ(letters, expected);
  EXPECT_TRUE(CheckInvariants(memo));
}

// --- Random texts against the recorded results ---
//
// Texts full of what a reformat must get right: short lines to join, long
// lines and words to wrap, lines over 255 bytes, empty and blank lines,
// indentation, runs of blanks, trailing blanks, lone CR and LF, tabs and
// NUL; in buffers from tight (the wraps run out of room) to roomy, under
// line limits from 1 line up, in windows down to a few columns, with ^B
// from any line, ^B again and again, and ^K ^G, some after an edit that is
// not committed yet. A case's fingerprint is a hash of everything the
// reformat decides: the text, the cursor, the view, the options, the
// errors shown, the figures given to every call of the status routine (the
// progress calls of ^K ^G among them) and the screen. The table holds the
// fingerprints the reformat gave when it moved the rest of the text for
// every line it refilled, before it set the text ahead aside: a faster
// reformat must change none of them.

// Random numbers that are the same with every standard library: the
// engine's output is fixed by the standard, the distributions' is not.
class Draw {
 public:
  explicit Draw(unsigned seed) : engine_(seed) {}
  int Pick(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<unsigned>(hi - lo + 1)); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

 private:
  std::mt19937 engine_;
};

std::string RandomWord(Draw& d) {
  std::string w;
  const int n = d.Chance(6) ? d.Pick(60, 130) : d.Pick(1, 11);
  for (int i = 0; i < n; ++i) {
    const int p = d.Pick(0, 199);
    if (p == 0) {
      w += '\r';
    } else if (p == 1) {
      w += '\n';
    } else if (p == 2) {
      w += '\t';
    } else if (p == 3) {
      w += '\0';
    } else {
      w += static_cast<char>('a' + d.Pick(0, 25));
    }
  }
  return w;
}

std::string RandomParagraphText(Draw& d) {
  std::string text;
  const int lines = d.Chance(25) ? d.Pick(20, 120) : d.Pick(1, 20);
  for (int i = 0; i < lines; ++i) {
    if (i > 0) text += "\r\n";
    const int kind = d.Pick(0, 99);
    if (kind < 8) continue;  // an empty line
    if (kind < 12) {         // blanks only
      text += std::string(static_cast<std::size_t>(d.Pick(1, 5)), ' ');
      continue;
    }
    std::string line(d.Chance(20) ? static_cast<std::size_t>(d.Pick(1, 6)) : 0, ' ');
    const int target = d.Chance(8) ? d.Pick(200, 320) : d.Pick(1, 100);
    while (static_cast<int>(line.size()) < target) {
      if (!line.empty() && line.back() != ' ')
        line += std::string(d.Chance(15) ? static_cast<std::size_t>(d.Pick(2, 4)) : 1, ' ');
      line += RandomWord(d);
    }
    if (d.Chance(10)) line += std::string(static_cast<std::size_t>(d.Pick(1, 3)), ' ');
    text += line;
  }
  return text;
}

std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ULL;
  return h;
}
std::uint64_t Fnv(std::uint64_t h, long long value) { return Fnv(h, std::to_string(value) + ","); }

// The figures every call of the status routine was given.
std::uint64_t statusFigures = 0;
void RecordStatus(MemoEditor& m) {
  for (const long long v : {static_cast<long long>(m.CurLine), static_cast<long long>(m.CurColumn),
                            static_cast<long long>(m.TextLength), static_cast<long long>(m.LineCount),
                            static_cast<long long>(m.BufferSize), static_cast<long long>(m.Options & moQuiet)})
    statusFigures = Fnv(statusFigures, v);
}

class RandomReformats : public MemoSessionTest {
 protected:
  // Runs case `seed` and gives its fingerprint.
  std::uint64_t Fingerprint(unsigned seed) {
    Draw d(seed);
    const std::string text = RandomParagraphText(d);
    const int slack = d.Chance(30) ? d.Pick(2, 12) : d.Pick(13, 3000);
    const auto size = static_cast<std::uint16_t>(std::min<std::size_t>(text.size() + 1 + slack, 65535));
    const int right = d.Chance(25) ? d.Pick(8, 60) : 79;
    Make(text, size, 2, 9, static_cast<std::uint8_t>(right), 23);
    if (::testing::Test::HasFatalFailure()) return 0;
    ShownErrors.clear();
    memo.SetRightMargin(static_cast<std::uint8_t>(d.Chance(20) ? d.Pick(20, 254) : 78));
    memo.SetMaxLines(static_cast<std::uint16_t>(d.Chance(50) ? 15 : (d.Chance(50) ? d.Pick(1, 40) : 32767)));
    if (d.Chance(30)) memo.SetOptions(moIndentedParagraph);
    if (d.Chance(30)) memo.ClearOptions(moAutoIndent);
    statusFigures = 0;
    memo.SetStatusRoutine(RecordStatus);
    Place(d.Pick(1, memo.LineCount), 1);
    std::string script = d.Chance(20) ? "xy " : "";
    switch (d.Pick(0, 4)) {
      case 0:
        script += "{^K}{^G}";
        break;
      case 1:
        script += "{^B}";
        break;
      case 2:
        for (int i = d.Pick(2, 8); i > 0; --i) script += "{^B}";
        break;
      case 3:
        script += "{^K}{^G}{^K}{^G}";
        break;
      default:
        script += "{^B}{Down}{^B}{^K}{^G}";
        break;
    }
    Run(script);
    EXPECT_TRUE(CheckInvariants(memo)) << "case " << seed;
    std::uint64_t h = Fnv(0xCBF29CE484222325ULL, TextOf(memo));
    for (const long long v : {static_cast<long long>(memo.CurLine), static_cast<long long>(memo.CurColumn),
                              static_cast<long long>(memo.TopLine), static_cast<long long>(memo.ColumnOffset),
                              static_cast<long long>(memo.LineCount), static_cast<long long>(memo.TextLength),
                              static_cast<long long>(memo.BufferSize), static_cast<long long>(memo.MaxLines),
                              static_cast<long long>(memo.Options), static_cast<long long>(statusFigures)})
      h = Fnv(h, v);
    for (const ShownError& e : ShownErrors) h = Fnv(h, e.Code);
    return Fnv(h, GoldenScreen());
  }
};

// clang-format off
constexpr std::uint64_t recordedFingerprints[] = {
    0x3EE990B77AE46153ULL, 0x7B7F8B1C3D23A157ULL, 0x4EAB791B4FD9E7FEULL,
    0xA2A757D902321082ULL, 0xCF200E0C0C8D87E8ULL, 0x638C5559367659A1ULL,
    0x44086FE6B441F7BBULL, 0xFA4AFC9F30A1B5A0ULL, 0xF9B982B35E448E12ULL,
    0x6983950EF0E0F829ULL, 0xE8CC6345A72C2D4BULL, 0x3B3E821976C9E15FULL,
    0xDD284FA3801A6F75ULL, 0xB7C0754C2CBC2378ULL, 0x21D14DBD43088FDDULL,
    0x6D294FE56F26DAFBULL, 0xFF420336BDE4B0CBULL, 0x0AD34690E655474DULL,
    0xC71C974C8362D4BAULL, 0x634110F56AA61B43ULL, 0x89085C4D6BA71292ULL,
    0xD4471D85B323E782ULL, 0xF32C4B7ADA1953A3ULL, 0xE7087EE97C7AB915ULL,
    0xE086930F00484113ULL, 0x1250CA8449B2124FULL, 0x716857A771C6BAC3ULL,
    0x1EF026DE38941C87ULL, 0x07B511D3AF31CD83ULL, 0x304FD971DC34CF1BULL,
    0x0FD8339D5E1879A8ULL, 0x16AB5B878CA645DAULL, 0xBADA111F2ECBA230ULL,
    0x5CD278303875D421ULL, 0x4692D256AB31378BULL, 0xA03673FC18195B07ULL,
    0xE5CB0AB3E30B0D20ULL, 0xDEED70EDA127733FULL, 0x14C77F1C3EDFD839ULL,
    0xA6A805344DDE775FULL, 0x5E21D569762E3EE3ULL, 0xECEA29CCB60358D9ULL,
    0xE50C0A1E0525BCBCULL, 0xE59850EBEEAA36C7ULL, 0xE1BAA0EF16056F19ULL,
    0x2CBA3B699F1E7A47ULL, 0x8883CC74412ED2F0ULL, 0x4E232B178D7696EAULL,
    0xDD27AE4FEA237310ULL, 0x17A0EA60AF1D3B9BULL, 0x0F2E470E405FEA6DULL,
    0x6238E3E97C3F13B2ULL, 0x7B201D6225E50103ULL, 0xC470443A50261B63ULL,
    0x6D491B33C63E749CULL, 0x301FC4AA39959FC1ULL, 0xB9DFB19D33418A27ULL,
    0xD04D54A9D11D3545ULL, 0x31C835AFAE5E0D5CULL, 0xC8FC403904394598ULL,
    0xFD4BAE7B110BE67DULL, 0xEB83D07ED542D9EAULL, 0xD0A6EF4DADB9FDF5ULL,
    0x1A4F51BB2AEB0860ULL, 0xE81B89DA2A0BB343ULL, 0x9471AB70140F5F59ULL,
    0x5BA572A8261BEF85ULL, 0x733AA1E563DF1BF5ULL, 0xD49F490517B6A282ULL,
    0x1CAF4932D9327E14ULL, 0x768862276B685E6DULL, 0x944EAFEEFF86CD20ULL,
    0x6BB6031B1F19CC12ULL, 0x14217EA59F5151DCULL, 0x814AA882D6D7091CULL,
    0x624947951623F1C2ULL, 0x24A103C05C8952B6ULL, 0x6C235905F585529EULL,
    0xABCE5156D9A8E626ULL, 0x6EDDDFF96F03486FULL, 0xA0AFF9BF4251CFC8ULL,
    0x7A3DD09527163018ULL, 0xDC04FB8A2B21F853ULL, 0xB102856B231D77B9ULL,
    0xE3455CE38A9E45DEULL, 0x0581DB72765521C1ULL, 0x41CCB647C8AAFDC6ULL,
    0xE567DCE39C221260ULL, 0x0DB6FBE566CBB1BAULL, 0x1268986809253A62ULL,
    0xFE14A0C2A39F872EULL, 0x961D53324A01B7E6ULL, 0x52D656607417FA8EULL,
    0xB8C206A342883C05ULL, 0x6074729007DA2539ULL, 0x1C988D567721DC28ULL,
    0xF8733D82A59FEF0DULL, 0x8D380FA52FBBA990ULL, 0xC563075D9277019EULL,
    0xF153C97958FF0A46ULL, 0x701AE54C880AED87ULL, 0xA16DBD4730C67831ULL,
    0xFC40295A66E6ED7CULL, 0x7A25F261D2E7C483ULL, 0x671FB12EF76B6AA7ULL,
    0xAE9649898679E9B5ULL, 0x87A7F71285611132ULL, 0xAE14B11DB87A0A0FULL,
    0x6FCDEC99F9F8C21CULL, 0xD03418C51C968195ULL, 0x5B8079B26F226542ULL,
    0x2DFA38940BECFFD3ULL, 0xE2D35A1166CD5DB8ULL, 0xBC9BD1FD23260982ULL,
    0xD9152B43BF16708EULL, 0x06AFE9769DBB8F30ULL, 0x779EEB9C9E9E2146ULL,
    0xACBA7A26687BAFB3ULL, 0x369BB4BD5C39BBCEULL, 0xF9CB9C17905F3381ULL,
    0xC3B2021A43B89425ULL, 0x3503D31FE493CB41ULL, 0x2F3F8D562244AEBFULL,
    0x5C6B21575DF9B06BULL, 0x3498086AFE1E0E04ULL, 0xF4DF8C730332F189ULL,
    0x48EE135299CE83C4ULL, 0x6677D8594A151D36ULL, 0x16558F1893213527ULL,
    0x06B8EA38D930C400ULL, 0xB5D6CB4D5B4A00E4ULL, 0xEB90702F22AB7CE3ULL,
    0x24D2F3D664D574CFULL, 0x7AFCDDD655D7ADB7ULL, 0x805572D6F797FEE0ULL,
    0xAAE1C5954384B2EDULL, 0x321914F41C092F43ULL, 0xEBA6AA7EC7D7D591ULL,
    0x0DB970C600549EC0ULL, 0x149DB23874B6C7B3ULL, 0x522A7E99041D5875ULL,
    0x64CD91F9594840C8ULL, 0xB440C5CE4DF51099ULL, 0xDDE1EDEA66D3B6DEULL,
    0xCF1E0FFC3CE7D24CULL, 0x4ADC4F6818A629E1ULL, 0x186820F489EA3BBEULL,
    0xC269544B739277ADULL, 0xDBD0B6A1816B2ABAULL, 0x71ED6F55B393ABC2ULL,
    0xA3D9E6C2377B1FF4ULL, 0xE9B27219A14EC829ULL, 0x9D759732B6542F0BULL,
    0x57F07000237A9A32ULL, 0x002394C6EAE9A62DULL, 0xACA2FAA84811F948ULL,
    0x8BAF6F37F1328C45ULL, 0xA048F3825FD50549ULL, 0x2D0E0037D02E3C27ULL,
    0x8E19585EC037F295ULL, 0x485F241CDA5AABAEULL, 0x75B429A46EFEA316ULL,
    0x3B28B3350B3AFBC0ULL, 0x98C11F1C226BAEF1ULL, 0xF07FF7CAE2D8705BULL,
    0xF3DB2172E80A8823ULL, 0xA300F70975177151ULL, 0x2870F5611EFDAEAAULL,
    0x20CA85094A36970AULL, 0x1FFC5D89708CA192ULL, 0xB06B1F706EFEA17DULL,
    0xDC510AFDDF110B39ULL, 0x4EE5C107718FE415ULL, 0xC3949BBD2387C129ULL,
    0x5695FF71A1E5BF51ULL, 0x2B94CE03117512C8ULL, 0x74DEE9C3B9F485C1ULL,
    0x32C3EBE2FA536F2EULL, 0x748AFDBA36F7C89FULL, 0x8895E43B252A1A05ULL,
    0xD3758AD922D6ACF5ULL, 0xB272E2D278A7EC1EULL, 0xE7B8DDF425620815ULL,
    0x775FA5E15D860F0DULL, 0x057CB3AFF5D94947ULL, 0xF82F3CA24D990AC3ULL,
    0xC1D03C9BE53122BEULL, 0xBA779CFDA861BD8DULL, 0xC2F77F04535C445FULL,
    0x0F13ACFDC80FDDA3ULL, 0x4DAAF922176A392BULL, 0x324E8CCD465ED429ULL,
    0x5FDB6FEB6F553B30ULL, 0x11C98285ED91F598ULL, 0x622C44922FE78256ULL,
    0x79F62FB67C0881DAULL, 0x8BAE9660BE19C2DFULL, 0x40C8654C8060B365ULL,
    0x162007BE23E09E52ULL, 0x3B12DBE5FA0D8DA1ULL, 0x2CD74ABD2372C60DULL,
    0xCF1ECB0AFA44A66BULL, 0x55B599DFF4B79750ULL, 0x65285125B5885173ULL,
    0x1056FF6CB1A45459ULL, 0xC59E4ABF6E704E33ULL, 0x254C3C07697EE4D2ULL,
    0x9F35266F9F78E11EULL, 0xEDC22CBB34D69995ULL, 0x62F67B3A3D80A04BULL,
    0x0694927EF701FE64ULL, 0xDB586373C1C7FF2AULL, 0xB1CF3E4C8B4693C0ULL,
    0x9839153115316B9DULL, 0x0E8C27562ACE1B5CULL, 0xBF309B7916528A06ULL,
    0x7C358C3B2C75B791ULL, 0xF289F187A1CB02DFULL, 0x6C9DD3F89436CBFAULL,
    0xDA4E15C230F63753ULL, 0xCE160F28F457181BULL, 0x38BD8C6EC6B7582CULL,
    0x4D8E0285F17C2486ULL, 0x61594AEDAD12A0AEULL, 0x2E2D20AE21794807ULL,
    0x3E3B773F10325932ULL, 0x20FC42DCF4553908ULL, 0xB4F7E890BBA917BDULL,
    0x2161BF7D9513FDCBULL, 0xBA0C643ACD72C429ULL, 0x15BB88E925C43129ULL,
    0xD66149B29F629AA4ULL, 0x7967978F8AD11C32ULL, 0xD19C63F9D78C1743ULL,
    0x398A423C72CD10E6ULL, 0x508729B5C3F512D3ULL, 0x0F356B904719873BULL,
    0xD4379D0EE7B71426ULL, 0x63B285414C261F14ULL, 0xBE8A6E6EC85F17FDULL,
    0x0B1A4C65330E24FCULL, 0xA54EB32321BEDF38ULL, 0xEE119705D2BDD6CAULL,
    0xDD8DC9F6387C9871ULL, 0x8A6C5DA5FB9129EDULL, 0xD0943C840B272DF2ULL,
    0x6B28AAECD43570B4ULL, 0x8D709226D83082BFULL, 0xC21D3A01DE1807D2ULL,
    0x0D85FC4264944744ULL, 0x0A653388073686A4ULL, 0x93F65DFD30F733A4ULL,
    0x27FD0974AEA2E272ULL, 0x9676B464FF137462ULL, 0x049E614337F1FBFBULL,
    0xFE8E606379066445ULL, 0x994AC9E368675CEBULL, 0x204645160F05BA04ULL,
    0x38DCDA9F33F2AD08ULL, 0xA08D7879D815C58AULL, 0x2AF5C67A836DB9BFULL,
    0x9571B900FEC43517ULL, 0xF54A3139E162CAD4ULL, 0xAC848AFDA7176F35ULL,
    0x346E00EC6F3C085AULL, 0xC36959B5B96276C1ULL, 0xDD53469F4D4ABE30ULL,
    0xB9DE588428473E58ULL, 0x220FCA7B8BCBFFD4ULL, 0x1FB798F5F29459B1ULL,
    0x310D3CFA43C73D44ULL, 0x4BE72C93076EED5DULL, 0x91776EE725A7040DULL,
    0x936C981B43C7E3E3ULL, 0x32DFE5CF9CAD7657ULL, 0x578F26852D7E0B23ULL,
    0xD2C09CCB6E8CA03BULL, 0x8E1C389FCBB0BE92ULL, 0x66E15386E786C81BULL,
    0xAE9816D3B1A6B66BULL, 0x787500E0F6AF9115ULL, 0xDAAD00A35C1C294FULL,
    0x2B45186ACB1CFA9CULL, 0xB5F1326E19340CF1ULL, 0x60A6B9B79163CE8FULL,
    0xFC0FF6F38F5095B0ULL, 0xF073635796BA8917ULL, 0x0AA225C16EE0A62EULL,
    0xADA83F8111563597ULL, 0x8C5202919715873CULL, 0xBF2E254CC2A21EA3ULL,
    0x3ED2BE2F3F164D1EULL, 0xE3CA3B791AB358F5ULL, 0x2C225287F4422F62ULL,
    0xABB112D22305B3A7ULL, 0xA7951862B577D779ULL, 0x90CA521F42694C5EULL,
    0x03159660BF42E07AULL, 0x213725B78F5DA92CULL, 0x9B91D8BCA4160B85ULL,
    0xAF408A7238F533F3ULL, 0x4A86B36A781D19A0ULL, 0x39CCFB9900D70F99ULL,
    0xEC0A48A5D5277D11ULL, 0x67DB7514055966D6ULL, 0x3450C5945C2BEA18ULL,
    0x21B06C391168A7B9ULL, 0xB6F3F9A27FFADEFAULL, 0xB3B804CF20B8A9B5ULL,
    0x421F2FD2959C51B0ULL, 0x7641950162007EF9ULL, 0x27273DE30EE74652ULL,
    0x45E019BC05D7A05EULL, 0x453EF6C8FB9D6677ULL, 0x2A8ECCF966F9A967ULL,
    0x7C2DB7A3954CDCB3ULL, 0x909080DB969579B3ULL, 0xC4AF59EC683BD42FULL,
    0xC58B86A0327AF707ULL, 0x209B0DB959CFB5FAULL, 0xC3BBFEF30C37599EULL,
    0x2052405BEC451426ULL, 0xC96411EB56B326B5ULL, 0x615EF5D0568046DAULL,
    0xFED038E1B8BD0D97ULL, 0xD0492A3F4157ACD7ULL, 0x716820A5A66BB137ULL,
    0xD56C2BD78679DC2FULL, 0x432C42B4A3A85D2DULL, 0x72CA6AE5EC51A424ULL,
    0x30754F24511E8298ULL, 0x0D694EF5E12980EBULL, 0x544FBAB2EA19B729ULL,
    0xB9EC756F0CAE4FE7ULL, 0x9FC9ADD64955F7BEULL, 0xAF5A48EC83CE0F9EULL,
    0xCB34A4412F392E76ULL, 0xEEE773DE2E727CFAULL, 0x246028C32B5636D3ULL,
    0x81A919F2915CB876ULL, 0xEE69553AA422F440ULL, 0x2F8C10C33F33B256ULL,
    0x1935C076A41A1C80ULL, 0x5C697498DAF00A2FULL, 0x91B8E8C6427D6BACULL,
    0xD9E043F1423A6843ULL, 0x3417EF5AAE75D7F4ULL, 0x1F53ED823E4A1D68ULL,
    0xA6698CA3FBE95358ULL, 0x7C0D56366879030CULL, 0xB32A76BC17D37164ULL,
    0xDAA687DCBA9DC45EULL, 0x27B8CA1A00D8200AULL, 0x4CC093CA5D800B2CULL,
    0x79625FAD095D7D3BULL, 0xA08332F5402C3DEFULL, 0x20DEB20043D2C4A1ULL,
    0xDE9489120CD59272ULL, 0x7F94A1175F984CF7ULL, 0x758CA305F62BAC8AULL,
    0x1966EDF7B1D5609CULL, 0xC9E1479E9BD45196ULL, 0xE4A054A1602618F4ULL,
    0x89ABC914BB9DBBCDULL, 0x8CEDC1444F6A9005ULL, 0x9399AC3E2B945316ULL,
    0x7DD451238D36A7D3ULL, 0x82AB24D690DD5FC5ULL, 0x0052C2D401AB8622ULL,
    0x2D2D5CE729ABFB9BULL, 0x049DB1E6DC5539ABULL, 0xF555887A69896EC4ULL,
    0xDFDBC1EA5577D666ULL, 0xD1488277306DF870ULL, 0xEA2842A63A537603ULL,
    0x5B9F1633880F5BBBULL, 0xB02E8B42FBE05168ULL, 0xEB63DF81F1D26AABULL,
    0xC5AFC04607FFDBADULL, 0x494045DCCDE76344ULL, 0x26B821A264670B29ULL,
    0xCA2AFF72072C8127ULL, 0x2C6C4E7C28C268B3ULL, 0xBAF15D5E80373ADAULL,
    0xBBC1876DA03FDDBAULL, 0x89149572841A1EDBULL, 0x299563731B84F31FULL,
    0x8E39124FE4F7BC51ULL, 0x66FE1B3B98295289ULL, 0xA67392BC4D83840DULL,
    0x61F2154A9E86FE0BULL, 0x10D149E5563EFB77ULL, 0x62C8CE138FD8D829ULL,
    0x642A47694812EE3AULL, 0x8FA950DD14A35D97ULL, 0xFD49C6FD4FEF43CFULL,
    0xF644A168FE52E03BULL, 0xB7438A2DD2D81CF0ULL, 0x53218FAB4384AA2DULL,
    0x5B34BCBF5C7FD2BFULL,
};
// clang-format on

TEST_F(RandomReformats, GiveTheRecordedResults) {
  unsigned seed = 1;
  for (const std::uint64_t want : recordedFingerprints) {
    EXPECT_EQ(Fingerprint(seed), want) << "case " << seed;
    ++seed;
  }
}

}  // namespace
