// Undo (^U) and redo (^Q ^U) in the memo: scripted sessions through the
// memo key table, with the two keys bound as the description flow binds
// them, on the in-memory host with the flow's limits. Each kind of change is
// undone and redone; then what makes one step, the modified marker, the
// limits, the memory bound and the failing allocator.
#include <gtest/gtest.h>

#include "base/Allocator.hpp"
#include "keys/CommandCodes.hpp"
#include "screen/KeyCodes.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

// The text and the cursor as a test compares them.
struct State {
  std::string text;
  int line, column;
  bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) { *os << "\"" << s.text << "\" at " << s.line << ":" << s.column; }

class MemoUndoTest : public MemoSessionTest {
 protected:
  void SetUp() override {
    MemoSessionTest::SetUp();
    MemoDispatcher.AddBinding(cmdUndo, 1, kb::Ctrl('U'), 0);
    MemoDispatcher.AddBinding(cmdRedo, 2, kb::Ctrl('Q'), kb::Ctrl('U'));
    ASSERT_EQ(MemoDispatcher.Status, 0);
  }
  State Now() const { return {TextOf(memo), memo.CurLine, memo.CurColumn}; }
  // Runs `script` and gives the beeps it caused.
  unsigned BeepsOf(std::string_view script) {
    const unsigned before = host.beeps;
    Run(script);
    return host.beeps - before;
  }
};

struct ChangeCase {
  const char* name;
  std::string text;  // the text at the start
  int line, column;  // the cursor at the start
  std::string keys;  // the change, one step (a key script)
  std::string changed;
  std::string paste = {};  // pasted after the keys
  MemoOptions clear = 0;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  PrintSessionStart(os, c.name, c.text, c.line, c.column, 0, c.clear);
  *os << ", keys " << ::testing::PrintToString(c.keys);
  if (!c.paste.empty()) *os << ", paste " << ::testing::PrintToString(c.paste);
}

class MemoUndoChanges : public MemoUndoTest, public ::testing::WithParamInterface<ChangeCase> {};

// Each change is one step: one ^U gives back the text and the cursor as
// they were, with the modified marker clear; ^Q ^U makes it again, cursor
// and marker included; then ^U takes it back once more, and a second ^U has
// nothing left and beeps.
TEST_P(MemoUndoChanges, UndoThenRedoThenUndo) {
  const ChangeCase& c = GetParam();
  MakeFlowMemo(c.text);
  memo.ClearOptions(c.clear);
  Place(c.line, c.column);
  const State start{c.text, c.line, c.column};
  TypeKeys(host, c.keys);
  if (!c.paste.empty()) host.Paste(c.paste);
  Run("");
  const State changed = Now();
  ASSERT_EQ(changed.text, c.changed);
  EXPECT_TRUE(memo.TestOptions(moModified));

  EXPECT_EQ(BeepsOf("{^U}"), 0u);
  EXPECT_EQ(Now(), start);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_TRUE(CheckInvariants(memo));

  EXPECT_EQ(BeepsOf("{^Q}{^U}"), 0u);
  EXPECT_EQ(Now(), changed);
  EXPECT_TRUE(memo.TestOptions(moModified));
  EXPECT_TRUE(CheckInvariants(memo));

  EXPECT_EQ(BeepsOf("{^U}{^U}"), 1u);
  EXPECT_EQ(Now(), start);
  EXPECT_FALSE(memo.TestOptions(moModified));
  EXPECT_TRUE(CheckInvariants(memo));
}

