// Tests of the key dispatcher over the memory host: ReadCommand with scripted
// keys against the built-in tables and small hand-made ones, Pending
// playback, the routines, AddBinding on the table bytes, construction and
// destruction, and Beep.
#include "keys/KeyDispatcher.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "keys/Beep.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

// A dispatcher test over private copies of the built-in tables, so that
// AddBinding never changes the program's own tables.
class DispatcherTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::memcpy(field, FieldKeyTable.Table, sizeof field);
    std::memcpy(memo, MemoKeyTable.Table, sizeof memo);
    std::memcpy(text, TextEditorKeyTable.Table, sizeof text);
  }
  void TearDown() override {
    d.Done();
    ScreenTest::TearDown();
  }
  void Script(const std::vector<KeyWord>& keys) {
    for (KeyWord k : keys) host.Keys({k});
  }

  KeyTable field[FieldKeyCapacity + 1];
  KeyTable memo[MemoKeyCapacity + 1];
  KeyTable text[TextEditorKeyCapacity + 1];
  KeyDispatcher d;
};

enum Which { kField, kMemo, kText, kEmpty, kCapitalA };

TEST_F(DispatcherTest, ReadCommandCases) {
  KeyTable empty[4] = {0, 0, 0, 0};
  // A table binding the capital letter "A", to show kdUpperCase matching.
  KeyTable capitalA[8] = {2, 'A', 200, 0};
  struct Case {
    const char* what;
    Which table;
    DispatcherOptions options;
    std::vector<KeyWord> keys;
    CommandCode command;
    KeyWord key;  // the key word after the call
    std::size_t keysLeft;
  };
  // clang-format off
  const Case cases[] = {
      {.what = "^K g folds to ^K ^G", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), 'g', 'z'},
          .command = cmdReformatAll, .key = 'g', .keysLeft = 1},
      {.what = "^K G folds to ^K ^G", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), 'G'},
          .command = cmdReformatAll, .key = 'G', .keysLeft = 0},
      {.what = "^K ^G", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), kb::Ctrl('G')},
          .command = cmdReformatAll, .key = kb::Ctrl('G'), .keysLeft = 0},
      {.what = "^K g without folding is unbound", .table = kMemo, .options = 0, .keys = {kb::Ctrl('K'), 'g'},
          .command = cmdNone, .key = 'g', .keysLeft = 0},
      {.what = "^K 0 stays a digit", .table = kText, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), '0'},
          .command = 60, .key = '0', .keysLeft = 0},
      // X folds to ^X, and ^Q ^X is bound in the memo table; J folds to the
      // unbound ^Q ^J, and the J is consumed with the ^Q.
      {.what = "^Q X folds to ^Q ^X", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), 'X'},
          .command = cmdWindowBottom, .key = 'X', .keysLeft = 0},
      {.what = "^Q J consumes the J", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), 'J', 'y'},
          .command = cmdNone, .key = 'J', .keysLeft = 1},
      {.what = "^Q F1 consumes F1", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), kb::F1},
          .command = cmdNone, .key = kb::F1, .keysLeft = 0},
      {.what = "^Q ^Q", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), kb::Ctrl('Q')},
          .command = cmdNone, .key = kb::Ctrl('Q'), .keysLeft = 0},
      {.what = "field ^Q d", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), 'd'},
          .command = cmdLineEnd, .key = 'd', .keysLeft = 0},
      {.what = "field ^Q l", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), 'l'},
          .command = cmdRestore, .key = 'l', .keysLeft = 0},
      {.what = "unbound F5", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::F5}, .command = cmdNone,
          .key = kb::F5, .keysLeft = 0},
      {.what = "unbound a is a character", .table = kMemo, .options = kdFoldSecondKey, .keys = {'a'},
          .command = cmdChar, .key = 'a', .keysLeft = 0},
      {.what = "kdUpperCase keeps the key word", .table = kMemo, .options = kdUpperCase, .keys = {'a'},
          .command = cmdChar, .key = 'a', .keysLeft = 0},
      {.what = "kdUpperCase matches a capital", .table = kCapitalA, .options = kdUpperCase, .keys = {'a'},
          .command = 200, .key = 'a', .keysLeft = 0},
      {.what = "^A", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('A')}, .command = cmdWordLeft,
          .key = kb::Ctrl('A'), .keysLeft = 0},
      // A lone Ctrl-L that no table binds repaints; bound (the text table,
      // ^Q ^L) or after a prefix it is what the table says.
      {.what = "unbound ^L repaints", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('L')},
          .command = cmdRepaint, .key = kb::Ctrl('L'), .keysLeft = 0},
      {.what = "unbound ^L in the field repaints", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Ctrl('L')},
          .command = cmdRepaint, .key = kb::Ctrl('L'), .keysLeft = 0},
      {.what = "^L bound in the text table", .table = kText, .options = kdFoldSecondKey, .keys = {kb::Ctrl('L')},
          .command = 105, .key = kb::Ctrl('L'), .keysLeft = 0},
      {.what = "^Q ^L restores", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), kb::Ctrl('L')},
          .command = cmdRestore, .key = kb::Ctrl('L'), .keysLeft = 0},
      {.what = "^K ^L is no repaint", .table = kMemo, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('K'), kb::Ctrl('L')}, .command = cmdNone, .key = kb::Ctrl('L'), .keysLeft = 0},
      // Pasted text is a command of its own, even after a prefix.
      {.what = "a paste", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Paste, 'a'}, .command = cmdPaste,
          .key = kb::Paste, .keysLeft = 1},
      {.what = "a paste after ^K", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), kb::Paste},
          .command = cmdPaste, .key = kb::Paste, .keysLeft = 0},
      {.what = "a paste in the field", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Paste},
          .command = cmdPaste, .key = kb::Paste, .keysLeft = 0},
      {.what = "unbound ^L with kdControlChars", .table = kMemo, .options = kdControlChars, .keys = {kb::Ctrl('L')},
          .command = cmdChar, .key = kb::Ctrl('L'), .keysLeft = 0},
      {.what = "unbound DEL", .table = kEmpty, .options = kdControlChars, .keys = {0x7F}, .command = cmdNone,
          .key = 0x7F, .keysLeft = 0},
      {.what = "0x80 is printable", .table = kEmpty, .options = 0, .keys = {0x80}, .command = cmdChar, .key = 0x80,
          .keysLeft = 0},
      {.what = "0xFF is printable", .table = kEmpty, .options = 0, .keys = {0xFF}, .command = cmdChar, .key = 0xFF,
          .keysLeft = 0},
      {.what = "blank is printable", .table = kEmpty, .options = 0, .keys = {' '}, .command = cmdChar, .key = ' ',
          .keysLeft = 0},
      {.what = "tilde is printable", .table = kEmpty, .options = 0, .keys = {'~'}, .command = cmdChar, .key = '~',
          .keysLeft = 0},
      {.what = "Ctrl-Break", .table = kField, .options = kdFoldSecondKey, .keys = {kb::CtrlBreak}, .command = cmdQuit,
          .key = 0x0000, .keysLeft = 0},
      {.what = "Ctrl-Break unbound in the text table", .table = kText, .options = kdFoldSecondKey,
          .keys = {kb::CtrlBreak}, .command = cmdNone, .key = 0x0000, .keysLeft = 0},
      {.what = "Esc", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Esc}, .command = cmdQuit,
          .key = kb::Esc, .keysLeft = 0},
      {.what = "Backspace", .table = kField, .options = kdFoldSecondKey, .keys = {kb::Backspace},
          .command = cmdBackspace, .key = kb::Backspace, .keysLeft = 0},
      {.what = "Enter", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Enter}, .command = cmdEnter,
          .key = kb::Enter, .keysLeft = 0},
      {.what = "mouse left", .table = kField, .options = kdFoldSecondKey, .keys = {mkLeft}, .command = cmdMouseClick,
          .key = mkLeft, .keysLeft = 0},
      {.what = "^Q [ folds to ^Q Esc (unbound)", .table = kMemo, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('Q'), '['}, .command = cmdNone, .key = '[', .keysLeft = 0},
      {.what = "^Q y folds to ^Q ^Y", .table = kMemo, .options = kdFoldSecondKey, .keys = {kb::Ctrl('Q'), 'y'},
          .command = cmdDeleteToEnd, .key = 'y', .keysLeft = 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyTable* const tables[] = {field, memo, text, empty, capitalA};
    KeyTable* t = tables[c.table];
    ASSERT_TRUE(d.Init(t, 7, nullptr, 0, c.options));
    Script(c.keys);
    KeyWord key = 0x1234;
    EXPECT_EQ(d.ReadCommand(key), c.command);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(host.KeysLeft(), c.keysLeft);
    while (host.KeysLeft() > 0) host.ReadKey();
  }
}

