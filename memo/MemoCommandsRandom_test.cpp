// Long random sessions of the memo's command loop: a random script of keys
// (characters, control bytes, every editing and moving command of the memo
// table, the mode toggles, reformat, literal entry) runs through
// ProcessCommands, and the text's invariants are checked before every
// command. Then shorter sessions with undo and redo among the keys, undone
// all the way back to the text they began with and redone to the end. Run
// under the sanitizers too.
#include <gtest/gtest.h>

#include <random>

#include "keys/CommandCodes.hpp"
#include "screen/KeyCodes.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"
#include "tests/support/memo/MemoWatch.hpp"

namespace {

struct RandomCase {
  const char* name;
  unsigned seed;
  std::uint16_t bufferSize;
  std::uint16_t maxLines;
  unsigned keys;
  MemoOptions set;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << c.name << ": seed " << c.seed << ", buffer " << c.bufferSize << ", " << c.maxLines << " lines at most, "
      << c.keys << " keys";
  if (c.set != 0) *os << ", set 0x" << std::hex << c.set << std::dec;
}

MemoWatch& watch = TheMemoWatch;

unsigned errorsShown = 0;
void CountError(std::uint8_t, ErrorCode&, std::string_view) { ++errorsShown; }

// A random script: mostly characters and blanks (so that lines wrap),
// then every command key, and those of `extra`, with its own weight. `n`
// counts keys.
std::string RandomScript(std::mt19937& rng, unsigned n, const std::vector<std::string>& extra = {}) {
  // clang-format off
  static const std::vector<std::string> commands = {
      "{Enter}", "{BS}", "{Del}", "{Left}", "{Right}", "{Up}", "{Down}", "{Home}", "{End}", "{PgUp}", "{PgDn}",
      "{CtrlLeft}", "{CtrlRight}", "{CtrlHome}", "{CtrlEnd}", "{CtrlPgUp}", "{CtrlPgDn}", "{Tab}", "{Ins}",
      "{^T}",      // delete word
      "{^Y}",      // delete line
      "{^N}",      // insert line
      "{^B}",      // reformat paragraph
      "{^K}{^G}",  // reformat all
      "{^O}{^I}",  // auto-indent
      "{^O}{^W}",  // word wrap
      "{^Q}{^Y}",  // delete to end
      "{^Q}{^L}",  // restore the line
      "{^Q}{^S}",  // line start
      "{^Q}{^D}",  // line end
      "{^W}",      // scroll up
      "{^Z}",      // scroll down
      "{^P}{^G}",  // literal ^G
      "{^P}{^J}",  // literal ^J, refused
      "{^P}{Enter}",  // literal CR, a new line
      "{^P}{^Z}",  // literal 0x1A, refused
  };
  // clang-format on
  std::vector<std::string> all = commands;
  all.insert(all.end(), extra.begin(), extra.end());
  std::string s;
  unsigned keys = 0;
  const auto add = [&](const std::string& script) {
    s += script;
    keys += static_cast<unsigned>(ScriptKeyWords(script).size());
  };
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  std::uniform_int_distribution<std::size_t> command(0, all.size() - 1);
  while (keys < n) {
    const int p = pick(rng);
    if (p < 50) {
      add(std::string(1, static_cast<char>(letter(rng))));
    } else if (p < 62) {
      add(" ");
    } else if (p < 64) {
      add(std::string(1, static_cast<char>(high(rng))));
    } else if (p < 66) {
      // Runs of one key, so that lines grow long and the cursor meets the
      // margins and the ends of the text.
      const std::string& k = all[command(rng)];
      for (int i = 0; i < 20; ++i) add(k);
      add(std::string(100, 'x'));
    } else {
      add(all[command(rng)]);
    }
  }
  return s;
}

class MemoRandomSessions : public MemoSessionTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(MemoRandomSessions, InvariantsHoldBeforeEveryCommand) {
  const RandomCase& c = GetParam();
  std::mt19937 rng(c.seed);
  MakeFlowMemo("", c.bufferSize);
  memo.SetMaxLines(c.maxLines);
  memo.SetOptions(c.set);
  memo.SetErrorRoutine(CountError);
  memo.SetStatusRoutine(WatchBetweenCommands);
  watch = MemoWatch{};
  errorsShown = 0;
  const std::string script = RandomScript(rng, c.keys);
  EXPECT_EQ(Run(script), cmdQuit);
  EXPECT_EQ(watch.failures, 0u) << watch.first;
  EXPECT_GE(watch.checks, c.keys / 2);
  EXPECT_TRUE(CheckInvariants(memo));
  EXPECT_FALSE(memo.TestOptions(moQuiet));
  // The text never holds the bytes that would break its format.
  const std::string text = TextOf(memo);
  for (std::size_t i = 0; i < text.size(); ++i) {
    ASSERT_NE(static_cast<unsigned char>(text[i]), 0x1A) << i;
    if (text[i] == '\n') {
      ASSERT_GT(i, 0u);
      ASSERT_EQ(text[i - 1], '\r') << i;
    }
  }
  RecordProperty("errors", static_cast<int>(errorsShown));
}

// Undo and redo, bound as the description flow binds them, among the keys
// of a shorter session (the journal is given room for all of it); then undo
// until nothing is left gives the text the session began with, unmodified,
// and redo until nothing is left gives the text it ended with; every text
// on the way is one the session showed. Steps that undo refuses (a text
// over the limits) stop the walk there.
TEST_P(MemoRandomSessions, UndoAllGivesTheStartAndRedoAllTheEnd) {
  const RandomCase& c = GetParam();
  std::mt19937 rng(c.seed + 100);
  MemoDispatcher.AddBinding(cmdUndo, 1, kb::Ctrl('U'), 0);
  MemoDispatcher.AddBinding(cmdRedo, 2, kb::Ctrl('Q'), kb::Ctrl('U'));
  const std::string start = c.maxLines == 1 ? "A first line of the text"
                                            : "A first line of the text\r\n  and an indented second one\r\n\r\nthen a "
                                              "paragraph";
  MakeFlowMemo(start, c.bufferSize);
  memo.SetMaxLines(c.maxLines);
  memo.SetOptions(c.set);
  memo.SetErrorRoutine(CountError);
  memo.SetStatusRoutine(WatchBetweenCommands);
  watch = MemoWatch{};
  watch.collect = true;
  Run("");
  memo.Journal.SetLimit(std::size_t{64} << 20);
  Run(RandomScript(rng, c.keys / 25, {"{^U}", "{^U}{^U}{^U}", "{^Q}{^U}", "{^Q}{^U}{^Q}{^U}"}));
  ASSERT_EQ(watch.failures, 0u) << watch.first;
  const std::string end = TextOf(memo);
  watch.collect = false;
  watch.verify = true;

  const std::size_t steps = memo.Journal.StepCount();
  std::string undoAll, redoAll;
  for (std::size_t i = 0; i < steps; ++i) {
    undoAll += "{^U}";
    redoAll += "{^Q}{^U}";
  }
  unsigned beeps = host.beeps;
  Run(undoAll);
  EXPECT_EQ(watch.failures, 0u) << watch.first;
  EXPECT_TRUE(CheckInvariants(memo));
  const bool refused = host.beeps != beeps;
  if (!watch.beyondLimits) {
    EXPECT_FALSE(refused);
    EXPECT_EQ(TextOf(memo), start);
    EXPECT_FALSE(memo.TestOptions(moModified));
  }
  if (refused) return;

  beeps = host.beeps;
  Run(redoAll);
  EXPECT_EQ(watch.failures, 0u) << watch.first;
  EXPECT_TRUE(CheckInvariants(memo));
  if (!watch.beyondLimits) {
    EXPECT_EQ(host.beeps, beeps);
    EXPECT_EQ(TextOf(memo), end);
  }
  RecordProperty("steps", static_cast<int>(steps));
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, MemoRandomSessions,
    ::testing::Values(
        RandomCase{.name = "FlowMemo", .seed = 1, .bufferSize = 1200, .maxLines = 15, .keys = 120000, .set = 0},
        RandomCase{.name = "FlowMemoOvertypeJoins",
                   .seed = 2,
                   .bufferSize = 1200,
                   .maxLines = 15,
                   .keys = 100000,
                   .set = moDeleteJoins | moLeftWraps},
        RandomCase{.name = "TightBuffer", .seed = 3, .bufferSize = 120, .maxLines = 15, .keys = 100000, .set = 0},
        RandomCase{.name = "ManyLines",
                   .seed = 4,
                   .bufferSize = 6000,
                   .maxLines = 32767,
                   .keys = 100000,
                   .set = moIndentedParagraph},
        RandomCase{.name = "OneLine", .seed = 5, .bufferSize = 1200, .maxLines = 1, .keys = 100000, .set = 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
