// The command line: what each argument asks for and what is written where.
#include "flow/CommandLine.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/FlowKeyHelp.hpp"
#include "flow/FlowSettings.hpp"
#include "flow/Version.hpp"
#include "memo/MemoFile.hpp"

namespace {

struct Answer {
  int rc = -1;
  std::string out, err;
};

// Parses and answers `args` (without the program name), capturing both
// streams.
Answer Answered(std::vector<const char*> args) {
  // `args` is taken by value so that the program name can be put in front; parsing starts at index
  // 1. The vector has no closing null, so `argc` alone ends the parser's loop here.
  args.insert(args.begin(), "filedesc");
  Answer a;
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  std::size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  a.rc = AnswerCommandLine(ParseCommandLine(static_cast<int>(args.size()), args.data()), out, err);
  // The buffer and length of a memory stream are only up to date after a flush or close, so both
  // streams are closed before they are read. The buffers then belong to the caller, hence the
  // `free` calls below.
  std::fclose(out);
  std::fclose(err);
  a.out.assign(outBuf, outLen);
  a.err.assign(errBuf, errLen);
  std::free(outBuf);
  std::free(errBuf);
  return a;
}

// The usage as WriteUsage writes it.
std::string Usage() {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* out = open_memstream(&buf, &len);
  WriteUsage(out);
  std::fclose(out);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// Each row is compared on exit code and both streams, so text on the wrong stream fails too. The
// rows with two arguments fix the precedence: a refusal beats help wherever it stands, and help
// beats version and edit. -1 with both streams empty means the run goes on.
TEST(CommandLine, EachArgumentAsksForItsAnswer) {
  const std::string UsageText = Usage();
  const std::string version = std::string("filedesc ") + kFiledescVersion + "\n";
  const std::string refusedX = "filedesc: unexpected argument 'X' (see filedesc --help)\n";
  struct Case {
    std::vector<const char*> args;
    int rc;
    std::string out, err;
  } cases[] = {
      {{}, -1, "", ""},
      {{"--edit"}, -1, "", ""},
      {{"-e"}, -1, "", ""},
      {{"--edit", "--help"}, 0, UsageText, ""},
      {{"-e", "X"}, 2, "", refusedX},
      {{"--help"}, 0, UsageText, ""},
      {{"-h"}, 0, UsageText, ""},
      {{"--version"}, 0, version, ""},
      {{"--version", "--help"}, 0, UsageText, ""},
      {{"X"}, 2, "", refusedX},
      {{"--help", "X"}, 2, "", refusedX},
      {{"-help"}, 2, "", "filedesc: unexpected argument '-help' (see filedesc --help)\n"},
      {{"--"}, 2, "", "filedesc: unexpected argument '--' (see filedesc --help)\n"},
      {{""}, 2, "", "filedesc: unexpected argument '' (see filedesc --help)\n"},
  };
  for (const Case& c : cases) {
    std::string name;
    // The brackets keep an empty argument visible in the trace: it shows as [], while no arguments
    // show as nothing.
    for (const char* a : c.args) name += std::string(" [") + a + "]";
    SCOPED_TRACE(name);
    const Answer a = Answered(c.args);
    EXPECT_EQ(a.rc, c.rc);
    EXPECT_EQ(a.out, c.out);
    EXPECT_EQ(a.err, c.err);
  }
}

// --help lists every key of both editors with its words, the keys the flow
// adds to the memo included, under the screen they belong to.
TEST(CommandLine, TheUsageListsTheKeysOfBothEditors) {
  const std::string usage = Usage();
  // This heading splits the usage in two: the field's keys must lie before it and the memo's after
  // it.
  const std::size_t screen2 = usage.find("Keys of screen 2");
  ASSERT_NE(screen2, std::string::npos);
  KeyHelpList list;
  for (int editor = 0; editor < 2; ++editor) {
    if (editor == 0)
      BuildStartFieldKeyHelp(list);
    else
      BuildStartMemoKeyHelp(list);
    // Without a lower bound an empty list would pass, as the loop below would check nothing.
    ASSERT_GT(list.Count, 10u);
    const std::size_t from = editor == 0 ? 0 : screen2;
    const std::size_t to = editor == 0 ? screen2 : usage.size();
    for (unsigned i = 0; i < list.Count; ++i) {
      // The indent before and the space after pin the whole key column, so that F1 is not found
      // inside F10.
      const std::size_t at = usage.find(std::string("    ") + std::string(list.Lines[i].KeyNames()) + " ", from);
      EXPECT_TRUE(at != std::string::npos && at < to) << list.Lines[i].Keys;
      // When the key was not found, `at` is `npos` and this search fails as well, without reading
      // outside the text.
      EXPECT_NE(usage.find(std::string(list.Lines[i].Text()) + "\n", at), std::string::npos);
    }
  }
  EXPECT_NE(usage.find("    F2               Save and end\n", screen2), std::string::npos);
}

TEST(CommandLine, EditIsTheOneChoiceOfARun) {
  const char* plain[] = {"filedesc"};
  const char* edit[] = {"filedesc", "--edit"};
  // A repeated -e is accepted and sets the same flag again.
  const char* shortEdit[] = {"filedesc", "-e", "-e"};
  EXPECT_FALSE(ParseCommandLine(1, plain).edit);
  EXPECT_TRUE(ParseCommandLine(2, edit).edit);
  EXPECT_TRUE(ParseCommandLine(3, shortEdit).edit);
  EXPECT_EQ(ParseCommandLine(3, shortEdit).action, CommandLineAction::Run);
}

TEST(CommandLine, TheVersionComesFromTheBuild) {
  // `rfind` with position 0 can match only at the start, so this is a prefix test: the version may
  // carry a suffix after 1.0.0.
  EXPECT_EQ(std::string(kFiledescVersion).rfind("1.0.0", 0), 0u) << kFiledescVersion;
}

// A refused argument is shown without any byte a terminal would act on.
TEST(CommandLine, ARefusedArgumentCannotReachTheTerminalAsControls) {
  // The last two bytes of the argument form one accented letter only in a UTF-8 locale; in the C
  // locale they would not be decoded as that letter. The locale belongs to the whole process, so
  // it is set back straight after the call.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const Answer a = Answered({"a\x1b[2Jb\x9b\x07\xc3\xa9"});
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(a.rc, 2);
  // Doubled backslashes stand for the written escapes. 0x1b and 0x07 decode but are not printable,
  // and 0x9b cannot begin a UTF-8 character, so those three are escaped. The "[2J" after the first
  // stays as harmless plain text, and the letter c3 a9 passes unchanged.
  EXPECT_EQ(a.err, "filedesc: unexpected argument 'a\\x1b[2Jb\\x9b\\x07\xc3\xa9' (see filedesc --help)\n");
}

TEST(CommandLine, TheUsageNamesTheFilesTheKeysAndTheEnvironment) {
  const std::string usage = Usage();
  for (const char* word :
       {"Short_D.txt", "Long_D.TXT", "Erased at start", "Replaced on every run", "Enter", "Escape", "F2", "TERM",
        "NO_COLOR", "ESCDELAY", "LANG", "--version", "--edit", "a cursor key first keeps it", "24 rows"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // Every line fits an 80-column terminal.
  std::size_t start = 0;
  // `end - start` leaves out the line end, so a line may have 79 characters, one less than the
  // width. The loop measures only text closed by a line end; the check after it makes sure that
  // nothing is left over.
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  EXPECT_EQ(usage.back(), '\n');
}

// The limits the usage states in words are those the flow sets.
TEST(CommandLine, TheUsageStatesTheFlowsLimits) {
  const std::string usage = Usage();
  const std::string lines = std::to_string(LongDescriptionMaxLines);
  // The phrases are built from the flow's constants while the usage spells its numbers out, so
  // changing one without the other fails here. For example, `LoadLimit(LongDescriptionBufferSize)`
  // must come to the 1197 bytes stated, and X2 minus X1 to the 77th column.
  const std::string phrases[] = {
      "one line of at most " + std::to_string(ShortDescMaxLength) + " characters",
      "at most " + lines + " lines of at most " + std::to_string(LongDescriptionRightMargin),
      "more than " + std::to_string(LoadLimit(LongDescriptionBufferSize)) + " bytes or " + lines + " lines",
      "a framed editor of " + lines + " lines",
      "wraps at the " + std::to_string(LongDescriptionX2 - LongDescriptionX1) + "th column",
  };
  for (const std::string& phrase : phrases) EXPECT_NE(usage.find(phrase), std::string::npos) << phrase;
}

}  // namespace