const std::string kLong(100, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MemoUndoChanges,
    ::testing::Values(
        ChangeCase{.name = "TypedRun", .text = "", .line = 1, .column = 1, .keys = "hello", .changed = "hello"},
        ChangeCase{.name = "TypedInsideALine", .text = "abcdef", .line = 1, .column = 3, .keys = "XY",
                   .changed = "abXYcdef"},
        ChangeCase{.name = "Overtyped", .text = "abcdef", .line = 1, .column = 2, .keys = "XYZ",
                   .changed = "aXYZef", .clear = moInsert},
        ChangeCase{.name = "LiteralCharacter", .text = "ab", .line = 1, .column = 2, .keys = "{^P}{^G}",
                   .changed = "a\x07" "b"},
        ChangeCase{.name = "EnterSplitsTheLine", .text = "abcdef", .line = 1, .column = 4, .keys = "{Enter}",
                   .changed = "abc\r\ndef"},
        ChangeCase{.name = "EnterKeepsTheIndent", .text = "  abcdef", .line = 1, .column = 6, .keys = "{Enter}",
                   .changed = "  abc\r\n  def"},
        ChangeCase{.name = "InsertLine", .text = "abcdef", .line = 1, .column = 4, .keys = "{^N}",
                   .changed = "abc\r\ndef"},
        ChangeCase{.name = "Backspace", .text = "abcdef", .line = 1, .column = 4, .keys = "{BS}",
                   .changed = "abdef"},
        ChangeCase{.name = "BackspaceJoins", .text = "abc\r\ndef", .line = 2, .column = 1, .keys = "{BS}",
                   .changed = "abcdef"},
        ChangeCase{.name = "DeleteChar", .text = "abcdef", .line = 1, .column = 1, .keys = "{Del}",
                   .changed = "bcdef"},
        ChangeCase{.name = "DeleteWord", .text = "one two three", .line = 1, .column = 5, .keys = "{^T}",
                   .changed = "one three"},
        ChangeCase{.name = "DeleteWordJoins", .text = "one\r\ntwo", .line = 1, .column = 6, .keys = "{^T}",
                   .changed = "one  two"},
        ChangeCase{.name = "DeleteLine", .text = "one\r\ntwo\r\nthree", .line = 2, .column = 2, .keys = "{^Y}",
                   .changed = "one\r\nthree"},
        ChangeCase{.name = "DeleteTheLastLine", .text = "one\r\ntwo", .line = 2, .column = 3, .keys = "{^Y}",
                   .changed = "one\r\n"},
        ChangeCase{.name = "DeleteToEnd", .text = "one two", .line = 1, .column = 4, .keys = "{^Q}{^Y}",
                   .changed = "one"},
        ChangeCase{.name = "Tab", .text = "abcdef", .line = 1, .column = 2, .keys = "{Tab}",
                   .changed = "a       bcdef"},
        ChangeCase{.name = "ReformatParagraph", .text = "aa\r\nbb\r\n\r\ncc", .line = 1, .column = 1, .keys = "{^B}",
                   .changed = "aa bb\r\n\r\ncc"},
        ChangeCase{.name = "ReformatAll", .text = "aa\r\nbb\r\n\r\ncc\r\ndd", .line = 1, .column = 1,
                   .keys = "{^K}{^G}", .changed = "aa bb\r\n\r\ncc dd"},
        ChangeCase{.name = "Paste", .text = "ab", .line = 1, .column = 2, .keys = "", .changed = "ax\r\nyb",
                   .paste = "x\ry"},
        // The cursor entering a line too long for RightMargin breaks it:
        // that is a change too, and undo gives the long line back.
        ChangeCase{.name = "LineBrokenAsTheCursorEntersIt", .text = "short\r\n" + kLong, .line = 1, .column = 1,
                   .keys = "{Down}", .changed = "short\r\n" + kLong.substr(0, 77) + "\r\n" + kLong.substr(77)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(MemoUndoTest, ARunOfTypingEndsAtABlankOrAMove) {
  MakeFlowMemo("");
  Run("the quick brown");
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"the quick", 1, 10})) << "a blank begins the next run";
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"the", 1, 4}));
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"", 1, 1}));

  MakeFlowMemo("");
  Run("abc{Left}{Left}XY{Right}Z");
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"aXYbc", 1, 5})) << "a move ends the run";
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"abc", 1, 2}));
  Run("{^U}");
  EXPECT_EQ(Now(), (State{"", 1, 1}));
}

TEST_F(MemoUndoTest, AWrapIsAStepOfItsOwn) {
  // 75 characters; the third letter typed passes column 77 and wraps the
  // last word with it: that letter and the wrap are one step.
  const std::string line = std::string(70, 'x') + " abcd";
  MakeFlowMemo(line);
  Place(1, 76);
  Run("efg");
  ASSERT_EQ(TextOf(memo), std::string(70, 'x') + "\r\nabcdefg");
  Run("{^U}");
  EXPECT_EQ(Now(), (State{line + "ef", 1, 78})) << "the wrap undone with its character, the typing kept";
  Run("{^U}");
  EXPECT_EQ(Now(), (State{line, 1, 76}));
  Run("{^Q}{^U}{^Q}{^U}");
  EXPECT_EQ(Now(), (State{std::string(70, 'x') + "\r\nabcdefg", 2, 8}));
}