// The folding of a second key: upper-cased, then 0x41..0x5F become control
// codes; everything else passes through. Each case binds ^Q and the expected
// folded byte, so only the right fold completes the binding.
TEST_F(DispatcherTest, FoldingOfTheSecondKey) {
  KeyTable table[] = {4, 0x11, 0xAA, 0xBB, 200, 0};
  struct Fold {
    KeyWord key;
    std::uint8_t byte;
  };
  const Fold folds[] = {{'a', 0x01}, {'Z', 0x1A}, {'[', 0x1B},  {'_', 0x1F}, {'@', '@'},
                        {'`', '`'},  {'0', '0'},  {0x84, 0x8E}, {0x05, 0x05}};
  // A second key byte that completes a binding shows the folded value.
  for (const Fold& f : folds) {
    SCOPED_TRACE(f.key);
    KeyTable t[] = {3, 0x11, f.byte, 201, 0};
    ASSERT_TRUE(d.Init(t, 4, nullptr, 0, kdFoldSecondKey));
    Script({kb::Ctrl('Q'), f.key});
    KeyWord key = 0;
    EXPECT_EQ(d.ReadCommand(key), 201);
  }
  // The first key is never folded: "a" alone stays a character.
  ASSERT_TRUE(d.Init(table, 5, nullptr, 0, kdFoldSecondKey));
  Script({'a'});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
}

