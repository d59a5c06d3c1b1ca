// A TempDir that is also the current directory for its lifetime, for tests
// of code that works in the current directory.
#pragma once

#include <unistd.h>

#include <string>

#include "tests/support/TempDir.hpp"

class TempWorkingDirectory : public TempDir {
 public:
  TempWorkingDirectory() {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) old_ = here;
    if (!Path().empty() && chdir(Path().c_str()) != 0) old_.clear();
  }
  ~TempWorkingDirectory() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) return;
  }

 private:
  std::string old_;
};
