// Tests of the built-in key tables: their size and layout in static data, and
// lookups of keys in each, through the table search.
#include "keys/KeyTable.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keys/CommandCodes.hpp"
#include "screen/KeyCodes.hpp"
#include "tests/support/ResetForTests.hpp"

namespace {

// The tables are writable globals, and the counts, bytes and bindings checked below hold only for
// their built-in contents. That is why a reset runs before each test as well as after it: a test
// must neither inherit a binding nor leave one behind.
class KeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllForTests(); }
  void TearDown() override { ResetAllForTests(); }
};

// Looks up a sequence of key words in a table with one-byte commands.
MatchState Lookup(const KeyTable* table, std::initializer_list<KeyWord> keys, CommandCode& command) {
  // Room for four keys, since EncodeKey writes at most 2 bytes for each. Nothing checks the bound,
  // so a case with more than four keys needs a larger buffer.
  std::uint8_t seq[8];
  unsigned n = 0;
  // The keys are packed without gaps, each one written where the last ended. ^Q ^D becomes 11 04
  // with n = 2, and Ctrl-Break alone becomes 00 00, also with n = 2, so n counts bytes and not
  // keys.
  for (KeyWord k : keys) n += EncodeKey(k, seq + n);
  // The 1 is the command size: all three built-in tables end each entry with a single command
  // byte. A null table is passed straight on, because the search itself has to answer NoMatch for
  // it.
  return SearchKeyTable(table, seq, n, 1, command);
}

TEST_F(KeyTableTest, SizesAndIdentificationStrings) {
  struct Case {
    const char* name;
    const KeyTable* table;
    unsigned capacity, entries, bytes;
    // Both pointers lead into the table object itself and not to copies, so that the addresses can
    // be compared as well as the contents.
    const std::uint8_t* idLen;
    const char* id;
    std::string expectedId;
  };
  // clang-format off
  const Case cases[] = {
      {.name = "field", .table = FieldKeyTable.Table, .capacity = FieldKeyCapacity, .entries = 34, .bytes = 122,
          .idLen = &FieldKeyTable.IdLen, .id = FieldKeyTable.Id, .expectedId = "field keys 1.0"},
      {.name = "text editor", .table = TextEditorKeyTable.Table, .capacity = TextEditorKeyCapacity, .entries = 96,
          .bytes = 362, .idLen = &TextEditorKeyTable.IdLen, .id = TextEditorKeyTable.Id,
          .expectedId = "text editor key array"},
      {.name = "memo", .table = MemoKeyTable.Table, .capacity = MemoKeyCapacity, .entries = 54, .bytes = 194,
          .idLen = &MemoKeyTable.IdLen, .id = MemoKeyTable.Id, .expectedId = "memo key array"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyTableEntries(c.table), c.entries);
    // The count leaves out the terminating zero, so offset c.bytes is the terminator itself. For
    // the field table the padding loop below therefore runs from 122 to 150, which is 29 zero
    // bytes.
    EXPECT_EQ(KeyTableBytesUsed(c.table), c.bytes);
    // The counted string lies immediately before the table.
    EXPECT_EQ(*c.idLen, c.expectedId.size());
    // Id has no terminating zero: its 14 or 21 characters fill the array and the table follows at
    // once. The length must be passed, or the string would run on into the key bytes.
    EXPECT_EQ(std::string(c.id, *c.idLen), c.expectedId);
    // All members are bytes, so no padding separates them. In the field table IdLen is at offset
    // 0, Id at 1 to 14 and Table at 15, which is Id + 14.
    EXPECT_EQ(reinterpret_cast<const char*>(c.table), c.id + *c.idLen);
    // Terminator and zero padding up to the end of the N + 1 bytes.
    for (unsigned i = c.bytes; i <= c.capacity; ++i) ASSERT_EQ(c.table[i], 0) << "offset " << i;
  }
  EXPECT_EQ(FieldKeyTable.Capacity, 150);
  EXPECT_EQ(TextEditorKeyTable.Capacity, 400);
  EXPECT_EQ(MemoKeyTable.Capacity, 250);
  EXPECT_EQ(sizeof(FieldKeyTable.Table), 151u);
}

// The tail compared below is five entries of 4 bytes and the terminator, 21 bytes in all. It
// starts at 122 - 20 = 102, so its last byte falls on offset 122, just past the entries.
TEST_F(KeyTableTest, FieldTableStartAndEndBytes) {
  // Three entries of length 3, each with two key bytes and one command byte. The first says that
  // 00 00 (Ctrl-Break) gives command 4; the next length byte is at offset 0 + 1 + 3 = 4.
  const std::uint8_t head[] = {3, 0x00, 0x00, 4, 3, 0x00, 0x3B, 31, 3, 0x00, 0x47, 8};
  EXPECT_EQ(std::memcmp(FieldKeyTable.Table, head, sizeof head), 0);
  // ... ^Q ^Y, then the four mouse entries end the table.
  // clang-format off
  const std::uint8_t tail[] = {3, 0x11, 0x19, 26, 3, 0x00, 0xEC, 3, 3, 0x00, 0xEE, 4,
                               3, 0x00, 0xED, 31, 3, 0x00, 0xEF, 6, 0};
  // clang-format on
  EXPECT_EQ(std::memcmp(FieldKeyTable.Table + 122 - 20, tail, sizeof tail), 0);
}