TEST_F(MemoUndoTest, RedoEndsWithANewChange) {
  MakeFlowMemo("");
  Run("one two{^U}x");
  EXPECT_EQ(BeepsOf("{^Q}{^U}"), 1u) << "the new change dropped what was undone";
  EXPECT_EQ(TextOf(memo), "onex");
  Run("{^U}{^U}");
  EXPECT_EQ(TextOf(memo), "");
  // Undo and redo at both ends of the journal beep and change nothing.
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  Run("{^Q}{^U}{^Q}{^U}");
  EXPECT_EQ(TextOf(memo), "onex");
  EXPECT_EQ(BeepsOf("{^Q}{^U}"), 1u);
  EXPECT_EQ(TextOf(memo), "onex");
}

TEST_F(MemoUndoTest, AReadOnlyMemoIgnoresUndoAndRedo) {
  MakeFlowMemo("");
  Run("abc");
  memo.SetOptions(moReadOnly);
  EXPECT_EQ(BeepsOf("{^U}"), 0u);
  EXPECT_EQ(TextOf(memo), "abc");
  memo.ClearOptions(moReadOnly);
  Run("{^U}");
  EXPECT_EQ(TextOf(memo), "");
  memo.SetOptions(moReadOnly);
  Run("{^Q}{^U}");
  EXPECT_EQ(TextOf(memo), "");
}

TEST_F(MemoUndoTest, TheModifiedMarkerFollowsTheSavedText) {
  MakeFlowMemo("saved");
  Place(1, 6);
  Run(" one two");
  EXPECT_TRUE(memo.TestOptions(moModified));
  // A save, as StoreFile ends one: the text as it is now is the saved one.
  memo.Options &= ~moModified;
  memo.TextChanged = false;
  Run("{^U}");
  EXPECT_EQ(TextOf(memo), "saved one");
  EXPECT_TRUE(memo.TestOptions(moModified)) << "undone past the save";
  Run("{^Q}{^U}");
  EXPECT_EQ(TextOf(memo), "saved one two");
  EXPECT_FALSE(memo.TestOptions(moModified)) << "back to the saved text";
  Run("{^U}{^U}");
  EXPECT_EQ(TextOf(memo), "saved");
  EXPECT_TRUE(memo.TestOptions(moModified)) << "the text given is not the saved one any more";
}

// The saved text can come back along new steps: a line typed and then
// given up (a restore, or deleting what was typed) leaves the text as it
// was, unmodified, and the loop may be entered again there (after F3).
// Undo then goes on past that point to the same bytes, which are still the
// saved text: the marker is clear there too.
TEST_F(MemoUndoTest, TheSavedTextReachedAlongNewStepsIsUnmodified) {
  const char* const ways[] = {"ab cd{^Q}{^L}", "a{BS}"};
  for (const char* typed : ways) {
    MakeFlowMemo("");
    Run("");
    Run(typed);
    ASSERT_EQ(TextOf(memo), "");
    EXPECT_FALSE(memo.TestOptions(moModified)) << typed;
    std::size_t steps = 0;
    for (const UndoStep* step = memo.Journal.ToUndo(); step != nullptr; step = step->Prev) ++steps;
    ASSERT_GE(steps, 2u) << typed;
    for (std::size_t i = 0; i + 1 < steps; ++i) Run("{^U}");
    EXPECT_NE(TextOf(memo), "") << typed;
    EXPECT_TRUE(memo.TestOptions(moModified)) << typed;
    Run("{^U}");
    EXPECT_EQ(TextOf(memo), "") << typed;
    EXPECT_FALSE(memo.TestOptions(moModified)) << typed << ": undone to the saved text";
  }
}

TEST_F(MemoUndoTest, TheViewFollowsTheCursorBackToTheChange) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += (i > 1 ? "\r\nline " : "line ") + std::to_string(i);
  Make(text);
  Place(35, 3);
  Run("{^Y}{CtrlPgUp}");
  ASSERT_EQ(memo.TopLine, 1);
  Run("{^U}");
  EXPECT_EQ(memo.CurLine, 35);
  EXPECT_EQ(memo.CurColumn, 3);
  EXPECT_LE(memo.TopLine, 35);
  EXPECT_GE(memo.TopLine + 14, 35);
  EXPECT_EQ(RowText(9 + 35 - memo.TopLine, 2, 9), "line 35 ");
  EXPECT_EQ(TextOf(memo), text);
}

