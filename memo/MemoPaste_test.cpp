// Pasting into the memo, and the repaint key: scripted sessions through the
// memo key table on the in-memory host, with the description flow's limits.
#include <gtest/gtest.h>

#include "screen/Keyboard.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

using namespace kb;

constexpr KeyWord CtrlK = 0x250B, CtrlL = 0x260C, CtrlP = 0x1910;

std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  return s;
}

struct PasteCase {
  const char* name;
  std::string text;  // the text at the start
  int line, column;  // the cursor at the start
  MemoOptions set, clear;
  KeyScript before;   // keys before the paste
  std::string paste;  // the pasted bytes
  KeyScript after;    // keys after it
  std::string result;
  int curLine, curColumn;
  std::vector<ErrorCode> errors = {};
  std::uint16_t size = 1200;
};

class MemoPasteSessions : public MemoSessionTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(MemoPasteSessions, TextCursorAndMessages) {
  const PasteCase& c = GetParam();
  MakeFlowMemo(c.text, c.size);
  memo.SetOptions(c.set);
  memo.ClearOptions(c.clear);
  Place(c.line, c.column);
  const MemoOptions modes = memo.Options & (moInsert | moAutoIndent);
  for (KeyWord k : c.before.keys) host.Keys({k});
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

INSTANTIATE_TEST_SUITE_P(
    Paste, MemoPasteSessions,
    ::testing::Values(
        // Auto-indent on: the pasted lines keep their own indentation, which
        // is not stacked on that of the line before.
        PasteCase{"IndentedLinesKeepTheirIndentation", "", 1, 1, 0, 0, {}, kIndented, {},
                  "Title line\r\n    indented one\r\n    indented two\r\n        deeper three\r\n    back four\r\n", 6, 1},
        PasteCase{"EveryKindOfLineBreak", "", 1, 1, 0, 0, {}, "a\r\nb\nc\rd", {}, "a\r\nb\r\nc\r\nd", 4, 2},
        PasteCase{"ATabIsExpandedAsTabIs", "", 1, 1, 0, 0, {}, "a\tb", {}, "a       b", 1, 10},
        // Into the middle of a line: the rest of the line follows the pasted
        // text, without indentation.
        PasteCase{"IntoTheMiddleOfALine", "  hello world", 1, 9, 0, 0, {}, "big\r", {}, "  hello big\r\nworld", 2, 1},
        PasteCase{"OvertypeModeInsertsToo", "abcd", 1, 2, 0, moInsert, {}, "XY", {}, "aXYbcd", 1, 4},
        PasteCase{"WordWrapApplies", "", 1, 1, 0, 0, {}, std::string(70, 'x') + " wrapped words",
                  {}, std::string(70, 'x') + "\r\nwrapped words", 2, 14},
        PasteCase{"AfterAPrefixItIsStillAPaste", "", 1, 1, 0, 0, {CtrlK}, "ok", {}, "ok", 1, 3},
        PasteCase{"AfterCtrlPItIsPasted", "", 1, 1, 0, 0, {CtrlP}, "ok", {}, "ok", 1, 3},
        // After the paste auto-indent is on again for typed line breaks.
        PasteCase{"TypedBreaksIndentAgainAfterIt", "", 1, 1, 0, 0, {}, "  ab\r  cd", KeyScript{Enter} + "x",
                  "  ab\r\n  cd\r\n  x", 3, 4},
        // The limits: the rest of the paste goes, and the message is shown once.
        PasteCase{"TheLineLimitDropsTheRest", Lines(14), 14, 4, 0, 0, {}, "x\ry\rz\rw", {}, Lines(14) + "x\r\ny", 15,
                  2, {27112}},
        PasteCase{"AFullBufferDropsTheRest", "", 1, 1, 0, 0, {}, std::string(40, 'q'), {}, std::string(18, 'q'), 1, 19,
                  {27110}, 21},
        PasteCase{"ReadOnlyIgnoresIt", "abc", 1, 2, moReadOnly, 0, {}, "xyz\r", {}, "abc", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A text without line breaks comes out of a paste as it does when typed.
TEST_F(MemoSessionTest, APasteIsTypedAsTheSameKeysWouldBe) {
  const std::string paragraph =
      "The quick brown fox jumps over the lazy dog while the file description grows past the right margin "
      "and wraps onto the next line of the memo. Every word that would cross the seventy-seventh column "
      "moves down whole, the cursor follows it.";
  MakeFlowMemo("    indented start");
  Place(1, 19);
  Run(KeyScript(" " + paragraph));
  const std::string typed = TextOf(memo);
  MakeFlowMemo("    indented start");
  Place(1, 19);
  host.Paste(" " + paragraph);
  Run({});
  EXPECT_EQ(TextOf(memo), typed);
  EXPECT_NE(typed.find("\r\n    "), std::string::npos) << "wrapped lines keep the indentation";
}

// However long, a paste reaches the screen in one update: the screen is
// presented before the paste is read and then only before the next key.
TEST_F(MemoSessionTest, APasteIsOneScreenUpdate) {
  MakeFlowMemo("");
  host.Paste(kIndented + std::string(300, 'z'));
  const unsigned before = host.presents;
  Run({});
  EXPECT_EQ(host.presents - before, 2u);
  EXPECT_EQ(Line(5), "    back four");
  EXPECT_EQ(RowText(9 + 4, 2, 14), "    back four");
}

// Ctrl-L sends the whole screen again and changes nothing; ^Q ^L still
// restores the line and ^P ^L still types 0x0C.
TEST_F(MemoSessionTest, CtrlLRepaintsAndChangesNothing) {
  MakeFlowMemo("abc");
  Place(1, 4);
  Run(KeyScript("de") + KeyScript{CtrlL});
  EXPECT_EQ(host.repaints, 1u);
  EXPECT_EQ(TextOf(memo), "abcde");
  EXPECT_EQ(memo.CurColumn, 6);
  Run(KeyScript("xy") + KeyScript{0x1011, CtrlL});
  EXPECT_EQ(TextOf(memo), "abcde");
  Run(KeyScript{CtrlP, CtrlL});
  EXPECT_EQ(TextOf(memo), "abcde\x0c");
  EXPECT_EQ(host.repaints, 1u);
}

}  // namespace