TEST_F(KeyTableTest, EncodeKey) {
  // Filled with a value that no check expects, since Ctrl-Break encodes as two zeros: in a zeroed
  // buffer its checks would pass even if nothing were written.
  std::uint8_t b[2] = {0xAA, 0xAA};
  EXPECT_EQ(EncodeKey(kb::CtrlBreak, b), 2u);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(EncodeKey(kb::F1, b), 2u);
  // The buffer is shared by the calls, and b[1] was 0 after Ctrl-Break, so 0x3B can only come from
  // this one.
  EXPECT_EQ(b[1], 0x3B);
  EXPECT_EQ(EncodeKey(kb::Esc, b), 1u);
  EXPECT_EQ(b[0], 0x1B);
  EXPECT_EQ(EncodeKey(kb::Ctrl('Q'), b), 1u);
  EXPECT_EQ(b[0], 0x11);
}

TEST_F(KeyTableTest, LookupsInEachTable) {
  const KeyTable* field = FieldKeyTable.Table;
  const KeyTable* memo = MemoKeyTable.Table;
  const KeyTable* text = TextEditorKeyTable.Table;
  struct Case {
    const char* what;
    const KeyTable* table;
    // The list does not own its keys. Their array lives as long as the cases array below, because
    // the braces there initialize it directly; a Case copied out of that scope would be left with
    // a dangling list.
    std::initializer_list<KeyWord> keys;
    MatchState state;
    // For NoMatch and Prefix the expected value is cmdNone, so a caller can tell an unfinished
    // sequence from an unbound one only by the state.
    CommandCode command;
  };
  // clang-format off
  const Case cases[] = {
      {.what = "field Ctrl-Break", .table = field, .keys = {kb::CtrlBreak}, .state = Match, .command = cmdQuit},
      {.what = "memo Ctrl-Break", .table = memo, .keys = {kb::CtrlBreak}, .state = Match, .command = cmdQuit},
      {.what = "text Ctrl-Break unbound", .table = text, .keys = {kb::CtrlBreak}, .state = NoMatch, .command = cmdNone},
      {.what = "text Esc unbound", .table = text, .keys = {kb::Esc}, .state = NoMatch, .command = cmdNone},
      {.what = "field ^R restore", .table = field, .keys = {kb::Ctrl('R')}, .state = Match, .command = cmdRestore},
      {.what = "memo ^R page up", .table = memo, .keys = {kb::Ctrl('R')}, .state = Match, .command = cmdPageUp},
      {.what = "field Ctrl-End deletes", .table = field, .keys = {kb::CtrlEnd}, .state = Match,
          .command = cmdDeleteToEnd},
      {.what = "memo Ctrl-End moves", .table = memo, .keys = {kb::CtrlEnd}, .state = Match, .command = cmdWindowBottom},
      {.what = "field Ctrl-Home deletes", .table = field, .keys = {kb::CtrlHome}, .state = Match,
          .command = cmdDeleteToStart},
      {.what = "memo Ctrl-Home moves", .table = memo, .keys = {kb::CtrlHome}, .state = Match, .command = cmdWindowTop},
      {.what = "field DEL", .table = field, .keys = {kb::Char(0x7F)}, .state = Match, .command = cmdBackspace},
      {.what = "field mouse left", .table = field, .keys = {0xEF00}, .state = Match, .command = cmdMouseClick},
      {.what = "field mouse middle", .table = field, .keys = {0xEC00}, .state = Match, .command = cmdEnter},
      {.what = "field ^Q alone", .table = field, .keys = {kb::Ctrl('Q')}, .state = Prefix, .command = cmdNone},
      {.what = "field ^Q ^D", .table = field, .keys = {kb::Ctrl('Q'), kb::Ctrl('D')}, .state = Match,
          .command = cmdLineEnd},
      {.what = "field ^Q ^L", .table = field, .keys = {kb::Ctrl('Q'), kb::Ctrl('L')}, .state = Match,
          .command = cmdRestore},
      {.what = "memo ^K alone", .table = memo, .keys = {kb::Ctrl('K')}, .state = Prefix, .command = cmdNone},
      {.what = "memo ^O alone", .table = memo, .keys = {kb::Ctrl('O')}, .state = Prefix, .command = cmdNone},
      {.what = "memo ^Q alone", .table = memo, .keys = {kb::Ctrl('Q')}, .state = Prefix, .command = cmdNone},
      {.what = "memo ^K ^G", .table = memo, .keys = {kb::Ctrl('K'), kb::Ctrl('G')}, .state = Match,
          .command = cmdReformatAll},
      {.what = "memo ^O ^W", .table = memo, .keys = {kb::Ctrl('O'), kb::Ctrl('W')}, .state = Match,
          .command = cmdToggleWrap},
      {.what = "memo ^Q ^X", .table = memo, .keys = {kb::Ctrl('Q'), kb::Ctrl('X')}, .state = Match,
          .command = cmdWindowBottom},
      {.what = "memo ^Q X (not folded here)", .table = memo, .keys = {kb::Ctrl('Q'), kb::Char('X')}, .state = NoMatch,
          .command = cmdNone},
      {.what = "memo ^L unbound", .table = memo, .keys = {kb::Ctrl('L')}, .state = NoMatch, .command = cmdNone},
      {.what = "memo Ctrl-PgUp", .table = memo, .keys = {kb::CtrlPgUp}, .state = Match, .command = cmdTextStart},
      {.what = "memo Tab", .table = memo, .keys = {kb::Tab}, .state = Match, .command = cmdTab},
      {.what = "memo F2 unbound before the flow adds it", .table = memo, .keys = {kb::F2}, .state = NoMatch,
          .command = cmdNone},
      {.what = "text F2", .table = text, .keys = {kb::F2}, .state = Match, .command = cmdSaveFile},
      {.what = "text F7", .table = text, .keys = {kb::F7}, .state = Match, .command = 81},
      {.what = "text ^L", .table = text, .keys = {kb::Ctrl('L')}, .state = Match, .command = 105},
      {.what = "text ^J ^L", .table = text, .keys = {kb::Ctrl('J'), kb::Ctrl('L')}, .state = Match, .command = 100},
      {.what = "text ^K 0", .table = text, .keys = {kb::Ctrl('K'), kb::Char('0')}, .state = Match, .command = 60},
      {.what = "text ^Q 3", .table = text, .keys = {kb::Ctrl('Q'), kb::Char('3')}, .state = Match, .command = 73},
      {.what = "text ^K ^Y", .table = text, .keys = {kb::Ctrl('K'), kb::Ctrl('Y')}, .state = Match, .command = 89},
      {.what = "text ^O ^U", .table = text, .keys = {kb::Ctrl('O'), kb::Ctrl('U')}, .state = Match, .command = 91},
      {.what = "text mouse left and right", .table = text, .keys = {0xED00}, .state = Match, .command = cmdHelp},
      {.what = "text mouse right unbound", .table = text, .keys = {0xEE00}, .state = NoMatch, .command = cmdNone},
      {.what = "memo letter unbound", .table = memo, .keys = {kb::Char('a')}, .state = NoMatch, .command = cmdNone},
      {.what = "null table", .table = nullptr, .keys = {kb::Esc}, .state = NoMatch, .command = cmdNone},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A one-byte command can never be 0xFFFF. The cases that expect cmdNone thus show that the
    // search stores it on NoMatch, on Prefix and for a null table, and does not leave the variable
    // alone.
    CommandCode command = 0xFFFF;
    // The match is on exact bytes. In the memo table ^Q ^X is 11 18 and is found, while ^Q X is 11
    // 58 and is not; any folding of the second key has to happen before the search.
    EXPECT_EQ(Lookup(c.table, c.keys, command), c.state);
    EXPECT_EQ(command, c.command);
  }
}

