// The key encoding, the table search and the three built-in tables.
//
// The built-in tables are written below entry by entry in storage order. Each
// is built once at compile time as a pristine image; the mutable table that
// dispatchers read and AddBinding changes starts as a copy of that image, so
// RestoreKeyTables can put it back.
#include "keys/KeyTable.hpp"

#include <initializer_list>

#include "keys/CommandCodes.hpp"

unsigned EncodeKey(KeyWord key, std::uint8_t* out) noexcept {
  if ((key & 0xFF) != 0) {
    out[0] = static_cast<std::uint8_t>(key & 0xFF);
    return 1;
  }
  out[0] = 0x00;
  out[1] = static_cast<std::uint8_t>(key >> 8);
  return 2;
}

CommandCode EntryCommand(const KeyTable* entry, unsigned commandSize) noexcept {
  const unsigned len = entry[0];
  if (commandSize == 2) return static_cast<CommandCode>(entry[len - 1] | (entry[len] << 8));
  return entry[len];
}

bool IsFreeSlot(const KeyTable* entry, unsigned commandSize) noexcept {
  const unsigned len = entry[0];
  if (len < commandSize || EntryCommand(entry, commandSize) != cmdNone) return false;
  for (unsigned i = 1; i + commandSize <= len; ++i)
    if (entry[i] != 0xFF) return false;
  return true;
}

// Free slots are skipped. Their key bytes are all 0xFF, so letting them take
// part would make a typed 0xFF character match a removed binding (yielding
// cmdNone) or, when the slot held a longer sequence, look like its prefix:
// the dispatcher would wait for a second key and swallow it, although
// nothing is bound to 0xFF. Every other entry takes part, command 0
// included: such an entry binds its keys to cmdNone.
MatchState SearchKeyTable(const KeyTable* table, const std::uint8_t* seq, unsigned n, unsigned commandSize,
                          CommandCode& command, std::uint16_t* entryOffset) noexcept {
  command = cmdNone;
  if (table == nullptr) return NoMatch;
  unsigned offset = 0;
  while (table[offset] != 0) {
    const KeyTable* entry = table + offset;
    const unsigned len = entry[0];
    // An entry shorter than its command is malformed; treat it as having no
    // key bytes rather than reading before it.
    const unsigned keys = len > commandSize ? len - commandSize : 0;
    if (len >= commandSize && !IsFreeSlot(entry, commandSize)) {
      const unsigned compared = n < keys ? n : keys;
      bool equal = true;
      for (unsigned i = 0; i < compared && equal; ++i) equal = entry[1 + i] == seq[i];
      if (equal) {
        if (entryOffset != nullptr) *entryOffset = static_cast<std::uint16_t>(offset);
        if (keys == n) {
          command = EntryCommand(entry, commandSize);
          return Match;
        }
        return Prefix;
      }
    }
    offset += 1 + len;
  }
  return NoMatch;
}

unsigned KeyTableEntries(const KeyTable* table) noexcept {
  unsigned count = 0;
  for (unsigned offset = 0; table[offset] != 0; offset += 1 + table[offset]) ++count;
  return count;
}

unsigned KeyTableBytesUsed(const KeyTable* table) noexcept {
  unsigned offset = 0;
  while (table[offset] != 0) offset += 1 + table[offset];
  return offset;
}

