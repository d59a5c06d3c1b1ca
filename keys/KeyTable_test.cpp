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

class KeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllForTests(); }
  void TearDown() override { ResetAllForTests(); }
};

// Looks up a sequence of key words in a table with one-byte commands.
MatchState Lookup(const KeyTable* table, std::initializer_list<KeyWord> keys, CommandCode& command) {
  std::uint8_t seq[8];
  unsigned n = 0;
  for (KeyWord k : keys) n += EncodeKey(k, seq + n);
  return SearchKeyTable(table, seq, n, 1, command);
}

TEST_F(KeyTableTest, SizesAndIdentificationStrings) {
  struct Case {
    const char* name;
    const KeyTable* table;
    unsigned capacity, entries, bytes;
    const std::uint8_t* idLen;
    const char* id;
    std::string expectedId;
  };
  const Case cases[] = {
      {"field", FieldKeyTable.Table, FieldKeyTable.Capacity, 34, 122, &FieldKeyTable.IdLen, FieldKeyTable.Id,
       "field keys 1.0"},
      {"text editor", TextEditorKeyTable.Table, TextEditorKeyTable.Capacity, 96, 362, &TextEditorKeyTable.IdLen,
       TextEditorKeyTable.Id, "text editor key array"},
      {"memo", MemoKeyTable.Table, MemoKeyTable.Capacity, 54, 194, &MemoKeyTable.IdLen, MemoKeyTable.Id,
       "memo key array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyTableEntries(c.table), c.entries);
    EXPECT_EQ(KeyTableBytesUsed(c.table), c.bytes);
    // The counted string lies immediately before the table.
    EXPECT_EQ(*c.idLen, c.expectedId.size());
    EXPECT_EQ(std::string(c.id, *c.idLen), c.expectedId);
    EXPECT_EQ(reinterpret_cast<const char*>(c.table), c.id + *c.idLen);
    // Terminator and zero padding up to the end of the N + 1 bytes.
    for (unsigned i = c.bytes; i <= c.capacity; ++i) ASSERT_EQ(c.table[i], 0) << "offset " << i;
  }
  EXPECT_EQ(FieldKeyTable.Capacity, 150);
  EXPECT_EQ(TextEditorKeyTable.Capacity, 400);
  EXPECT_EQ(MemoKeyTable.Capacity, 250);
  EXPECT_EQ(sizeof(FieldKeyTable.Table), 151u);
}

TEST_F(KeyTableTest, FieldTableStartAndEndBytes) {
  const std::uint8_t head[] = {3, 0x00, 0x00, 4, 3, 0x00, 0x3B, 31, 3, 0x00, 0x47, 8};
  EXPECT_EQ(std::memcmp(FieldKeyTable.Table, head, sizeof head), 0);
  // ... ^Q ^Y, then the four mouse entries end the table.
  const std::uint8_t tail[] = {3, 0x11, 0x19, 26, 3, 0x00, 0xEC, 3, 3, 0x00, 0xEE, 4,
                               3, 0x00, 0xED, 31, 3, 0x00, 0xEF, 6, 0};
  EXPECT_EQ(std::memcmp(FieldKeyTable.Table + 122 - 20, tail, sizeof tail), 0);
}

TEST_F(KeyTableTest, EncodeKey) {
  std::uint8_t b[2] = {0xAA, 0xAA};
  EXPECT_EQ(EncodeKey(kb::CtrlBreak, b), 2u);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(EncodeKey(kb::F1, b), 2u);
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
    std::initializer_list<KeyWord> keys;
    MatchState state;
    CommandCode command;
  };
  const Case cases[] = {
      {"field Ctrl-Break", field, {kb::CtrlBreak}, Match, cmdQuit},
      {"memo Ctrl-Break", memo, {kb::CtrlBreak}, Match, cmdQuit},
      {"text Ctrl-Break unbound", text, {kb::CtrlBreak}, NoMatch, cmdNone},
      {"text Esc unbound", text, {kb::Esc}, NoMatch, cmdNone},
      {"field ^R restore", field, {kb::Ctrl('R')}, Match, cmdRestore},
      {"memo ^R page up", memo, {kb::Ctrl('R')}, Match, cmdPageUp},
      {"field Ctrl-End deletes", field, {kb::CtrlEnd}, Match, cmdDeleteToEnd},
      {"memo Ctrl-End moves", memo, {kb::CtrlEnd}, Match, cmdWindowBottom},
      {"field Ctrl-Home deletes", field, {kb::CtrlHome}, Match, cmdDeleteToStart},
      {"memo Ctrl-Home moves", memo, {kb::CtrlHome}, Match, cmdWindowTop},
      {"field DEL", field, {kb::Char(0x7F)}, Match, cmdBackspace},
      {"field mouse left", field, {0xEF00}, Match, cmdMouseClick},
      {"field mouse middle", field, {0xEC00}, Match, cmdEnter},
      {"field ^Q alone", field, {kb::Ctrl('Q')}, Prefix, cmdNone},
      {"field ^Q ^D", field, {kb::Ctrl('Q'), kb::Ctrl('D')}, Match, cmdLineEnd},
      {"field ^Q ^L", field, {kb::Ctrl('Q'), kb::Ctrl('L')}, Match, cmdRestore},
      {"memo ^K alone", memo, {kb::Ctrl('K')}, Prefix, cmdNone},
      {"memo ^O alone", memo, {kb::Ctrl('O')}, Prefix, cmdNone},
      {"memo ^Q alone", memo, {kb::Ctrl('Q')}, Prefix, cmdNone},
      {"memo ^K ^G", memo, {kb::Ctrl('K'), kb::Ctrl('G')}, Match, cmdReformatAll},
      {"memo ^O ^W", memo, {kb::Ctrl('O'), kb::Ctrl('W')}, Match, cmdToggleWrap},
      {"memo ^Q ^X", memo, {kb::Ctrl('Q'), kb::Ctrl('X')}, Match, cmdWindowBottom},
      {"memo ^Q X (not folded here)", memo, {kb::Ctrl('Q'), kb::Char('X')}, NoMatch, cmdNone},
      {"memo ^L unbound", memo, {kb::Ctrl('L')}, NoMatch, cmdNone},
      {"memo Ctrl-PgUp", memo, {kb::CtrlPgUp}, Match, cmdTextStart},
      {"memo Tab", memo, {kb::Tab}, Match, cmdTab},
      {"memo F2 unbound before the flow adds it", memo, {kb::F2}, NoMatch, cmdNone},
      {"text F2", text, {kb::F2}, Match, cmdSaveFile},
      {"text F7", text, {kb::F7}, Match, 81},
      {"text ^L", text, {kb::Ctrl('L')}, Match, 105},
      {"text ^J ^L", text, {kb::Ctrl('J'), kb::Ctrl('L')}, Match, 100},
      {"text ^K 0", text, {kb::Ctrl('K'), kb::Char('0')}, Match, 60},
      {"text ^Q 3", text, {kb::Ctrl('Q'), kb::Char('3')}, Match, 73},
      {"text ^K ^Y", text, {kb::Ctrl('K'), kb::Ctrl('Y')}, Match, 89},
      {"text ^O ^U", text, {kb::Ctrl('O'), kb::Ctrl('U')}, Match, 91},
      {"text mouse left and right", text, {0xED00}, Match, cmdHelp},
      {"text mouse right unbound", text, {0xEE00}, NoMatch, cmdNone},
      {"memo letter unbound", memo, {kb::Char('a')}, NoMatch, cmdNone},
      {"null table", nullptr, {kb::Esc}, NoMatch, cmdNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandCode command = 0xFFFF;
    EXPECT_EQ(Lookup(c.table, c.keys, command), c.state);
    EXPECT_EQ(command, c.command);
  }
}

// Every entry of the three tables: no sequence is a prefix of another (the
// search depends on it), every command is not 0.
TEST_F(KeyTableTest, NoEntryIsAPrefixOfAnother) {
  for (const KeyTable* table : {FieldKeyTable.Table, TextEditorKeyTable.Table, MemoKeyTable.Table}) {
    for (unsigned a = 0; table[a] != 0; a += 1 + table[a]) {
      EXPECT_NE(table[a + table[a]], 0) << "offset " << a;
      CommandCode command;
      std::uint16_t at = 0;
      // Searching an entry's own keys must find that very entry.
      EXPECT_EQ(SearchKeyTable(table, table + a + 1, table[a] - 1u, 1, command, &at), Match);
      EXPECT_EQ(at, a);
    }
  }
}

}  // namespace
