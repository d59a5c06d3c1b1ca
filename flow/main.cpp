// The program's entry point: answers the command line, takes the terminal,
// runs the description flow over it, and gives the terminal back.
//
// The command line is answered first (CommandLine.hpp): --help, --version
// and refused arguments touch neither the terminal nor any file; nor does
// --edit when it refuses a file (EditedFiles.hpp), with exit code 2.
// Without a terminal on standard input and output the program cannot run at
// all: it says so on standard error, touches no file, and ends with exit
// code 1. Every run that did start ends with the flow's code: 0, or 1 when
// the user left before anything was touched or a text could not be saved.
// An unsaved text is printed on standard error once the terminal is the
// user's again, so that it can be copied.
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "flow/CommandLine.hpp"
#include "flow/DescriptionFlow.hpp"
#include "flow/EditedFiles.hpp"
#include "flow/UnsavedTexts.hpp"
#include "screen/Screen.hpp"
#include "terminal/PlainText.hpp"
#include "terminal/TerminalHost.hpp"

namespace {
// Static, so that the exit and signal paths can still reach it.
TerminalHost host;

// Each text the run could not save: a line naming the file and the cause,
// then the text itself.
void ReportUnsaved() noexcept {
  for (std::size_t i = 0; i < UnsavedCount(); ++i) {
    const UnsavedText& u = UnsavedAt(i);
    std::fprintf(stderr, "filedesc: %s was not saved: %s\n", u.file, u.cause);
    WritePlainText(stderr, u.text, u.length, host.Utf8());
  }
  std::fflush(stderr);
}
}  // namespace

int main(int argc, char** argv) {
  // Only the character set is taken from the environment: it decides UTF-8
  // output and input. The other categories stay "C" (plain decimal numbers),
  // and not loading them saves a third of the start-up's system calls.
  std::setlocale(LC_CTYPE, "");
  const CommandLine line = ParseCommandLine(argc, argv);
  const int answered = AnswerCommandLine(line, stdout, stderr);
  if (answered >= 0) return answered;
  FlowStart start;
  start.edit = line.edit;
  EditRefusal refusal;
  if (start.edit && !ReadFilesToEdit(start.shortDescription, refusal)) {
    std::fprintf(stderr, "filedesc: cannot edit %s: %s\n", refusal.file, refusal.reason);
    return 2;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("filedesc: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  if (!host.Init()) {
    std::fprintf(stderr, "filedesc: %s\n", host.Failure());
    return 1;
  }
  StartScreen(&host);
  const int rc = RunDescriptionFlow(start);
  host.Done();
  ReportUnsaved();
  return rc;
}