// Every entry of the three tables: no sequence is a prefix of another (the
// search depends on it), every command is not 0.
TEST_F(KeyTableTest, NoEntryIsAPrefixOfAnother) {
  for (const KeyTable* table : {FieldKeyTable.Table, TextEditorKeyTable.Table, MemoKeyTable.Table}) {
    // Adding the length and 1 for the length byte leads to the next entry: a length of 3 at offset
    // 0 gives 4. Only the zero byte ends the walk, so a wrong length would send it off the entry
    // boundaries.
    for (unsigned a = 0; table[a] != 0; a += 1 + table[a]) {
      // With one-byte commands the command is the last byte of the entry, at a + L; for the first
      // field entry that is table[3] = 4. The check also rules out free slots in the built-in
      // tables, as their command is 0.
      EXPECT_NE(table[a + table[a]], 0) << "offset " << a;
      CommandCode command;
      std::uint16_t at = 0;
      // Searching an entry's own keys must find that very entry.
      EXPECT_EQ(SearchKeyTable(table, table + a + 1, table[a] - 1u, 1, command, &at), Match);
      // Catches duplicates, which the state alone would not: two entries with the same keys would
      // both give Match, but the search reports one offset, so the check would fail for at least
      // one of them.
      EXPECT_EQ(at, a);
    }
  }
}

}  // namespace