TEST_F(DispatcherTest, SecondaryTable) {
  // Primary: ^K ^A 200, F6 205. Secondary: ^K ^B 201, F5 202, ^X ^Y 203, F6 206.
  KeyTable primary[] = {3, 0x0B, 0x01, 200, 3, 0x00, 0x40, 205, 0};
  KeyTable secondary[] = {3, 0x0B, 0x02, 201, 3, 0x00, 0x3F, 202, 3, 0x18, 0x19, 203, 3, 0x00, 0x40, 206, 0};
  // A secondary table where the primary's prefix ^K is a whole binding.
  KeyTable secondaryK[] = {2, 0x0B, 204, 0};
  struct Case {
    const char* what;
    KeyTable* table2;
    DispatcherOptions options;
    std::vector<KeyWord> keys;
    CommandCode command;
  };
  // clang-format off
  const Case cases[] = {
      {.what = "primary two-key", .table2 = secondary, .options = kdFoldSecondKey, .keys = {kb::Ctrl('K'), 'a'},
          .command = 200},
      {.what = "primary prefix, secondary completes", .table2 = secondary, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('K'), 'b'}, .command = 201},
      {.what = "primary prefix, neither completes", .table2 = secondary, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('K'), 'c'}, .command = cmdNone},
      {.what = "secondary single", .table2 = secondary, .options = kdFoldSecondKey, .keys = {kb::F5}, .command = 202},
      {.what = "secondary prefix", .table2 = secondary, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('X'), kb::Ctrl('Y')}, .command = 203},
      {.what = "secondary prefix, no completion", .table2 = secondary, .options = kdFoldSecondKey,
          .keys = {kb::Ctrl('X'), kb::Ctrl('Z')}, .command = cmdNone},
      {.what = "unbound in both", .table2 = secondary, .options = kdFoldSecondKey, .keys = {'q'}, .command = cmdChar},
      {.what = "primary wins", .table2 = secondary, .options = kdFoldSecondKey, .keys = {kb::F6}, .command = 205},
      {.what = "secondary first wins", .table2 = secondary, .options = kdSecondFirst, .keys = {kb::F6}, .command = 206},
      {.what = "secondary first: primary is then second", .table2 = secondary, .options = kdSecondFirst,
          .keys = {kb::Ctrl('K'), kb::Ctrl('A')}, .command = 200},
      {.what = "secondary Match beats primary Prefix", .table2 = secondaryK, .options = 0, .keys = {kb::Ctrl('K'), 'x'},
          .command = 204},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(d.Init(primary, 8, c.table2, 30, c.options));
    Script(c.keys);
    KeyWord key = 0;
    EXPECT_EQ(d.ReadCommand(key), c.command);
    // The tables are back in their places after the call.
    EXPECT_EQ(d.Table, primary);
    EXPECT_EQ(d.TableCapacity, 8);
    EXPECT_EQ(d.Table2, c.table2);
    EXPECT_EQ(d.Table2Capacity, 30);
    while (host.KeysLeft() > 0) host.ReadKey();
  }
  // "secondary Match beats primary Prefix" must not have read the x.
  ASSERT_TRUE(d.Init(primary, 8, secondaryK, 3, 0));
  Script({kb::Ctrl('K'), 'x'});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), 204);
  EXPECT_EQ(host.KeysLeft(), 1u);
  // No secondary table: its capacity is taken as 0.
  ASSERT_TRUE(d.Init(primary, 8, nullptr, 30, kdSecondFirst));
  EXPECT_EQ(d.Table2Capacity, 0);
}

std::vector<std::pair<int, KeyWord>> gHooks;
void RecordHook(KeyDispatcher&, std::uint8_t state, KeyWord key) { gHooks.emplace_back(state, key); }

