// Fills in the key lists of the man page: copies the page given (its
// version already filled in by the configure step) to the output, with the
// lists of both editors in place of whatever stands between the BEGIN KEY
// TABLES and END KEY TABLES comments. The lists are written from the key
// tables by the code that prints them for --help and shows them on F1, so
// the three cannot differ. The build runs it; the output is written whole
// or not at all.
//
//   manpagekeys filedesc.1.in filedesc.1
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "flow/FlowKeyHelp.hpp"

namespace {
constexpr const char* beginMark = ".\\\" BEGIN KEY TABLES";
constexpr const char* endMark = ".\\\" END KEY TABLES";

KeyHelpList keys;

// The two lists in roff.
std::string KeyLists() {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return {};
  BuildStartFieldKeyHelp(keys);
  WriteKeyListRoff(out, keys, "Short-description field");
  BuildStartMemoKeyHelp(keys);
  WriteKeyListRoff(out, keys, "Memo");
  std::fclose(out);
  std::string lists(text, size);
  std::free(text);
  return lists;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: manpagekeys PAGE.in PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream page;
  page << in.rdbuf();
  if (!in) {
    std::cerr << "manpagekeys: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string text = page.str();
  const std::size_t begin = text.find(beginMark);
  const std::size_t end = text.find(endMark);
  const std::size_t afterBegin = begin == std::string::npos ? begin : text.find('\n', begin);
  if (afterBegin == std::string::npos || end == std::string::npos || end < afterBegin) {
    std::cerr << "manpagekeys: " << argv[1] << " has no BEGIN and END KEY TABLES comments\n";
    return 1;
  }
  // The BEGIN comment may run over several comment lines.
  std::size_t listsAt = afterBegin + 1;
  while (text.compare(listsAt, 3, ".\\\"") == 0 && listsAt < end) listsAt = text.find('\n', listsAt) + 1;
  const std::string lists = KeyLists();
  if (lists.empty()) {
    std::cerr << "manpagekeys: the key lists are empty\n";
    return 1;
  }
  const std::string temp = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << text.substr(0, listsAt) << lists << text.substr(end);
    if (!out.flush()) {
      std::cerr << "manpagekeys: cannot write " << temp << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::cerr << "manpagekeys: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
