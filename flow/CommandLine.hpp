// The program's command line. It answers the questions a user asks before
// trusting a program with the files in the current directory, --help (-h)
// and --version, and takes one choice of how the run begins: --edit (-e),
// revising what the last run wrote. Anything else is refused. Every answer
// is given before the terminal is touched or any file is erased.
#pragma once

#include <cstdio>

// What the command line asks for.
enum class CommandLineAction {
  Run,      // no arguments, or --edit: the description flow
  Help,     // --help or -h: the usage on standard output
  Version,  // --version: the program's name and version on standard output
  Refuse,   // anything else: one line on standard error
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::Run;
  const char* refused = nullptr;  // the first argument not understood (Refuse)
  bool edit = false;              // --edit or -e: revise the last run's files (Run)
};

// Reads argv[1..argc-1]. Every argument must be understood; the first that
// is not is refused. --help wins over --version when both are given.
CommandLine ParseCommandLine(int argc, const char* const* argv) noexcept;

// Carries out an action other than Run: writes its text to `out` (Help,
// Version) or `err` (Refuse) and gives the exit code: 0, or 2 for a refused
// argument, or 1 when the text could not be written. Run gives -1.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) noexcept;

// Writes the usage text (--help), ending in a line end. Its key lists are
// the editors' key tables as a run starts, as F1 shows them.
void WriteUsage(std::FILE* to) noexcept;