TEST_F(DispatcherTest, KeyHookSeesEveryKeyWithItsState) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  d.KeyHookRoutine = &RecordHook;
  gHooks.clear();
  Script({kb::Ctrl('Q'), 'd', 'a', kb::F5});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdLineEnd);
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  const std::vector<std::pair<int, KeyWord>> expected = {
      {Prefix, kb::Ctrl('Q')}, {Match, 'd'}, {NoMatch, 'a'}, {NoMatch, kb::F5}};
  EXPECT_EQ(gHooks, expected);
}

TEST_F(DispatcherTest, AltLetters) {
  CharSet letters;
  letters.Add("X1M");
  struct Case {
    KeyWord key;
    CommandCode command;
    KeyWord keyAfter;
  };
  const Case cases[] = {
      {kb::Alt('X'), cmdAltLetter, 0x2D58},  // Alt-X
      {kb::Alt('M'), cmdAltLetter, 0x324D},  // Alt-M: last of the bottom row
      {0x7800, cmdAltLetter, 0x7831},        // Alt-1
      {kb::Alt('Q'), cmdNone, 0x1000},       // a letter not in the set
      {0x8100, cmdNone, 0x8100},             // Alt-0 not in the set
      {kb::F5, cmdNone, kb::F5},             // no letter for this scan code
      {0x3300, cmdNone, 0x3300},             // just past the bottom row
  };
  KeyTable empty[2] = {0, 0};
  ASSERT_TRUE(d.Init(empty, 1));
  d.AltLetters = &letters;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Script({c.key});
    KeyWord key = 0;
    EXPECT_EQ(d.ReadCommand(key), c.command);
    EXPECT_EQ(key, c.keyAfter);
  }
  // Without a set the key word is left alone.
  d.AltLetters = nullptr;
  Script({kb::Alt('X')});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  EXPECT_EQ(key, kb::Alt('X'));
}

TEST_F(DispatcherTest, PendingPlayback) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  const std::uint8_t items[] = {5, 1, 'a', 4, 1, 7};
  d.SetPending(items, sizeof items);
  EXPECT_TRUE(d.KeyWaiting());
  Script({kb::Esc});
  const unsigned readsBefore = host.reads;
  KeyWord key = 0x1111;
  EXPECT_EQ(d.ReadCommand(key), cmdNotProcessed);
  EXPECT_EQ(key, 0x1111);
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 'a');
  // Inside the run a 4 is a character too, not cmdQuit.
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 4);
  EXPECT_EQ(d.ReadCommand(key), cmdRestore);
  EXPECT_EQ(host.reads, readsBefore);
  EXPECT_EQ(d.PendingCount, 0);
  EXPECT_EQ(d.Pending, nullptr);
  EXPECT_FALSE(d.KeyWaiting() && host.KeysLeft() == 0);
  // Now the keyboard again.
  EXPECT_EQ(d.ReadCommand(key), cmdQuit);
  EXPECT_EQ(key, kb::Esc);
}

TEST_F(DispatcherTest, PendingEdgeCases) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity, nullptr, 0, kdUpperCase));
  // Only markers: the queue runs out and yields cmdNone without reading a key.
  const std::uint8_t markers[] = {1, 'b'};
  const std::uint8_t onlyMarker[] = {1};
  d.SetPending(onlyMarker, 1);
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  EXPECT_EQ(host.reads, 0u);
  EXPECT_EQ(d.Pending, nullptr);
  // The run that marker opened is still open; a second marker closes it.
  EXPECT_NE(d.Options & kdInLiteral, 0);
  d.SetPending(onlyMarker, 1);
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  EXPECT_EQ(d.Options & kdInLiteral, 0);
  const std::uint8_t three[] = {3};
  d.SetPending(three, 1);
  EXPECT_EQ(d.ReadCommand(key), cmdEnter);
  // kdUpperCase upper-cases the played key word.
  d.SetPending(markers, 2);
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 'B');
  EXPECT_NE(d.Options & kdInLiteral, 0);
}

// Only an item 1 ends a literal run: a run open when the queue runs out goes
// on in the next queue, whether the caller fills the fields or SetPending.
TEST_F(DispatcherTest, ALiteralRunSurvivesAnEmptyQueue) {
  for (const bool throughSetPending : {false, true}) {
    SCOPED_TRACE(throughSetPending ? "SetPending" : "fields");
    ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
    auto queue = [&](const std::uint8_t* items, std::uint16_t count) {
      if (throughSetPending) {
        d.SetPending(items, count);
      } else {
        d.Pending = items;
        d.PendingCount = count;
      }
    };
    const std::uint8_t first[] = {1, 'a'};
    const std::uint8_t second[] = {'b', 1, 4};
    KeyWord key = 0;
    queue(first, 2);
    EXPECT_EQ(d.ReadCommand(key), cmdChar);
    EXPECT_EQ(key, 'a');
    EXPECT_NE(d.Options & kdInLiteral, 0);
    EXPECT_EQ(d.Pending, nullptr);
    queue(second, 3);
    EXPECT_EQ(d.ReadCommand(key), cmdChar);
    EXPECT_EQ(key, 'b');
    EXPECT_EQ(d.ReadCommand(key), cmdQuit);
    EXPECT_EQ(d.Options & kdInLiteral, 0);
    EXPECT_EQ(host.reads, 0u);
    d.Done();
  }
}

