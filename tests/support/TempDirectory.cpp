/*
 * Moves the process into a fresh directory made by mkdtemp on construction, and on destruction
 * goes back before removing it with its contents.
 */
#include "tests/support/TempDirectory.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

TempWorkingDirectory::TempWorkingDirectory(const char* prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory";
    return;
  }
  dir_ = tmpl;
  old_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
}

TempWorkingDirectory::~TempWorkingDirectory() {
  // An empty dir_ means mkdtemp failed, so there is no directory to leave or remove.
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
