// The golden form itself: the key a file declares and keeps when written
// again, what it refuses to read, the terminal's own attributes, how cells
// and attributes print, and the writing that UPDATE_GOLDEN=1 asks for.
#include "tests/support/GoldenForm.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A picture of `rows`, each cell in the attribute its letter gives in `key`.
ScreenPicture Picture(const std::vector<std::string>& rows, const std::vector<std::string>& letters,
                      const GoldenKey& key) {
  ScreenPicture p;
  p.rows = rows;
  for (const std::string& row : letters) {
    std::vector<CellAttr> attrs;
    for (char l : row)
      for (const auto& [letter, attr] : key)
        if (letter == l) attrs.push_back(attr);
    p.attrs.push_back(attrs);
  }
  return p;
}

ScreenPicture Parsed(const std::string& text, GoldenKey* key = nullptr) {
  ScreenPicture p;
  std::string error;
  EXPECT_TRUE(ParseGoldenForm(text, p, error, key)) << error;
  return p;
}

const GoldenKey kKey = {{'a', 0x31}, {'b', 0x07}, {'c', 0x1F}};

TEST(GoldenForm, AFileKeepsTheLettersItDeclares) {
  // Declared in an order other than that of first appearance.
  const std::string file =
      "abc|\n"
      " ^\n"
      "def|\n"
      "\n"
      "attributes: a=31 b=07 c=1F\n"
      "cca|\n"
      "bbb|\n";
  GoldenKey key;
  const ScreenPicture p = Parsed(file, &key);
  EXPECT_EQ(p.cursorRow, 1);
  EXPECT_EQ(p.cursorCol, 2);
  EXPECT_EQ(key, kKey);
  EXPECT_EQ(GoldenForm(p, key), file);

  // One colour changed all over: its letter stays, the key changes alone.
  ScreenPicture changed = p;
  for (auto& row : changed.attrs)
    for (CellAttr& a : row)
      if (a == 0x1F) a = 0x2F;
  std::string expected = file;
  expected.replace(expected.find("c=1F"), 4, "c=2F");
  EXPECT_EQ(GoldenForm(changed, key), expected);

  // One cell in a new colour: the next free letter, no other cell
  // relabelled.
  ScreenPicture added = p;
  added.attrs[1][2] = 0x4E;
  EXPECT_EQ(GoldenForm(added, key),
            "abc|\n"
            " ^\n"
            "def|\n"
            "\n"
            "attributes: a=31 b=07 c=1F d=4E\n"
            "cca|\n"
            "bbd|\n");

  // A letter that no cell has any more leaves the key.
  ScreenPicture gone = p;
  gone.attrs[0][2] = 0x07;
  EXPECT_EQ(GoldenForm(gone, key),
            "abc|\n"
            " ^\n"
            "def|\n"
            "\n"
            "attributes: b=07 c=1F\n"
            "ccb|\n"
            "bbb|\n");
}

TEST(GoldenForm, WithoutAKeyLettersFollowTheFirstAppearance) {
  const ScreenPicture p = Picture({"xy", "zw"}, {"cb", "ac"}, kKey);
  EXPECT_EQ(GoldenForm(p),
            "xy|\n"
            "zw|\n"
            "\n"
            "attributes: a=1F b=07 c=31\n"
            "ab|\n"
            "ca|\n");
}

// The terminal's own colours and what is no PC attribute have a form of
// their own, in the key and in hex; a hidden cursor has no line.
TEST(GoldenForm, TheTerminalsOwnAttributesReadBack) {
  ScreenPicture p = Picture({"ab"}, {"xy"}, {{'x', kTerminalColours}, {'y', kNoPcAttribute}});
  const std::string form = GoldenForm(p);
  EXPECT_EQ(form, "ab|\n\nattributes: a=-- b=??\nab|\n");
  EXPECT_EQ(PictureDifferences(p, Parsed(form)), "");
  EXPECT_EQ(PictureDifferences(p, Parsed("ab|\n\nattributes (hex):\n--??|\n")), "");
}

TEST(GoldenForm, WhatIsNotInTheFormIsRefusedWithTheReason) {
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"a letter twice", "ab|\n\nattributes: a=07 a=1F\naa|\n", "the key of the attributes gives a letter twice"},
      {"an attribute twice", "ab|\n\nattributes: a=07 b=07\nab|\n",
       "the key of the attributes gives an attribute twice"},
      {"a letter of no key", "ab|\n\nattributes: a=07\nab|\n", "attribute row 1 column 2: 'b' is not in the key"},
      {"not hex", "ab|\n\nattributes: a=0G\naa|\n", "the key of the attributes is malformed"},
      {"a sign for a letter", "ab|\n\nattributes: +=07\n++|\n", "'+' cannot be a letter of the key"},
      {"hex that is none", "ab|\n\nattributes (hex):\n07zz|\n", "attribute row 1 column 2: 'zz' is not an attribute"},
      {"rows of two widths", "ab|\nabc|\n\nattributes: a=07\naa|\naaa|\n", "row 2 is 3 cells wide, not 2"},
      {"no attributes", "ab|\n", "no attributes after the rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenPicture p;
    std::string error;
    EXPECT_FALSE(ParseGoldenForm(c.text, p, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(GoldenForm, AttributesAndCellsPrintInHex) {
  EXPECT_EQ(::testing::PrintToString(CellAttr(0x2F)), "0x2F");
  EXPECT_EQ(::testing::PrintToString(kTerminalColours), "--");
  EXPECT_EQ(::testing::PrintToString(Cell{0xB3, 0x1F}), "'│' in 0x1F");
  EXPECT_EQ(::testing::PrintToString(std::vector<CellAttr>{0x07, 0x70}), "{ 0x07, 0x70 }");
}

// UPDATE_GOLDEN=1: a missing or different golden file is written, in its
// key, and the check passes; without it the check fails and writes nothing.
TEST(GoldenForm, UpdateGoldenWritesWhatWasSeen) {
  const std::string name = "update-golden-test-" + std::to_string(::getpid());
  const std::string path = GoldenFilePath(name);
  const ScreenPicture seen = Picture({"ab"}, {"ac"}, kKey);
  ASSERT_EQ(::unsetenv("UPDATE_GOLDEN"), 0);
  EXPECT_NE(GoldenReport(name, ReadGolden(name), seen).find("cannot be read (UPDATE_GOLDEN=1 writes"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_EQ(::setenv("UPDATE_GOLDEN", "1", 1), 0);
  EXPECT_EQ(GoldenReport(name, ReadGolden(name), seen), "");
  { std::ofstream(path, std::ios::trunc) << "ab|\n\nattributes: x=1F y=31\nyx|\n"; }
  EXPECT_EQ(GoldenReport(name, ReadGolden(name), Picture({"ab"}, {"ab"}, kKey)), "");
  const Golden written = ReadGolden(name);
  ::unsetenv("UPDATE_GOLDEN");
  std::filesystem::remove(path);
  ASSERT_TRUE(written.found) << written.error;
  EXPECT_EQ(GoldenForm(written.picture, written.key), "ab|\n\nattributes: a=07 y=31\nya|\n");
}

}  // namespace
