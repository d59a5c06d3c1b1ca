// The command line: --help, --version, and the refusal of anything else.
#include "flow/CommandLine.hpp"

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "flow/FlowKeyHelp.hpp"
#include "flow/Version.hpp"

namespace {
// The usage around the key lists, which are written from the key tables.
const char* const usageHead =
    "Usage: filedesc [-e | --edit] | --help | --version\n"
    "\n"
    "Writes the description of a file, in the current directory, to two files:\n"
    "  Short_D.txt  the short description: one line of at most 60 characters and\n"
    "               CR LF. Replaced on every run, after the first screen.\n"
    "  Long_D.TXT   the long description: at most 15 lines of at most 78\n"
    "               characters, lines joined by CR LF. Erased at start (but with\n"
    "               --edit), and written again only when it is saved.\n"
    "\n"
    "  -e, --edit   revise what the last run wrote: Long_D.TXT is kept and opened\n"
    "               in the editor, and the field starts with the line of\n"
    "               Short_D.txt. In the field the first character typed replaces\n"
    "               that line, a cursor key first keeps it to be edited, and\n"
    "               Escape keeps it as it was; in the editor Escape saves only a\n"
    "               changed text. A file this program could not have written is\n"
    "               refused before anything is shown, and nothing is changed: a\n"
    "               Short_D.txt that is not one line of at most 60 characters\n"
    "               and CR LF, a Long_D.TXT of more than 1197 bytes or 15 lines.\n"
    "\n"
    "Keys of screen 1, the short description (one line under a length gauge;\n"
    "Short_D.txt is written in either ending):\n";
const char* const usageMiddle =
    "\n"
    "Keys of screen 2, the long description (a framed editor of 15 lines that\n"
    "wraps at the 77th column):\n";
const char* const usageTail =
    "\n"
    "F1 shows these keys in either editor. After ^K, ^O or ^Q the second key may\n"
    "be typed with or without Ctrl.\n"
    "\n"
    "A hangup, terminate or interrupt signal ends the run at once and keeps what\n"
    "was typed: the field's text is written as with Enter (and the editor is not\n"
    "opened); the editor's text is saved when it was changed, as with Escape.\n"
    "\n"
    "Environment:\n"
    "  TERM       the terminal type; the terminal must place the cursor and have\n"
    "             at least 80 columns and 24 rows (until it has, nothing is\n"
    "             changed, and Escape leaves)\n"
    "  NO_COLOR   set and not empty: no colours, only plain, bold and reverse\n"
    "  ESCDELAY   milliseconds a lone Escape is waited on (default 25)\n"
    "  LC_ALL, LC_CTYPE, LANG   the locale: in a UTF-8 locale accented letters\n"
    "             can be typed and the frames are drawn with box characters\n"
    "\n"
    "Exit status: 0 when the run ended with its texts written; 1 without a usable\n"
    "terminal, when left while the terminal was too small, or when a text could\n"
    "not be saved (it is then printed on standard error, with the reason); 2 for\n"
    "a bad argument or a file that --edit refuses.\n";

// The key lists of both editors; static, as a list is some twelve
// kilobytes.
KeyHelpList usageKeys;
}  // namespace

// The pieces go out in reading order, with each key list built and written between two of them.
// Both lists pass through the one `usageKeys`, so the field's list must be written before the
// memo's is built over it. The shared list also means two calls must not run at the same time.
// Write failures are not looked at here: they stay in the stream's error flag, which `Finish`
// reads.
void WriteUsage(std::FILE* to) noexcept {
  std::fputs(usageHead, to);
  BuildStartFieldKeyHelp(usageKeys);
  WriteKeyListText(to, usageKeys);
  std::fputs(usageMiddle, to);
  BuildStartMemoKeyHelp(usageKeys);
  WriteKeyListText(to, usageKeys);
  std::fputs(usageTail, to);
}

namespace {
bool Is(const char* arg, const char* name) noexcept { return std::strcmp(arg, name) == 0; }

// Writes `arg` so that no byte of it can act on a terminal: characters the
// locale can print stay as they are, every other byte is written as \xNN.
void WriteQuoted(std::FILE* to, const char* arg) noexcept {
  // A zeroed state is the initial one, as `mbrtowc` needs at the start of a character.
  std::mbstate_t state{};
  const char* p = arg;
  std::size_t left = std::strlen(arg);
  while (left > 0) {
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, p, left, &state);
    // -1 is an invalid sequence and -2 one cut off by the end of the argument. As `size_t` both
    // are huge, so they must be caught before `n` serves as a length. They also leave `wc` unset,
    // which is why `iswprint` comes last. An `n` of 0 would never advance the loop.
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0 ||
        std::iswprint(static_cast<wint_t>(wc)) == 0) {
      // Only one byte is escaped, even when a longer character was decoded but cannot be printed;
      // decoding resumes at the next byte. The cast to `unsigned char` keeps a high byte at two
      // digits: 0x9b gives \x9b, where a signed `char` would widen to ffffff9b.
      std::fprintf(to, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(*p)));
      // After a failed or partial decode the state is undefined or holds half a character, so the
      // next byte must start from a fresh one.
      state = std::mbstate_t{};
      ++p;
      --left;
      continue;
    }
    // The argument's own bytes are copied, not `wc` converted back, so `n` bytes are written and
    // `n` are consumed.
    std::fwrite(p, 1, n, to);
    p += n;
    left -= n;
  }
}

// 0 when everything written to `to` has gone out, else 1 (with a note on
// standard error, which may itself be what failed).
int Finish(std::FILE* to, std::FILE* err) noexcept {
  // Both tests are needed: the flush catches text still buffered, while `ferror` remembers an
  // earlier write that failed and left nothing to flush.
  if (std::fflush(to) == 0 && std::ferror(to) == 0) return 0;
  if (to != err) std::fputs("filedesc: cannot write the answer\n", err);
  return 1;
}
}  // namespace

// A refusal returns at once, but help and version are only noted until the loop ends. So `--help
// X` is refused, and the order of `--version --help` makes no difference.
CommandLine ParseCommandLine(int argc, const char* const* argv) noexcept {
  CommandLine line;
  bool help = false;
  bool version = false;
  // An `argc` of 0 or 1 skips the loop and leaves the default, Run.
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const char* arg = argv[i];
    if (Is(arg, "--help") || Is(arg, "-h")) {
      help = true;
    } else if (Is(arg, "--version")) {
      version = true;
    } else if (Is(arg, "--edit") || Is(arg, "-e")) {
      line.edit = true;
    } else {
      line.action = CommandLineAction::Refuse;
      // The pointer is borrowed from `argv`, not copied, so `argv` must outlive the result.
      line.refused = arg;
      return line;
    }
  }
  if (help) {
    line.action = CommandLineAction::Help;
  } else if (version) {
    line.action = CommandLineAction::Version;
  }
  return line;
}

int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) noexcept {
  switch (line.action) {
    case CommandLineAction::Run:
      return -1;
    case CommandLineAction::Help:
      WriteUsage(out);
      return Finish(out, err);
    case CommandLineAction::Version:
      std::fprintf(out, "filedesc %s\n", kFiledescVersion);
      return Finish(out, err);
    case CommandLineAction::Refuse:
      break;
  }
  std::fputs("filedesc: unexpected argument '", err);
  // A Refuse without an argument set is written as ''.
  WriteQuoted(err, line.refused != nullptr ? line.refused : "");
  std::fputs("' (see filedesc --help)\n", err);
  std::fflush(err);
  return 2;
}
