// The files the real program saves, when they are not plain files of the
// user's, and under file size limits (harness in FileRuns.hpp): each keeps
// its mode, owner, links and kind, what may not be written is refused and
// shown, nothing typed is lost, and no temporary file is left.
#include <gtest/gtest.h>

#include <string>

#include "FileRuns.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class SavedFile : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedFile, KeepsWhatItWas) {
  TempDir dir;
  EXPECT_EQ(RunFileCase(GetParam(), dir.Path()), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, SavedFile, ::testing::ValuesIn(FileCases()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z') && (c < '0' || c > '9')) c = '_';
  return name;
});

}  // namespace
