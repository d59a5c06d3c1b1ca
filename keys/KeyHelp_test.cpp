// Tests of the key help: the names of keys and sequences, and the list of a
// table's bindings by command, read from small hand-made tables and from
// the built-in ones as AddBinding changes them.
#include "keys/KeyHelp.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keys/KeyTable.hpp"
#include "screen/KeyCodes.hpp"

namespace {

std::string Name(std::vector<std::uint8_t> seq) {
  char out[64];
  const unsigned n = NameKeySequence(seq.data(), static_cast<unsigned>(seq.size()), out, sizeof out);
  return std::string(out, n);
}

TEST(KeyHelpNames, KeysAreNamedAsAUserTypesThem) {
  struct Case {
    std::vector<std::uint8_t> seq;
    const char* name;
  } cases[] = {
      {{0x00, 0x3B}, "F1"},
      {{0x00, 0x44}, "F10"},
      {{0x00, 0x73}, "Ctrl-Left"},
      {{0x00, 0x84}, "Ctrl-PgUp"},
      {{0x00, 0x00}, "Ctrl-Break"},
      {{0x00, 0x99}, "Key 99"},
      {{0x1B}, "Esc"},
      {{0x0D}, "Enter"},
      {{0x09}, "Tab"},
      {{0x08}, "BkSp"},
      {{0x7F}, "Ctrl-BkSp"},
      {{0x01}, "^A"},
      {{0x20}, "Space"},
      {{'a'}, "a"},
      // The second key of a sequence is named as the control key the
      // dispatcher folds it to, whatever it would be alone.
      {{0x0B, 0x07}, "^K ^G"},
      {{0x11, 0x08}, "^Q ^H"},
      {{0x11, 0x0D}, "^Q ^M"},
      {{0x0B, '0'}, "^K 0"},
      {{0x11, 0x00, 0x3B}, "^Q F1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.seq), c.name);
  // A name is cut at the room given, never written past it.
  char out[4] = {'#', '#', '#', '#'};
  const std::uint8_t seq[] = {0x00, 0x73};
  EXPECT_EQ(NameKeySequence(seq, 2, out, 3), 0u);  // "Ctrl-Left" does not fit: nothing
  EXPECT_EQ(out[3], '#');
}

// The lines of `list` as "keys = words (group)".
std::vector<std::string> Lines(const KeyHelpList& list) {
  std::vector<std::string> lines;
  for (unsigned i = 0; i < list.Count; ++i) {
    const KeyHelpLine& l = list.Lines[i];
    lines.push_back(std::string(l.KeyNames()) + " = " + std::string(l.Text()) + " (" +
                    std::string(KeyHelpGroupName(l.Group)) + ")");
  }
  return lines;
}

constexpr KeyHelpWords words[] = {
    {cmdLeft, khMoving, "Left"},     {cmdRight, khMoving, "Right"}, {cmdDeleteLine, khDeleting, "Delete"},
    {cmdRepaint, khText, "Repaint"}, {cmdQuit, khEnding, "Quit"},   {cmdHelp, khText, "Help"},
};
constexpr unsigned wordCount = sizeof words / sizeof words[0];

// Keys of one command share its line, in table order; lines come in the
// order of the groups, then of the words; what no terminal key gives, free
// slots and refused keys are left out; a command without words is listed
// with its number after the rest; Ctrl-L is there while nothing binds it.
TEST(KeyHelpList, TheTableByCommandInGroups) {
  // clang-format off
  KeyTable table[64] = {
      3, 0x00, 0x00, cmdQuit,            // Ctrl-Break: left out
      2, 0x1B, cmdQuit,                  // Esc
      3, 0x00, 0x4D, cmdRight,           // Right
      3, 0x00, 0x4B, cmdLeft,            // Left
      2, 0x13, cmdLeft,                  // ^S
      3, 0x11, 0x19, cmdDeleteLine,      // ^Q ^Y
      2, 0x04, cmdRight,                 // ^D
      3, 0x00, 0xEE, cmdQuit,            // mouse right: left out
      3, 0x00, 0x3C, 200,                // F2: a command without words
      2, 0xFF, cmdNone,                  // a free slot
      2, 0x1A, cmdNone,                  // ^Z refused: left out
      3, 0x00, 0x3B, cmdHelp,            // F1
      0};
  // clang-format on
  KeyDispatcher d;
  ASSERT_TRUE(d.Init(table, sizeof table - 1));
  KeyHelpList list;
  BuildKeyHelp(d, words, wordCount, list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{
                             "Left, ^S = Left (Moving)",
                             "Right, ^D = Right (Moving)",
                             "^Q ^Y = Delete (Deleting)",
                             "^L = Repaint (Text)",
                             "F1 = Help (Text)",
                             "Esc = Quit (Ending)",
                             "F2 = Command 200 (Other keys)",
                         }));

  // Bound to a command of its own, Ctrl-L is that command's key; a binding
  // added with AddBinding is in the list, one taken away is not.
  d.AddBinding(cmdDeleteLine, 1, 0x260C, 0);  // ^L
  d.AddBinding(cmdNone, 1, kb::F2, 0);
  d.AddBinding(cmdLeft, 2, 0x1011, 0x1E01);  // ^Q ^A
  ASSERT_EQ(d.Status, 0);
  BuildKeyHelp(d, words, wordCount, list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{
                             "Left, ^S, ^Q ^A = Left (Moving)",
                             "Right, ^D = Right (Moving)",
                             "^Q ^Y, ^L = Delete (Deleting)",
                             "F1 = Help (Text)",
                             "Esc = Quit (Ending)",
                         }));
  // A dispatcher that types control characters gives Ctrl-L no meaning.
  d.Options |= kdControlChars;
  d.AddBinding(cmdNone, 1, 0x260C, 0);
  BuildKeyHelp(d, words, wordCount, list);
  for (unsigned i = 0; i < list.Count; ++i) EXPECT_EQ(list.Lines[i].KeyNames().find("^L"), std::string::npos);
  d.Done();
}

// The built-in memo table after the flow's kind of additions: every entry a
// key gives is somewhere in the list, each command on one line.
TEST(KeyHelpList, EveryBindingOfTheMemoTableIsListedOnce) {
  KeyTable table[MemoKeyCapacity + 1];
  std::memcpy(table, MemoKeyTable.Table, sizeof table);
  KeyDispatcher d;
  ASSERT_TRUE(d.Init(table, MemoKeyCapacity));
  d.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  KeyHelpList list;
  BuildKeyHelp(d, words, wordCount, list);
  unsigned keys = 0;
  for (unsigned i = 0; i < list.Count; ++i) {
    for (unsigned j = i + 1; j < list.Count; ++j) EXPECT_NE(list.Lines[i].Command, list.Lines[j].Command);
    keys += 1;
    for (char c : list.Lines[i].KeyNames()) keys += c == ',' ? 1 : 0;
  }
  // 55 entries less Ctrl-Break and the three mouse buttons, and Ctrl-L.
  EXPECT_EQ(keys, 55u - 4u + 1u);
  d.Done();
}

}  // namespace
