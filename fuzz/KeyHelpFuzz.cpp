// Fuzz target: the key help (keys/KeyHelp, windows/KeyHelpWindow) over
// random bindings added to the memo's or the field's dispatcher, extra
// words for any command (any bytes, any group), random rooms for the
// layout, and the window shown over a random screen.
//
// Input: a byte choosing the dispatcher, up to 39 bindings (command,
// count, two key words), up to 7 extra word entries, the layout's room, a
// note, a title, the bytes of the screen under the window, then key
// sequences to name.
//
// Oracle:
//   - every line's key names and words fit their rooms, the key names hold
//     no control byte (C0 or DEL), and the groups come in order;
//   - NameKeySequence stays within its room and writes no control byte;
//   - the layout stays within the height asked and names only lines of the
//     list;
//   - the window, shown and closed by a key, gives the screen back cell for
//     cell with the cursor where it was.
#include <cstring>
#include <string>
#include <vector>

#include "flow/FlowKeyHelp.hpp"
#include "fuzz/FuzzInput.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyHelp.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ResetForTests.hpp"
#include "windows/KeyHelpWindow.hpp"

namespace {

bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

void CheckName(const char* what, const char* name, unsigned length, unsigned room) {
  if (length > room) FuzzFailure("%s of %u characters in a room of %u", what, length, room);
  for (unsigned i = 0; i < length; ++i)
    if (IsControl(name[i])) FuzzFailure("%s holds the control byte %02X", what, static_cast<unsigned char>(name[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ResetAllForTests();
  MemoryHost host(80, 25, true);
  StartScreen(&host);
  if (!StartKeyDispatchers()) FuzzFailure("no dispatchers");

  const bool memo = in.Flag();
  KeyDispatcher& keys = memo ? MemoDispatcher : FieldDispatcher;
  const unsigned bindings = in.Range(0, 39);
  for (unsigned i = 0; i < bindings; ++i) {
    const CommandCode command = in.Byte();
    const auto count = static_cast<std::uint8_t>(in.Range(1, 2));
    const KeyWord key1 = in.Word();
    keys.AddBinding(command, count, key1, in.Word());
  }

  std::vector<KeyHelpWords> words(
      memo ? MemoKeyWords : FieldKeyWords,
      (memo ? MemoKeyWords : FieldKeyWords) + (memo ? MemoKeyWordCount : FieldKeyWordCount));
  std::vector<std::string> texts(in.Range(0, 7));
  for (std::string& text : texts) {
    const CommandCode command = in.Byte();
    const auto group = static_cast<KeyHelpGroup>(in.Range(0, KeyHelpGroupCount - 1));
    std::size_t got = 0;
    const std::uint8_t* p = in.Bytes(in.Range(0, 40), got);
    text.assign(reinterpret_cast<const char*>(p), got);
    words.push_back(KeyHelpWords{command, group, nullptr});
    words.back().Words = text.c_str();
  }

  static KeyHelpList list;  // large: kept off the stack
  BuildKeyHelp(keys, words.data(), static_cast<unsigned>(words.size()), list);
  if (list.Count > MaxKeyHelpLines) FuzzFailure("%u lines", list.Count);
  for (unsigned i = 0; i < list.Count; ++i) {
    const KeyHelpLine& line = list.Lines[i];
    CheckName("key names", line.Keys, line.KeysLength, KeyHelpKeysRoom);
    if (line.WordsLength > KeyHelpWordsRoom) FuzzFailure("words of %u characters", line.WordsLength);
    if (i > 0 && line.Group < list.Lines[i - 1].Group)
      FuzzFailure("group %u after group %u", line.Group, list.Lines[i - 1].Group);
  }

  const unsigned width = in.Range(1, 132), height = in.Range(1, 60);
  std::size_t noteLength = 0;
  const std::uint8_t* noteBytes = in.Bytes(in.Range(0, 30), noteLength);
  const std::string_view note(reinterpret_cast<const char*>(noteBytes), noteLength);
  static KeyHelpLayout layout;
  LayOutKeyHelp(list, width, height, layout, note);
  if (layout.Columns > 2 || layout.OrderCount > MaxKeyHelpRows) FuzzFailure("layout of %u columns", layout.Columns);
  for (unsigned c = 0; c < layout.Columns; ++c)
    if (layout.Rows[c] > height) FuzzFailure("column %u of %u rows in a height of %u", c, layout.Rows[c], height);
  if (layout.InteriorHeight() > height) FuzzFailure("interior of %u rows in %u", layout.InteriorHeight(), height);
  for (unsigned r = 0; r < layout.OrderCount; ++r)
    if (layout.Order[r].Line >= static_cast<int>(list.Count))
      FuzzFailure("row %u names line %d", r, layout.Order[r].Line);

  std::size_t titleLength = 0;
  const std::uint8_t* title = in.Bytes(in.Range(0, 30), titleLength);
  Cell* cells = ScreenCells();
  const int cellCount = ScreenWidth * ScreenHeight;
  for (int i = 0; i < cellCount; ++i) cells[i] = Cell{in.Byte(), static_cast<std::uint8_t>(0x07 + i % 7)};
  CursorTo(static_cast<int>(in.Range(1, 80)), static_cast<int>(in.Range(1, 25)));
  SetCursorKind(static_cast<int>(in.Range(0, 3)));
  const std::vector<Cell> before(cells, cells + cellCount);
  const CursorState cursor = GetCursorState();
  host.Keys({in.Flag() ? kb::Paste : kb::Left});
  ShowKeyHelp(list, std::string_view(reinterpret_cast<const char*>(title), titleLength), note, keys);
  for (int i = 0; i < cellCount; ++i)
    if (cells[i].Ch != before[i].Ch || cells[i].Attr != before[i].Attr)
      FuzzFailure("cell %d,%d not given back", i % ScreenWidth + 1, i / ScreenWidth + 1);
  const CursorState after = GetCursorState();
  if (std::memcmp(&after, &cursor, sizeof after) != 0) FuzzFailure("the cursor not given back");

  // Key sequences of the rest of the input, named.
  while (!in.Empty()) {
    std::size_t n = 0;
    const std::uint8_t* seq = in.Bytes(in.Range(1, 6), n);
    char out[KeyHelpKeysRoom + 1];
    const unsigned room = in.Range(0, KeyHelpKeysRoom);
    const unsigned written = NameKeySequence(seq, static_cast<unsigned>(n), out, room);
    CheckName("a sequence's name", out, written, room);
  }
  ResetAllForTests();
  return 0;
}
