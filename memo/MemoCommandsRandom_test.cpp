// Long random sessions of the memo's command loop: a random script of keys
// (characters, control bytes, every editing and moving command of the memo
// table, the mode toggles, reformat, literal entry) runs through
// ProcessCommands, and the text's invariants are checked before every
// command. Run under the sanitizers too.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/memo/MemoSessionSupport.hpp"

namespace {

struct RandomCase {
  const char* name;
  unsigned seed;
  std::uint16_t bufferSize;
  std::uint16_t maxLines;
  unsigned keys;
  MemoOptions set;
};

// What the status routine found, as the loop calls it before each command.
struct Watch {
  unsigned checks = 0;
  unsigned failures = 0;
  std::string first;
};
Watch watch;

// Checks the invariants between two commands. The loop has counted the
// uncommitted growth of the current line into TextLength for the status
// line; it is taken out for the check and put back.
void CheckBeforeCommand(MemoEditor& m) {
  // Reformat of the whole text calls the routine too, every 16 lines, with
  // moQuiet set and in the middle of its work: those calls are not checked.
  if (m.Options & moQuiet) return;
  const int growth = m.LineText.Len - m.OrigText.Len;
  m.TextLength = static_cast<std::uint16_t>(m.TextLength - growth);
  ++watch.checks;
  const ::testing::AssertionResult ok = CheckInvariants(m);
  bool fine = ok;
  std::string why = ok ? "" : ok.message();
  if (fine && m.CurColumn > m.RightMargin + 1) {
    fine = false;
    why = "CurColumn " + std::to_string(m.CurColumn);
  }
  if (fine && m.LineText.Len > 0 && m.LineText.Data[m.LineText.Len - 1] == ' ') {
    fine = false;
    why = "the current line ends in a blank";
  }
  if (!fine && watch.failures++ == 0) watch.first = why + " (check " + std::to_string(watch.checks) + ")";
  m.TextLength = static_cast<std::uint16_t>(m.TextLength + growth);
}

unsigned errorsShown = 0;
void CountError(std::uint8_t, ErrorCode&, std::string_view) { ++errorsShown; }

// A random script: mostly characters and blanks (so that lines wrap),
// then every command key with its own weight. `n` counts keys.
std::string RandomScript(std::mt19937& rng, unsigned n) {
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
  std::string s;
  unsigned keys = 0;
  const auto add = [&](const std::string& script) {
    s += script;
    keys += static_cast<unsigned>(ScriptKeyWords(script).size());
  };
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  std::uniform_int_distribution<std::size_t> command(0, commands.size() - 1);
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
      const std::string& k = commands[command(rng)];
      for (int i = 0; i < 20; ++i) add(k);
      add(std::string(100, 'x'));
    } else {
      add(commands[command(rng)]);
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
  memo.SetStatusRoutine(CheckBeforeCommand);
  watch = Watch{};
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
