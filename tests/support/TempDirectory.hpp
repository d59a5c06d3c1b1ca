// A fresh temporary directory that is the current directory for its
// lifetime, for tests of code that works in the current directory; and
// reading a file back as bytes.
#pragma once

#include <filesystem>
#include <string>

class TempWorkingDirectory {
 public:
  // Creates /tmp/<prefix>-XXXXXX and makes it the current directory.
  explicit TempWorkingDirectory(const char* prefix = "filedesc-test");
  // Goes back to the previous directory and removes the temporary one.
  ~TempWorkingDirectory();
  TempWorkingDirectory(const TempWorkingDirectory&) = delete;
  TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

  const std::filesystem::path& Path() const { return dir_; }
  std::filesystem::path operator/(const char* name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_, old_;
};

// The whole content of a file as bytes (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& p);
