// The program's entry point: answers the command line, takes the terminal,
// runs the description flow over it, and gives the terminal back.
//
// The command line is answered first (CommandLine.hpp): --help, --version
// and refused arguments touch neither the terminal nor any file.
// Without a terminal on standard input and output the program cannot run at
// all: it says so on standard error, touches no file, and ends with exit
// code 1 (every run that did start ends with the flow's code, 0).
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "flow/CommandLine.hpp"
#include "flow/DescriptionFlow.hpp"
#include "screen/Screen.hpp"
#include "terminal/TerminalHost.hpp"

namespace {
// Static, so that the exit and signal paths can still reach it.
TerminalHost host;
}  // namespace

int main(int argc, char** argv) {
  // Only the character set is taken from the environment: it decides UTF-8
  // output and input. The other categories stay "C" (plain decimal numbers),
  // and not loading them saves a third of the start-up's system calls.
  std::setlocale(LC_CTYPE, "");
  const int answered = AnswerCommandLine(ParseCommandLine(argc, argv), stdout, stderr);
  if (answered >= 0) return answered;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("filedesc: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  if (!host.Init()) {
    std::fprintf(stderr, "filedesc: %s\n", host.Failure());
    return 1;
  }
  StartScreen(&host);
  const int rc = RunDescriptionFlow();
  host.Done();
  return rc;
}