TEST_F(DispatcherTest, PendingWordCommands) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity, nullptr, 0, kdWordCommands));
  // 300, literal 0x1E01 (^A with its scan code), end of literal, 113.
  const std::uint8_t items[] = {0x2C, 0x01, 0x01, 0x00, 0x01, 0x1E, 0x01, 0x00, 0x71, 0x00};
  d.SetPending(items, 5);
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), 300);
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 0x1E01);
  EXPECT_EQ(d.ReadCommand(key), cmdSaveFile);
  EXPECT_EQ(d.PendingCount, 0);
}

TEST_F(DispatcherTest, WordCommandTables) {
  // F5 bound to 0x0190 (400) as a two-byte command, ^Q ^W to 0x00C9.
  KeyTable table[32] = {4, 0x00, 0x3F, 0x90, 0x01, 4, 0x11, 0x17, 0xC9, 0x00, 0};
  ASSERT_TRUE(d.Init(table, 31, nullptr, 0, kdWordCommands | kdFoldSecondKey));
  Script({kb::F5, kb::Ctrl('Q'), 'w'});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), 400);
  EXPECT_EQ(d.ReadCommand(key), 201);
  d.AddBinding(0x1234, 1, kb::F6, 0);
  EXPECT_EQ(d.Status, 0);
  const std::uint8_t added[] = {4, 0x00, 0x40, 0x34, 0x12, 0};
  EXPECT_EQ(std::memcmp(table + 10, added, sizeof added), 0);
  Script({kb::F6});
  EXPECT_EQ(d.ReadCommand(key), 0x1234);
}

// Sequences longer than the 6 bytes collected end as unbound, reading no
// more keys, even when a table holds a longer entry.
TEST_F(DispatcherTest, OverlongSequenceEnds) {
  KeyTable table[] = {9, 0x00, 0x3F, 0x00, 0x3F, 0x00, 0x3F, 0x00, 0x3F, 200, 0};
  ASSERT_TRUE(d.Init(table, 10, nullptr, 0, 0));
  Script({kb::F5, kb::F5, kb::F5, kb::F5, 'x'});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  EXPECT_EQ(key, kb::F5);
  EXPECT_EQ(host.KeysLeft(), 1u);
}

bool gWaitSeen = false;
KeyWord ReadRecordingWait() {
  gWaitSeen = WaitForRelease;
  return kb::Esc;
}
bool NeverReady() { return false; }

TEST_F(DispatcherTest, ReadersAndWaitForRelease) {
  ASSERT_TRUE(d.Init(field, FieldKeyCapacity));
  EXPECT_EQ(d.ReadKeyRoutine, &GetKey);
  EXPECT_EQ(d.KeyPressedRoutine, &KeyReady);
  host.Keys({'x'});
  EXPECT_TRUE(d.KeyWaiting());

  d.ReadKeyRoutine = &ReadRecordingWait;
  d.KeyPressedRoutine = &NeverReady;
  EXPECT_FALSE(d.KeyWaiting());
  WaitForRelease = false;
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdQuit);
  EXPECT_TRUE(gWaitSeen);
  EXPECT_FALSE(WaitForRelease);

  // kdMouse without a mouse keeps the keyboard readers.
  const bool savedMouse = MousePresent;
  MousePresent = false;
  ASSERT_TRUE(d.Init(field, FieldKeyCapacity, nullptr, 0, kdMouse));
  EXPECT_EQ(d.ReadKeyRoutine, &GetKey);
  // With a mouse: the mouse-aware readers, chosen once.
  MousePresent = true;
  ASSERT_TRUE(d.Init(field, FieldKeyCapacity, nullptr, 0, kdMouse));
  EXPECT_EQ(d.ReadKeyRoutine, &GetKeyOrButton);
  EXPECT_EQ(d.KeyPressedRoutine, &KeyOrButtonReady);
  d.Options = 0;
  EXPECT_EQ(d.ReadKeyRoutine, &GetKeyOrButton);
  ASSERT_TRUE(d.Init(field, FieldKeyCapacity, nullptr, 0, 0));
  EXPECT_EQ(d.ReadKeyRoutine, &GetKey);
  MousePresent = savedMouse;
}

struct HelpCall {
  std::uint8_t unit;
  void* requester;
  std::uint16_t item;
};
std::vector<HelpCall> gHelp;
void RecordHelp(std::uint8_t unit, void* requester, std::uint16_t item) { gHelp.push_back({unit, requester, item}); }

