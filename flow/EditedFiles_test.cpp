// --edit's reading of the last run's files: what counts as a file this
// program could have written, and the reason each other one is refused.
#include "flow/EditedFiles.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempWorkingDirectory.hpp"

namespace fs = std::filesystem;

namespace {

// What stands at a name: the bytes of a file, or one of these.
constexpr const char* kNone = "<none>";
// Make compares these markers by value, so no case can use one of them as the real content of a
// file.
constexpr const char* kDirectory = "<directory>";
constexpr const char* kFifo = "<fifo>";

// Sets up one name in the current directory, so a TempWorkingDirectory must be alive before the
// call. A failed ASSERT leaves only this helper, not the test that called it.
void Make(const char* name, const std::string& what) {
  if (what == kNone) return;
  if (what == kDirectory) {
    fs::create_directory(name);
  } else if (what == kFifo) {
    ASSERT_EQ(::mkfifo(name, 0644), 0);
  } else {
    std::ofstream(name, std::ios::binary) << what;
  }
}

// Joins the numbers 1 to n with CR LF and puts none after the last, so the text has exactly n
// lines. Lines(15) is 49 bytes: 21 digits and 14 separators of two bytes.
std::string Lines(int n) {
  std::string text = "1";
  for (int i = 2; i <= n; ++i) text += "\r\n" + std::to_string(i);
  return text;
}

TEST(EditedFiles, WhatIsTakenAndWhatIsRefused) {
  const std::string sixty(60, 'a');
  struct Case {
    const char* name;
    std::string shortFile, longFile;
    const char* refusedFile;   // null: taken
    std::string reasonOrLine;  // the reason, or the line taken
  };
  // The limits are tested from both sides: 60 and 61 characters, 1197 and 1198 bytes, 15 and 16
  // lines. The 1197-byte case pads the last line with 1148 x's, so it meets the byte and line
  // limits at once. The literal with the end-of-file byte is split before "cd" because c and d are
  // hex digits and would otherwise be read as part of the escape.
  const Case cases[] = {
      {"both missing", kNone, kNone, nullptr, ""},
      {"an empty Short_D.txt", "", "", nullptr, ""},
      {"one line", "old line\r\n", "first\r\nsecond", nullptr, "old line"},
      {"60 characters, blanks and a control character kept", "  a\x01" + std::string(56, 'b') + "\r\n", kNone, nullptr,
       "  a\x01" + std::string(56, 'b')},
      {"1197 bytes of 15 lines", "\r\n", Lines(15) + std::string(1197 - Lines(15).size(), 'x'), nullptr, ""},
      {"an end-of-file byte at the end", "\r\n", "text\x1a", nullptr, ""},
      {"61 characters", sixty + "b\r\n", kNone, "Short_D.txt", "its line is longer than 60 characters"},
      {"no line end", "abc", kNone, "Short_D.txt", "it is not one line that ends in CR LF"},
      {"LF alone", "abc\n", kNone, "Short_D.txt", "it is not one line that ends in CR LF"},
      {"CR alone", "abc\r", kNone, "Short_D.txt", "it is not one line that ends in CR LF"},
      {"a CR inside", "a\rb\r\n", kNone, "Short_D.txt", "it is not one line that ends in CR LF"},
      {"two lines", "a\r\nb\r\n", kNone, "Short_D.txt", "it holds more than one line"},
      {"a directory", kDirectory, kNone, "Short_D.txt", "Is a directory"},
      {"a FIFO", kFifo, kNone, "Short_D.txt", "Not a regular file"},
      {"1198 bytes", "\r\n", std::string(1198, 'x'), "Long_D.TXT", "it is longer than the 1197 bytes the editor holds"},
      {"16 lines", "\r\n", Lines(16), "Long_D.TXT", "it has more than 15 lines"},
      {"text after an end-of-file byte", "\r\n",
       "ab\x1a"
       "cd",
       "Long_D.TXT", "it has text after an end-of-file byte (0x1A)"},
      {"a directory of a long description", "\r\n", kDirectory, "Long_D.TXT", "Is a directory"},
      {"a FIFO of a long description", "\r\n", kFifo, "Long_D.TXT", "Not a regular file"},
      {"both refused: the short one is named", "abc", Lines(16), "Short_D.txt",
       "it is not one line that ends in CR LF"},
  };
  // Each case gets a directory of its own, so a file, directory or FIFO made for one case cannot
  // affect the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkingDirectory dir;
    Make("Short_D.txt", c.shortFile);
    Make("Long_D.TXT", c.longFile);
    // Starts with text in it to show that a missing or empty Short_D.txt clears the line instead
    // of leaving the caller's old value.
    PString line("left over");
    EditRefusal refusal;
    const bool taken = ReadFilesToEdit(line, refusal);
    EXPECT_EQ(taken, c.refusedFile == nullptr);
    if (taken) {
      // The line is compared only when the files are taken; after a refusal its content is left
      // unchecked.
      EXPECT_EQ(std::string(line.View()), c.reasonOrLine);
    } else {
      EXPECT_STREQ(refusal.file, c.refusedFile);
      EXPECT_EQ(std::string(refusal.reason), c.reasonOrLine);
    }
  }
}

// The memo opens its file for reading and writing: a read-only Long_D.TXT
// is refused, whoever runs the program.
TEST(EditedFiles, AReadOnlyLongDescriptionIsRefused) {
  TempWorkingDirectory dir;
  // The stream is a temporary, closed at the end of the statement, so the text is written out
  // before the mode changes. Short_D.txt is left missing, which counts as empty, so the refusal
  // can only come from the long file.
  std::ofstream("Long_D.TXT") << "text";
  ASSERT_EQ(::chmod("Long_D.TXT", 0444), 0);
  PString line;
  EditRefusal refusal;
  EXPECT_FALSE(ReadFilesToEdit(line, refusal));
  EXPECT_STREQ(refusal.file, "Long_D.TXT");
  EXPECT_STREQ(refusal.reason, "Permission denied");
}

}  // namespace