namespace {
// Builds a table image from its identification string and its entry bytes.
template <std::size_t IdLength, std::uint16_t N>
constexpr BuiltInKeyTable<IdLength, N> MakeTable(const char (&id)[IdLength + 1],
                                                 std::initializer_list<std::uint8_t> bytes) {
  BuiltInKeyTable<IdLength, N> t{};
  t.IdLen = static_cast<std::uint8_t>(IdLength);
  for (std::size_t i = 0; i < IdLength; ++i) t.Id[i] = id[i];
  std::size_t i = 0;
  for (std::uint8_t b : bytes) t.Table[i++] = b;
  return t;
}

// Entry builders: one extended key (scan code), one character key, two
// character keys; each followed by its one-byte command.
#define EXT(scan, cmd) 3, 0x00, scan, cmd
#define CH(c, cmd) 2, c, cmd
#define CH2(c1, c2, cmd) 3, c1, c2, cmd

constexpr std::uint8_t ctrlK = 0x0B, ctrlO = 0x0F, ctrlQ = 0x11;

// The tables, one key to a line with its command and its name aligned.
// clang-format off
constexpr auto fieldImage = MakeTable<14, FieldKeyCapacity>(
    "field keys 1.0",
    {
        EXT(0x00, cmdQuit),           // Ctrl-Break
        EXT(0x3B, cmdHelp),           // F1
        EXT(0x47, cmdLineStart),      // Home
        EXT(0x4B, cmdLeft),           // Left
        EXT(0x4D, cmdRight),          // Right
        EXT(0x4F, cmdLineEnd),        // End
        EXT(0x52, cmdToggleInsert),   // Ins
        EXT(0x53, cmdDeleteChar),     // Del
        EXT(0x73, cmdWordLeft),       // Ctrl-Left
        EXT(0x74, cmdWordRight),      // Ctrl-Right
        EXT(0x75, cmdDeleteToEnd),    // Ctrl-End
        EXT(0x77, cmdDeleteToStart),  // Ctrl-Home
        CH(0x01, cmdWordLeft),        // ^A
        CH(0x04, cmdRight),           // ^D
        CH(0x06, cmdWordRight),       // ^F
        CH(0x07, cmdDeleteChar),      // ^G
        CH(0x08, cmdBackspace),       // ^H Backspace
        CH(0x0D, cmdEnter),           // ^M Enter
        CH(0x10, cmdLiteral),         // ^P
        CH(0x12, cmdRestore),         // ^R
        CH(0x13, cmdLeft),            // ^S
        CH(0x14, cmdDeleteWord),      // ^T
        CH(0x16, cmdToggleInsert),    // ^V
        CH(0x19, cmdDeleteLine),      // ^Y
        CH(0x1B, cmdQuit),            // Esc
        CH(0x7F, cmdBackspace),       // DEL (Ctrl-Backspace)
        CH2(ctrlQ, 0x04, cmdLineEnd),       // ^Q ^D
        CH2(ctrlQ, 0x0C, cmdRestore),       // ^Q ^L
        CH2(ctrlQ, 0x13, cmdLineStart),     // ^Q ^S
        CH2(ctrlQ, 0x19, cmdDeleteToEnd),   // ^Q ^Y
        EXT(0xEC, cmdEnter),          // mouse middle
        EXT(0xEE, cmdQuit),           // mouse right
        EXT(0xED, cmdHelp),           // mouse left and right
        EXT(0xEF, cmdMouseClick),     // mouse left
    });

constexpr auto textEditorImage = MakeTable<21, TextEditorKeyCapacity>(
    "text editor key array",
    {
        EXT(0x3B, cmdHelp),       // F1
        EXT(0x3C, cmdSaveFile),   // F2
        EXT(0x3D, cmdUserF3),     // F3
        EXT(0x41, 81),            // F7
        EXT(0x42, 82),            // F8
        EXT(0x47, cmdLineStart),  // Home
        EXT(0x48, cmdUp),         // Up
        EXT(0x49, cmdPageUp),     // PgUp
        EXT(0x4B, cmdLeft),       // Left
        EXT(0x4D, cmdRight),      // Right
        EXT(0x4F, cmdLineEnd),    // End
        EXT(0x50, cmdDown),       // Down
        EXT(0x51, cmdPageDown),   // PgDn
        EXT(0x52, cmdToggleInsert),  // Ins
        EXT(0x53, cmdDeleteChar),    // Del
        EXT(0x73, cmdWordLeft),      // Ctrl-Left
        EXT(0x74, cmdWordRight),     // Ctrl-Right
        EXT(0x75, cmdWindowBottom),  // Ctrl-End
        EXT(0x76, cmdTextEnd),       // Ctrl-PgDn
        EXT(0x77, cmdWindowTop),     // Ctrl-Home
        EXT(0x84, cmdTextStart),     // Ctrl-PgUp
        CH(0x01, cmdWordLeft),       // ^A
        CH(0x02, cmdReformatParagraph),  // ^B
        CH(0x03, cmdPageDown),       // ^C
        CH(0x04, cmdRight),          // ^D
        CH(0x05, cmdUp),             // ^E
        CH(0x06, cmdWordRight),      // ^F
        CH(0x07, cmdDeleteChar),     // ^G
        CH(0x08, cmdBackspace),      // ^H
        CH(0x09, cmdTab),            // ^I
        CH(0x0C, 105),               // ^L
        CH(0x0D, cmdEnter),          // ^M
        CH(0x0E, cmdInsertLine),     // ^N
        CH(0x10, cmdLiteral),        // ^P
        CH(0x12, cmdPageUp),         // ^R
        CH(0x13, cmdLeft),           // ^S
        CH(0x14, cmdDeleteWord),     // ^T
        CH(0x16, cmdToggleInsert),   // ^V
        CH(0x17, cmdScrollUp),       // ^W
        CH(0x18, cmdDown),           // ^X
        CH(0x19, cmdDeleteLine),     // ^Y
        CH(0x1A, cmdScrollDown),     // ^Z
        CH(0x7F, cmdBackspace),      // DEL
        CH2(0x0A, 0x0C, 100),        // ^J ^L
        CH2(ctrlK, 0x02, 81),        // ^K ^B
        CH2(ctrlK, 0x03, 87),        // ^K ^C
        CH2(ctrlK, 0x04, 116),       // ^K ^D
        CH2(ctrlK, 0x07, cmdReformatAll),   // ^K ^G
        CH2(ctrlK, 0x08, 84),        // ^K ^H
        CH2(ctrlK, 0x09, 94),        // ^K ^I
        CH2(ctrlK, 0x0B, 82),        // ^K ^K
        CH2(ctrlK, 0x0D, 80),        // ^K ^M
        CH2(ctrlK, 0x0E, 114),       // ^K ^N
        CH2(ctrlK, 0x10, 118),       // ^K ^P
        CH2(ctrlK, 0x11, 117),       // ^K ^Q
        CH2(ctrlK, 0x12, 85),        // ^K ^R
        CH2(ctrlK, 0x13, 113),       // ^K ^S
        CH2(ctrlK, 0x14, 90),        // ^K ^T
        CH2(ctrlK, 0x15, 95),        // ^K ^U
        CH2(ctrlK, 0x16, 88),        // ^K ^V
        CH2(ctrlK, 0x17, 86),        // ^K ^W
        CH2(ctrlK, 0x18, 115),       // ^K ^X
        CH2(ctrlK, 0x19, 89),        // ^K ^Y
        CH2(ctrlK, '0', 60),         // ^K 0
        CH2(ctrlK, '1', 61),         // ^K 1
        CH2(ctrlK, '2', 62),         // ^K 2
        CH2(ctrlK, '3', 63),         // ^K 3
        CH2(ctrlO, 0x02, 96),        // ^O ^B
        CH2(ctrlO, 0x03, 102),       // ^O ^C
        CH2(ctrlO, 0x06, 108),       // ^O ^F
        CH2(ctrlO, 0x09, cmdToggleIndent),   // ^O ^I
        CH2(ctrlO, 0x0F, 93),        // ^O ^O
        CH2(ctrlO, 0x12, 110),       // ^O ^R
        CH2(ctrlO, 0x14, 109),       // ^O ^T
        CH2(ctrlO, 0x15, 91),        // ^O ^U
        CH2(ctrlO, 0x16, 92),        // ^O ^V
        CH2(ctrlO, 0x17, cmdToggleWrap),   // ^O ^W
        CH2(ctrlQ, 0x01, 104),       // ^Q ^A
        CH2(ctrlQ, 0x02, 98),        // ^Q ^B
        CH2(ctrlQ, 0x03, cmdTextEnd),      // ^Q ^C
        CH2(ctrlQ, 0x04, cmdLineEnd),      // ^Q ^D
        CH2(ctrlQ, 0x05, cmdWindowTop),    // ^Q ^E
        CH2(ctrlQ, 0x06, 103),       // ^Q ^F
        CH2(ctrlQ, 0x0B, 99),        // ^Q ^K
        CH2(ctrlQ, 0x0C, cmdRestore),      // ^Q ^L
        CH2(ctrlQ, 0x10, 97),        // ^Q ^P
        CH2(ctrlQ, 0x12, cmdTextStart),    // ^Q ^R
        CH2(ctrlQ, 0x13, cmdLineStart),    // ^Q ^S
        CH2(ctrlQ, 0x18, cmdWindowBottom),   // ^Q ^X
        CH2(ctrlQ, 0x19, cmdDeleteToEnd),    // ^Q ^Y
        CH2(ctrlQ, '0', 70),         // ^Q 0
        CH2(ctrlQ, '1', 71),         // ^Q 1
        CH2(ctrlQ, '2', 72),         // ^Q 2
        CH2(ctrlQ, '3', 73),         // ^Q 3
        EXT(0xEF, cmdMouseClick),    // mouse left
        EXT(0xED, cmdHelp),          // mouse left and right
    });

constexpr auto memoImage = MakeTable<14, MemoKeyCapacity>(
    "memo key array",
    {
        EXT(0x00, cmdQuit),          // Ctrl-Break
        EXT(0x3B, cmdHelp),          // F1
        EXT(0x47, cmdLineStart),     // Home
        EXT(0x48, cmdUp),            // Up
        EXT(0x49, cmdPageUp),        // PgUp
        EXT(0x4B, cmdLeft),          // Left
        EXT(0x4D, cmdRight),         // Right
        EXT(0x4F, cmdLineEnd),       // End
        EXT(0x50, cmdDown),          // Down
        EXT(0x51, cmdPageDown),      // PgDn
        EXT(0x52, cmdToggleInsert),  // Ins
        EXT(0x53, cmdDeleteChar),    // Del
        EXT(0x73, cmdWordLeft),      // Ctrl-Left
        EXT(0x74, cmdWordRight),     // Ctrl-Right
        EXT(0x75, cmdWindowBottom),  // Ctrl-End
        EXT(0x76, cmdTextEnd),       // Ctrl-PgDn
        EXT(0x77, cmdWindowTop),     // Ctrl-Home
        EXT(0x84, cmdTextStart),     // Ctrl-PgUp
        CH(0x01, cmdWordLeft),       // ^A
        CH(0x02, cmdReformatParagraph),  // ^B
        CH(0x03, cmdPageDown),       // ^C
        CH(0x04, cmdRight),          // ^D
        CH(0x05, cmdUp),             // ^E
        CH(0x06, cmdWordRight),      // ^F
        CH(0x07, cmdDeleteChar),     // ^G
        CH(0x08, cmdBackspace),      // ^H Backspace
        CH(0x09, cmdTab),            // ^I Tab
        CH(0x0D, cmdEnter),          // ^M Enter
        CH(0x0E, cmdInsertLine),     // ^N
        CH(0x10, cmdLiteral),        // ^P
        CH(0x12, cmdPageUp),         // ^R
        CH(0x13, cmdLeft),           // ^S
        CH(0x14, cmdDeleteWord),     // ^T
        CH(0x16, cmdToggleInsert),   // ^V
        CH(0x17, cmdScrollUp),       // ^W
        CH(0x18, cmdDown),           // ^X
        CH(0x19, cmdDeleteLine),     // ^Y
        CH(0x1A, cmdScrollDown),     // ^Z
        CH(0x1B, cmdQuit),           // Esc
        CH(0x7F, cmdBackspace),      // DEL
        CH2(ctrlK, 0x07, cmdReformatAll),    // ^K ^G
        CH2(ctrlO, 0x09, cmdToggleIndent),   // ^O ^I
        CH2(ctrlO, 0x17, cmdToggleWrap),     // ^O ^W
        CH2(ctrlQ, 0x03, cmdTextEnd),        // ^Q ^C
        CH2(ctrlQ, 0x04, cmdLineEnd),        // ^Q ^D
        CH2(ctrlQ, 0x05, cmdWindowTop),      // ^Q ^E
        CH2(ctrlQ, 0x0C, cmdRestore),        // ^Q ^L
        CH2(ctrlQ, 0x12, cmdTextStart),      // ^Q ^R
        CH2(ctrlQ, 0x13, cmdLineStart),      // ^Q ^S
        CH2(ctrlQ, 0x18, cmdWindowBottom),   // ^Q ^X
        CH2(ctrlQ, 0x19, cmdDeleteToEnd),    // ^Q ^Y
        EXT(0xEF, cmdMouseClick),    // mouse left
        EXT(0xEE, cmdQuit),          // mouse right
        EXT(0xED, cmdHelp),          // mouse left and right
    });
// clang-format on

#undef EXT
#undef CH
#undef CH2
}  // namespace

BuiltInKeyTable<14, FieldKeyCapacity> FieldKeyTable = fieldImage;
BuiltInKeyTable<21, TextEditorKeyCapacity> TextEditorKeyTable = textEditorImage;
BuiltInKeyTable<14, MemoKeyCapacity> MemoKeyTable = memoImage;

void RestoreKeyTables() noexcept {
  FieldKeyTable = fieldImage;
  TextEditorKeyTable = textEditorImage;
  MemoKeyTable = memoImage;
}