TEST_F(DispatcherTest, InvokeHelp) {
  ASSERT_TRUE(d.Init(field, FieldKeyCapacity));
  gHelp.clear();
  d.InvokeHelp(3, this, 77);  // no routine: nothing happens
  EXPECT_TRUE(gHelp.empty());
  d.HelpRoutine = &RecordHelp;
  d.InvokeHelp(3, this, 77);
  ASSERT_EQ(gHelp.size(), 1u);
  EXPECT_EQ(gHelp[0].unit, 3);
  EXPECT_EQ(gHelp[0].requester, this);
  EXPECT_EQ(gHelp[0].item, 77);
}

TEST_F(DispatcherTest, ConstructionState) {
  EXPECT_EQ(DefaultDispatcherOptions, 0x0001);
  DefaultDispatcherOptions = kdFoldSecondKey | kdControlChars;
  d.Status = 5;
  d.HelpRoutine = &RecordHelp;
  d.KeyHookRoutine = &RecordHook;
  const std::uint8_t items[] = {3};
  d.SetPending(items, 1);
  ConstructionStatus = 99;
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  EXPECT_EQ(ConstructionStatus, 0);
  EXPECT_EQ(d.Options, kdFoldSecondKey | kdControlChars);
  EXPECT_EQ(d.Table, memo);
  EXPECT_EQ(d.TableCapacity, MemoKeyCapacity);
  EXPECT_EQ(d.Table2, nullptr);
  EXPECT_EQ(d.Table2Capacity, 0);
  EXPECT_EQ(d.Pending, nullptr);
  EXPECT_EQ(d.PendingCount, 0);
  EXPECT_EQ(d.HelpRoutine, nullptr);
  EXPECT_EQ(d.KeyHookRoutine, nullptr);
  EXPECT_EQ(d.Status, 0);
  EXPECT_EQ(d.AltLetters, nullptr);
}

TEST_F(DispatcherTest, AllocatedDispatcherAndOwnedTables) {
  // The allocation of the object fails.
  alloc_control::FailAfter(1);
  EXPECT_EQ(New<KeyDispatcher>(memo, MemoKeyCapacity), nullptr);
  EXPECT_EQ(ConstructionStatus, 8);
  alloc_control::Reset();

  // A dispatcher that owns both its tables gives them back with itself.
  KeyTable* own = nullptr;
  KeyTable* own2 = nullptr;
  ASSERT_TRUE(AllocChecked(own, 21));
  ASSERT_TRUE(AllocChecked(own2, 11));
  std::memset(own, 0, 21);
  std::memset(own2, 0, 11);
  KeyDispatcher* p = New<KeyDispatcher>(own, 20, own2, 10, kdOwnsTable | kdOwnsTable2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ConstructionStatus, 0);
  EXPECT_EQ(alloc_control::Outstanding(), 3);
  p->AddBinding(cmdQuit, 1, kb::Esc, 0);
  Script({kb::Esc});
  KeyWord key = 0;
  EXPECT_EQ(p->ReadCommand(key), cmdQuit);
  p->Done(true);
  EXPECT_EQ(alloc_control::Outstanding(), 0);

  // Done twice on a placed dispatcher that owns a table is safe.
  ASSERT_TRUE(AllocChecked(own, 21));
  ASSERT_TRUE(d.Init(own, 20, nullptr, 0, kdOwnsTable));
  d.Done();
  d.Done();
  EXPECT_EQ(d.Table, nullptr);
  EXPECT_EQ(alloc_control::Outstanding(), 0);
}

TEST_F(DispatcherTest, AddBindingF2ExampleOnTheMemoTable) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  d.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  EXPECT_EQ(d.Status, 0);
  const std::uint8_t f2[] = {0x03, 0x00, 0x3C, 0x71, 0x00};
  EXPECT_EQ(std::memcmp(memo + 194, f2, sizeof f2), 0);
  d.AddBinding(cmdUserF3, 1, kb::F3, 0);
  EXPECT_EQ(KeyTableEntries(memo), 56u);
  EXPECT_EQ(KeyTableBytesUsed(memo), 202u);
  // The earlier entries are untouched.
  EXPECT_EQ(std::memcmp(memo, MemoKeyTable.Table, 194), 0);
  Script({kb::F2, kb::F3});
  KeyWord key = 0;
  EXPECT_EQ(d.ReadCommand(key), cmdSaveFile);
  EXPECT_EQ(d.ReadCommand(key), cmdUserF3);
}