TEST_F(MemoUndoTest, AStepBeyondTheLimitsIsRefusedAndKept) {
  // Five lines, one deleted; with the limit then at three lines the undo
  // would make five, more than the text has: refused with a beep, and kept.
  MakeFlowMemo("1\r\n2\r\n3\r\n4\r\n5");
  Place(2, 1);
  Run("{^Y}");
  memo.SetMaxLines(3);
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  EXPECT_EQ(TextOf(memo), "1\r\n3\r\n4\r\n5");
  memo.SetMaxLines(15);
  EXPECT_EQ(BeepsOf("{^U}"), 0u);
  EXPECT_EQ(TextOf(memo), "1\r\n2\r\n3\r\n4\r\n5");

  // A 300-byte line is broken as the cursor enters it; undoing that would
  // give back a line longer than a line can be.
  const std::string longer(300, 'y');
  MakeFlowMemo("a\r\n" + longer);
  Run("{Down}");
  const std::string broken = TextOf(memo);
  ASSERT_NE(broken, "a\r\n" + longer);
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  EXPECT_EQ(TextOf(memo), broken);
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoUndoTest, TheOldestStepsGoFirstBeyondTheMemoryLimit) {
  MakeFlowMemo("");
  Run("");  // the journal starts with the first command
  memo.Journal.SetLimit(400);
  // 15 words, one step each (59 characters, no wrap).
  Run("w01 w02 w03 w04 w05 w06 w07 w08 w09 w10 w11 w12 w13 w14 w15");
  EXPECT_LE(memo.Journal.StepBytes(), 400u);
  const std::size_t kept = memo.Journal.StepCount();
  ASSERT_GT(kept, 0u);
  ASSERT_LT(kept, 15u);
  for (std::size_t i = 0; i < kept; ++i) Run("{^U}");
  const std::string oldest = TextOf(memo);
  EXPECT_FALSE(oldest.empty());
  EXPECT_EQ(oldest.size(), 59 - 4 * kept) << oldest;
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  EXPECT_TRUE(memo.TestOptions(moModified)) << "the text given is out of reach";
}

TEST_F(MemoUndoTest, AFailedAllocationLosesOnlyTheHistory) {
  // The window is drawn first, so that the allocations that fail are the
  // journal's.
  // No memory for the journal's copy of the text: typing goes on, undo has
  // nothing and beeps.
  MakeFlowMemo("");
  memo.Draw();
  alloc_control::FailAfter(1, true);
  EXPECT_EQ(BeepsOf("one two{^Y}three{^U}"), 1u);
  alloc_control::Reset();
  EXPECT_EQ(TextOf(memo), "three");

  // The copy fails once: the journal starts at the next command.
  MakeFlowMemo("");
  memo.Draw();
  alloc_control::FailAfter(1);
  Run("abc");
  alloc_control::Reset();
  Run("{^U}");
  EXPECT_EQ(TextOf(memo), "a");
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  EXPECT_EQ(TextOf(memo), "a");

  // A step fails: the steps before it are gone, the later ones are kept.
  MakeFlowMemo("");
  Run("one two");
  alloc_control::FailAfter(1);
  Run("{^Y}x");  // recording the deletion fails; the x is recorded
  alloc_control::Reset();
  EXPECT_EQ(TextOf(memo), "x");
  Run("{^U}");
  EXPECT_EQ(TextOf(memo), "");
  EXPECT_EQ(BeepsOf("{^U}"), 1u);
  EXPECT_EQ(TextOf(memo), "");
  EXPECT_TRUE(CheckInvariants(memo));
}

TEST_F(MemoUndoTest, EveryFailingAllocationOfASessionKeepsTheText) {
  // The session with the n-th allocation failing, for every n it makes,
  // then undo until nothing is left: the text typed is always there, undo
  // never breaks the text, and nothing is left allocated.
  const std::string session = "one two{Enter}three{^Y}{^B}{Up}x";
  MakeFlowMemo("");
  Run(session);
  const std::string typed = TextOf(memo);
  for (unsigned n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 100u);
    memo.Done();
    const long baseline = alloc_control::Outstanding();
    MakeFlowMemo("");
    memo.Draw();
    alloc_control::FailAfter(n);
    Run(session);
    const bool failed = alloc_control::Requests() >= n;
    alloc_control::Reset();
    EXPECT_EQ(TextOf(memo), typed);
    Run("{^U}{^U}{^U}{^U}{^U}{^U}{^U}{^U}{^U}{^U}");
    EXPECT_TRUE(CheckInvariants(memo));
    if (!failed) {
      EXPECT_EQ(TextOf(memo), "");
    }
    memo.Done();
    EXPECT_EQ(alloc_control::Outstanding(), baseline);
    if (!failed) break;
  }
}

}  // namespace
