// Pasting into the memo, and the repaint key: scripted sessions through the
// memo key table on the in-memory host, with the description flow's limits.
#include <gtest/gtest.h>

#include "screen/Keyboard.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  return s;
}

struct PasteCase {
  const char* name;
  std::string text;  // the text at the start
  int line, column;  // the cursor at the start
  MemoOptions set = 0, clear = 0;
  std::string before = {};  // a key script typed before the paste
  std::string paste;        // the pasted bytes
  std::string after = {};   // a key script typed after it
  std::string result;
  int curLine, curColumn;
  std::vector<ErrorCode> errors = {};
  std::uint16_t size = 1200;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
  PrintSessionStart(os, c.name, c.text, c.line, c.column, c.set, c.clear);
  if (!c.before.empty()) *os << ", keys " << ::testing::PrintToString(c.before);
  *os << ", paste " << ::testing::PrintToString(c.paste);
  if (!c.after.empty()) *os << ", then keys " << ::testing::PrintToString(c.after);
  if (c.size != 1200) *os << ", buffer " << c.size;
}

class MemoPasteSessions : public MemoSessionTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(MemoPasteSessions, TextCursorAndMessages) {
  const PasteCase& c = GetParam();
  MakeFlowMemo(c.text, c.size);
  memo.SetOptions(c.set);
  memo.ClearOptions(c.clear);
  Place(c.line, c.column);
  const MemoOptions modes = memo.Options & (moInsert | moAutoIndent);
  TypeKeys(host, c.before);
  host.Paste(c.paste);
  EXPECT_EQ(Run(c.after), cmdQuit);
  EXPECT_EQ(TextOf(memo), c.result);
  EXPECT_EQ(memo.CurLine, c.curLine);
  EXPECT_EQ(memo.CurColumn, c.curColumn);
  EXPECT_EQ(Codes(), c.errors) << "a limit's message is shown once";
  EXPECT_EQ(memo.Options & (moInsert | moAutoIndent), modes) << "the modes are as they were";
  EXPECT_TRUE(CheckInvariants(memo));
}

const std::string kIndented = "Title line\r    indented one\r    indented two\r        deeper three\r    back four\r";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paste, MemoPasteSessions,
    ::testing::Values(
        // Auto-indent on: the pasted lines keep their own indentation, which
        // is not stacked on that of the line before.
        PasteCase{.name = "IndentedLinesKeepTheirIndentation", .text = "", .line = 1, .column = 1, .paste = kIndented,
            .result = "Title line\r\n    indented one\r\n    indented two\r\n        deeper three\r\n    back four\r\n",
            .curLine = 6, .curColumn = 1},
        PasteCase{.name = "EveryKindOfLineBreak", .text = "", .line = 1, .column = 1, .paste = "a\r\nb\nc\rd",
            .result = "a\r\nb\r\nc\r\nd", .curLine = 4, .curColumn = 2},
        PasteCase{.name = "ATabIsExpandedAsTabIs", .text = "", .line = 1, .column = 1, .paste = "a\tb",
            .result = "a       b", .curLine = 1, .curColumn = 10},
        // Into the middle of a line: the rest of the line follows the pasted
        // text, without indentation.
        PasteCase{.name = "IntoTheMiddleOfALine", .text = "  hello world", .line = 1, .column = 9, .paste = "big\r",
            .result = "  hello big\r\nworld", .curLine = 2, .curColumn = 1},
        PasteCase{.name = "OvertypeModeInsertsToo", .text = "abcd", .line = 1, .column = 2, .clear = moInsert,
            .paste = "XY", .result = "aXYbcd", .curLine = 1, .curColumn = 4},
        PasteCase{.name = "WordWrapApplies", .text = "", .line = 1, .column = 1,
            .paste = std::string(70, 'x') + " wrapped words", .result = std::string(70, 'x') + "\r\nwrapped words",
            .curLine = 2, .curColumn = 14},
        PasteCase{.name = "AfterAPrefixItIsStillAPaste", .text = "", .line = 1, .column = 1, .before = "{^K}",
            .paste = "ok", .result = "ok", .curLine = 1, .curColumn = 3},
        PasteCase{.name = "AfterCtrlPItIsPasted", .text = "", .line = 1, .column = 1, .before = "{^P}", .paste = "ok",
            .result = "ok", .curLine = 1, .curColumn = 3},
        // After the paste auto-indent is on again for typed line breaks.
        PasteCase{.name = "TypedBreaksIndentAgainAfterIt", .text = "", .line = 1, .column = 1, .paste = "  ab\r  cd",
            .after = "{Enter}x", .result = "  ab\r\n  cd\r\n  x", .curLine = 3, .curColumn = 4},
        // The limits: the rest of the paste goes, and the message is shown once.
        PasteCase{.name = "TheLineLimitDropsTheRest", .text = Lines(14), .line = 14, .column = 4, .paste = "x\ry\rz\rw",
            .result = Lines(14) + "x\r\ny", .curLine = 15, .curColumn = 2, .errors = {27112}},
        PasteCase{.name = "AFullBufferDropsTheRest", .text = "", .line = 1, .column = 1, .paste = std::string(40, 'q'),
            .result = std::string(18, 'q'), .curLine = 1, .curColumn = 19, .errors = {27110}, .size = 21},
        PasteCase{.name = "ReadOnlyIgnoresIt", .text = "abc", .line = 1, .column = 2, .set = moReadOnly,
            .paste = "xyz\r", .result = "abc", .curLine = 1, .curColumn = 2}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A text without line breaks comes out of a paste as it does when typed.
TEST_F(MemoSessionTest, APasteIsTypedAsTheSameKeysWouldBe) {
  const std::string paragraph =
      "The quick brown fox jumps over the lazy dog while the file description grows past the right margin "
      "and wraps onto the next line of the memo. Every word that would cross the seventy-seventh column "
      "moves down whole, the cursor follows it.";
  MakeFlowMemo("    indented start");
  Place(1, 19);
  Run(" " + paragraph);
  const std::string typed = TextOf(memo);
  MakeFlowMemo("    indented start");
  Place(1, 19);
  host.Paste(" " + paragraph);
  Run("");
  EXPECT_EQ(TextOf(memo), typed);
  EXPECT_NE(typed.find("\r\n    "), std::string::npos) << "wrapped lines keep the indentation";
}

// However long, a paste reaches the screen in one update: the screen is
// presented before the paste is read and then only before the next key.
TEST_F(MemoSessionTest, APasteIsOneScreenUpdate) {
  MakeFlowMemo("");
  host.Paste(kIndented + std::string(300, 'z'));
  const unsigned before = host.presents;
  Run("");
  EXPECT_EQ(host.presents - before, 2u);
  EXPECT_EQ(Line(5), "    back four");
  EXPECT_EQ(RowText(9 + 4, 2, 14), "    back four");
}

// Ctrl-L sends the whole screen again and changes nothing; ^Q ^L still
// restores the line and ^P ^L still types 0x0C.
TEST_F(MemoSessionTest, CtrlLRepaintsAndChangesNothing) {
  MakeFlowMemo("abc");
  Place(1, 4);
  Run("de{^L}");
  EXPECT_EQ(host.repaints, 1u);
  EXPECT_EQ(TextOf(memo), "abcde");
  EXPECT_EQ(memo.CurColumn, 6);
  Run("xy{^Q}{^L}");
  EXPECT_EQ(TextOf(memo), "abcde");
  Run("{^P}{^L}");
  EXPECT_EQ(TextOf(memo), "abcde\x0c");
  EXPECT_EQ(host.repaints, 1u);
}

}  // namespace