TEST_F(DispatcherTest, AddBindingCases) {
  struct Case {
    const char* what;
    CommandCode command;
    std::uint8_t count;
    KeyWord key1, key2;
    ErrorCode status;
    bool changed;  // whether the table bytes change
  };
  // clang-format off
  const Case cases[] = {
      {.what = "no keys", .command = 200, .count = 0, .key1 = kb::F2, .key2 = 0, .status = 18501, .changed = false},
      {.what = "three keys", .command = 200, .count = 3, .key1 = kb::F2, .key2 = kb::F3, .status = 18501,
          .changed = false},
      {.what = "^Q alone is a prefix of ^Q ^C", .command = 200, .count = 1, .key1 = kb::Ctrl('Q'), .key2 = 0,
          .status = 12050, .changed = false},
      {.what = "Esc x has the binding Esc as prefix", .command = 200, .count = 2, .key1 = kb::Esc, .key2 = 'x',
          .status = 12050, .changed = false},
      {.what = "rebinding Esc", .command = 200, .count = 1, .key1 = kb::Esc, .key2 = 0, .status = 0, .changed = true},
      {.what = "new two-key binding", .command = 200, .count = 2, .key1 = kb::Ctrl('Q'), .key2 = kb::Ctrl('B'),
          .status = 0, .changed = true},
      {.what = "command 0 for an unbound key writes a refusing entry", .command = 0, .count = 1, .key1 = kb::F9,
          .key2 = 0, .status = 0, .changed = true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(memo, MemoKeyTable.Table, sizeof memo);
    ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
    d.AddBinding(c.command, c.count, c.key1, c.key2);
    EXPECT_EQ(d.Status, c.status);
    EXPECT_EQ(std::memcmp(memo, MemoKeyTable.Table, sizeof memo) != 0, c.changed);
    if (c.status != 0) {
      // A failure blocks every later binding.
      d.AddBinding(cmdSaveFile, 1, kb::F2, 0);
      EXPECT_EQ(d.Status, c.status);
      EXPECT_EQ(std::memcmp(memo, MemoKeyTable.Table, sizeof memo), 0);
    }
  }
}

TEST_F(DispatcherTest, AddBindingReplacesFreesAndReusesSlots) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  d.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  d.AddBinding(cmdUserF3, 1, kb::F3, 0);
  // F2 again with another command: the entry is rewritten in place.
  d.AddBinding(250, 1, kb::F2, 0);
  EXPECT_EQ(d.Status, 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 202u);
  EXPECT_EQ(memo[197], 250);
  KeyWord key = 0;
  Script({kb::F2});
  EXPECT_EQ(d.ReadCommand(key), 250);

  // Command 0 frees the slot: keys and command 0xFF, then the command 0.
  d.AddBinding(cmdNone, 1, kb::F2, 0);
  const std::uint8_t freed[] = {0x03, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(std::memcmp(memo + 194, freed, sizeof freed), 0);
  Script({kb::F2});
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  // A free slot never matches, not even a typed 0xFF character, and is no
  // prefix either: the key after it is left for the next command.
  Script({0xFF, 'a'});
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 0xFF);
  EXPECT_EQ(host.KeysLeft(), 1u);
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  EXPECT_EQ(key, 'a');
  // A one-byte key has a shorter entry: it does not take the slot.
  d.AddBinding(220, 1, kb::Ctrl('L'), 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 205u);
  // The same length (one extended key) reuses it.
  d.AddBinding(221, 1, kb::F9, 0);
  const std::uint8_t reused[] = {0x03, 0x00, 0x43, 221};
  EXPECT_EQ(std::memcmp(memo + 194, reused, sizeof reused), 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 205u);
  EXPECT_EQ(d.Status, 0);
  Script({kb::F9, kb::Ctrl('L')});
  EXPECT_EQ(d.ReadCommand(key), 221);
  EXPECT_EQ(d.ReadCommand(key), 220);
}

