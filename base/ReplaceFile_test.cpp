/*
 * Runs ReplaceFile on real files in a temporary directory made for each test and removed after it.
 * The tests compare content, mode and returned errno, and count directory entries to show that no
 * temporary file stays behind.
 */
#include "base/ReplaceFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/filedesc-replace-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  fs::path dir;
};

TEST_F(ReplaceFileTest, WritesExactlyTheBytesWithTheUsualMode) {
  const fs::path f = dir / "out.txt";
  // The explicit length 6 keeps the embedded zero byte; built from the literal alone, the string
  // would end after the first character.
  const std::string data("a\0b\r\n\x1A", 6);
  ASSERT_EQ(ReplaceFile(f.c_str(), data), 0);
  EXPECT_EQ(Slurp(f), data);
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  // umask can only be read by setting it, so the old value is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  ASSERT_EQ(ReplaceFile(f.c_str(), ""), 0);
  EXPECT_EQ(Slurp(f), "");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, FailureLeavesNoTemporaryAndReportsTheError) {
  fs::create_directory(dir / "taken");
  // A regular file cannot be renamed over a directory, so the failure comes after the temporary is
  // written and it has to be removed.
  EXPECT_NE(ReplaceFile((dir / "taken").c_str(), "x"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(Entries(), 1u);
  // The parent directory does not exist, so creating the temporary already fails.
  EXPECT_EQ(ReplaceFile((dir / "missing" / "f").c_str(), "x"), ENOENT);
}

TEST_F(ReplaceFileTest, ALinkAtTheNameIsReplacedNotFollowed) {
  { std::ofstream(dir / "target") << "precious"; }
  fs::create_symlink(dir / "target", dir / "link");
  // The rename acts on the link itself, so its target keeps the old content.
  ASSERT_EQ(ReplaceFile((dir / "link").c_str(), "new"), 0);
  EXPECT_FALSE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Slurp(dir / "link"), "new");
  EXPECT_EQ(Slurp(dir / "target"), "precious");
}
}  // namespace