// Command 0 for a key that no entry binds writes an entry binding it to
// cmdNone: the key is refused instead of typed. Such an entry is a binding,
// not a free slot: it matches, blocks its prefixes, is never reused by
// another binding, and command 0 again removes it.
TEST_F(DispatcherTest, CommandZeroForAnUnboundKeyRefusesIt) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  d.AddBinding(cmdNone, 1, 'x', 0);
  EXPECT_EQ(d.Status, 0);
  const std::uint8_t refused[] = {0x02, 'x', 0x00, 0x00};
  EXPECT_EQ(std::memcmp(memo + 194, refused, sizeof refused), 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 197u);
  KeyWord key = 0;
  Script({'x', 'y'});
  EXPECT_EQ(d.ReadCommand(key), cmdNone);
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(d.ReadCommand(key), cmdChar);

  // Another binding of the same length goes to the end, not over it.
  d.AddBinding(230, 1, 'y', 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 200u);
  EXPECT_EQ(std::memcmp(memo + 194, refused, 3), 0);
  // A two-key sequence that begins with it is refused as a prefix clash.
  d.AddBinding(231, 2, 'x', 'z');
  EXPECT_EQ(d.Status, 12050);
  d.Status = 0;

  // Bound keys and free slots: command 0 of a bound key frees its entry.
  d.AddBinding(cmdNone, 1, 'x', 0);
  const std::uint8_t freed[] = {0x02, 0xFF, 0x00};
  EXPECT_EQ(std::memcmp(memo + 194, freed, sizeof freed), 0);
  Script({'x'});
  EXPECT_EQ(d.ReadCommand(key), cmdChar);
  // A free slot keeps nothing from being bound: 0xFF alone is bound after
  // the FF FF slot of a removed extended key, which is no prefix of it.
  d.AddBinding(232, 1, kb::F2, 0);
  d.AddBinding(cmdNone, 1, kb::F2, 0);
  d.AddBinding(233, 1, 0x00FF, 0);
  EXPECT_EQ(d.Status, 0);
  Script({0xFF});
  EXPECT_EQ(d.ReadCommand(key), 233);

  // With word commands the refusing entry carries a two-byte 0.
  KeyTable words[16] = {0};
  KeyDispatcher w;
  ASSERT_TRUE(w.Init(words, 15, nullptr, 0, kdWordCommands));
  w.AddBinding(cmdNone, 1, 'q', 0);
  const std::uint8_t wordRefused[] = {0x03, 'q', 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(words, wordRefused, sizeof wordRefused), 0);
  Script({'q'});
  EXPECT_EQ(w.ReadCommand(key), cmdNone);
  w.Done();
}

// Room: a new entry needs its length byte, keys and command plus two bytes
// within the capacity. After F2 and F3 (202 of 250 bytes) eleven more
// extended keys fit and the twelfth is refused.
TEST_F(DispatcherTest, AddBindingTableFull) {
  ASSERT_TRUE(d.Init(memo, MemoKeyCapacity));
  d.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  d.AddBinding(cmdUserF3, 1, kb::F3, 0);
  for (unsigned i = 0; i < 11; ++i) {
    d.AddBinding(static_cast<CommandCode>(200 + i), 1, static_cast<KeyWord>((0x54 + i) << 8), 0);
    ASSERT_EQ(d.Status, 0) << i;
  }
  EXPECT_EQ(KeyTableBytesUsed(memo), 246u);
  std::uint8_t before[sizeof memo];
  std::memcpy(before, memo, sizeof memo);
  d.AddBinding(211, 1, 0x6000, 0);
  EXPECT_EQ(d.Status, 12051);
  EXPECT_EQ(std::memcmp(before, memo, sizeof memo), 0);
  EXPECT_EQ(memo[246], 0);
  // A one-byte entry (3 bytes) would have fitted, but Status now blocks it.
  d.AddBinding(212, 1, kb::Ctrl('L'), 0);
  EXPECT_EQ(KeyTableBytesUsed(memo), 246u);
  // A dispatcher without a table has no room at all.
  KeyDispatcher none;
  ASSERT_TRUE(none.Init(nullptr, 0));
  none.AddBinding(cmdSaveFile, 1, kb::F2, 0);
  EXPECT_EQ(none.Status, 12051);
  KeyWord key = 0;
  Script({'a'});
  EXPECT_EQ(none.ReadCommand(key), cmdChar);
}

TEST_F(DispatcherTest, StartKeyDispatchers) {
  ASSERT_TRUE(StartKeyDispatchers());
  struct Case {
    KeyDispatcher* dispatcher;
    KeyTable* table;
    std::uint16_t capacity;
  };
  const Case cases[] = {{&FieldDispatcher, FieldKeyTable.Table, 150},
                        {&MemoDispatcher, MemoKeyTable.Table, 250},
                        {&TextEditorDispatcher, TextEditorKeyTable.Table, 400}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.dispatcher->Table, c.table);
    EXPECT_EQ(c.dispatcher->TableCapacity, c.capacity);
    EXPECT_EQ(c.dispatcher->Table2, nullptr);
    EXPECT_EQ(c.dispatcher->Options, 0x0001);
    EXPECT_EQ(c.dispatcher->Status, 0);
  }
  Script({kb::Ctrl('Q'), 'y'});
  KeyWord key = 0;
  EXPECT_EQ(FieldDispatcher.ReadCommand(key), cmdDeleteToEnd);
  EXPECT_TRUE(StartKeyDispatchers());
}

TEST_F(DispatcherTest, BeepSoundsTheTone) {
  EXPECT_EQ(BeepFrequency, 700u);
  EXPECT_EQ(BeepDuration, 100u);
  Beep();
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_EQ(host.delayed_ms, 100u);
}

}  // namespace
