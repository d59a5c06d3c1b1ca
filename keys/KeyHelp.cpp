// The key help: key names, and the list of a table's bindings by command.
#include "keys/KeyHelp.hpp"

#include <cstdio>

#include "keys/KeyTable.hpp"

namespace {
// Extended keys by scan code, as the keycaps name them.
struct ScanName {
  std::uint8_t Scan;
  const char* Name;
};
constexpr ScanName scanNames[] = {
    {0x00, "Ctrl-Break"}, {0x3B, "F1"},        {0x3C, "F2"},        {0x3D, "F3"},        {0x3E, "F4"},
    {0x3F, "F5"},         {0x40, "F6"},        {0x41, "F7"},        {0x42, "F8"},        {0x43, "F9"},
    {0x44, "F10"},        {0x85, "F11"},       {0x86, "F12"},       {0x47, "Home"},      {0x48, "Up"},
    {0x49, "PgUp"},       {0x4B, "Left"},      {0x4D, "Right"},     {0x4F, "End"},       {0x50, "Down"},
    {0x51, "PgDn"},       {0x52, "Ins"},       {0x53, "Del"},       {0x73, "Ctrl-Left"}, {0x74, "Ctrl-Right"},
    {0x75, "Ctrl-End"},   {0x76, "Ctrl-PgDn"}, {0x77, "Ctrl-Home"}, {0x84, "Ctrl-PgUp"},
};

// The scan codes that stand for no key of a terminal: Ctrl-Break, which is
// the break signal, the mouse buttons (0xE9..0xEF) and pasted text (0xE8).
bool IsPseudoKey(std::uint8_t scan) noexcept { return scan == 0x00 || scan >= 0xE8; }

// Appends `s` to out[0..room), counting in `len`; false when it does not fit.
bool Append(char* out, unsigned room, unsigned& len, std::string_view s) noexcept {
  if (len + s.size() > room) return false;
  for (char c : s) out[len++] = c;
  return true;
}

// The words for `command` in `words`, or null.
const KeyHelpWords* WordsFor(const KeyHelpWords* words, unsigned count, CommandCode command) noexcept {
  for (unsigned i = 0; i < count; ++i)
    if (words[i].Command == command) return &words[i];
  return nullptr;
}

// The line of `list` for `command`, made at the end when there is none yet;
// null when the list is full.
KeyHelpLine* LineFor(KeyHelpList& list, CommandCode command) noexcept {
  for (unsigned i = 0; i < list.Count; ++i)
    if (list.Lines[i].Command == command) return &list.Lines[i];
  if (list.Count == MaxKeyHelpLines) return nullptr;
  KeyHelpLine& line = list.Lines[list.Count++];
  line = KeyHelpLine{};
  line.Command = command;
  return &line;
}

// Adds the key name `name` to `line`, after a comma when it has keys.
void AddKeyName(KeyHelpLine& line, std::string_view name) noexcept {
  unsigned len = line.KeysLength;
  if (len > 0 && !Append(line.Keys, KeyHelpKeysRoom, len, ", ")) return;
  if (!Append(line.Keys, KeyHelpKeysRoom, len, name)) return;
  line.KeysLength = static_cast<std::uint8_t>(len);
}

// The rank of a line: its group, then its place in the words (commands
// without words after all others, by number).
unsigned Rank(const KeyHelpLine& line, const KeyHelpWords* words, unsigned count) noexcept {
  const KeyHelpWords* w = WordsFor(words, count, line.Command);
  const unsigned place = w != nullptr ? static_cast<unsigned>(w - words) : count + line.Command;
  return line.Group * 0x20000u + place;
}
}  // namespace

std::string_view KeyHelpGroupName(KeyHelpGroup group) noexcept {
  switch (group) {
    case khMoving:
      return "Moving";
    case khModes:
      return "Modes";
    case khDeleting:
      return "Deleting";
    case khText:
      return "Text";
    case khEnding:
      return "Ending";
    case khOther:
      break;
  }
  return "Other keys";
}

unsigned NameKey(const std::uint8_t* bytes, unsigned n, bool second, char* out, unsigned room,
                 unsigned& written) noexcept {
  written = 0;
  if (n == 0) return 0;
  char buf[16];
  std::string_view name;
  unsigned used = 1;
  const std::uint8_t c = bytes[0];
  if (c == 0x00 && n >= 2) {
    used = 2;
    const std::uint8_t scan = bytes[1];
    for (const ScanName& s : scanNames)
      if (s.Scan == scan) name = s.Name;
    if (name.empty()) {
      std::snprintf(buf, sizeof buf, "Key %02X", static_cast<unsigned>(scan));
      name = buf;
    }
  } else if (!second && c == 0x08) {
    name = "BkSp";
  } else if (!second && c == 0x09) {
    name = "Tab";
  } else if (!second && c == 0x0D) {
    name = "Enter";
  } else if (!second && c == 0x1B) {
    name = "Esc";
  } else if (c == 0x7F) {
    name = "Ctrl-BkSp";
  } else if (c < 0x20) {
    buf[0] = '^';
    buf[1] = static_cast<char>(c + 0x40);
    name = std::string_view(buf, 2);
  } else if (c == 0x20) {
    name = "Space";
  } else {
    buf[0] = static_cast<char>(c);
    name = std::string_view(buf, 1);
  }
  unsigned len = 0;
  Append(out, room, len, name);
  written = len;
  return used;
}

unsigned NameKeySequence(const std::uint8_t* seq, unsigned n, char* out, unsigned room) noexcept {
  unsigned len = 0;
  unsigned at = 0;
  while (at < n) {
    if (at > 0 && !Append(out, room, len, " ")) break;
    unsigned written = 0;
    at += NameKey(seq + at, n - at, at > 0, out + len, room - len, written);
    len += written;
  }
  return len;
}

void BuildKeyHelp(const KeyDispatcher& dispatcher, const KeyHelpWords* words, unsigned count,
                  KeyHelpList& list) noexcept {
  list.Count = 0;
  const KeyTable* table = dispatcher.Table;
  const unsigned commandSize = dispatcher.CommandSize();
  auto add = [&](CommandCode command, const std::uint8_t* keys, unsigned n) {
    KeyHelpLine* line = LineFor(list, command);
    if (line == nullptr) return;
    char name[KeyHelpKeysRoom];
    const unsigned len = NameKeySequence(keys, n, name, sizeof name);
    AddKeyName(*line, std::string_view(name, len));
  };
  if (table != nullptr) {
    for (unsigned offset = 0; table[offset] != 0; offset += 1u + table[offset]) {
      const KeyTable* entry = table + offset;
      const unsigned len = entry[0];
      if (len <= commandSize || IsFreeSlot(entry, commandSize)) continue;
      const unsigned keys = len - commandSize;
      const CommandCode command = EntryCommand(entry, commandSize);
      if (command == cmdNone) continue;  // a refused key does nothing to tell
      if (keys == 2 && entry[1] == 0x00 && IsPseudoKey(entry[2])) continue;
      add(command, entry + 1, keys);
    }
  }
  // Ctrl-L, when the dispatcher gives it a meaning of its own.
  const std::uint8_t ctrlL = 0x0C;
  CommandCode bound = cmdNone;
  if (SearchKeyTable(table, &ctrlL, 1, commandSize, bound) == NoMatch &&
      SearchKeyTable(dispatcher.Table2, &ctrlL, 1, commandSize, bound) == NoMatch) {
    const CommandCode own = dispatcher.UnboundCharCommand(ctrlL);
    if (own != cmdNone && own != cmdChar) add(own, &ctrlL, 1);
  }

  for (unsigned i = 0; i < list.Count; ++i) {
    KeyHelpLine& line = list.Lines[i];
    const KeyHelpWords* w = WordsFor(words, count, line.Command);
    char number[24];
    std::string_view text;
    if (w != nullptr && w->Words != nullptr) {
      line.Group = w->Group;
      text = w->Words;
    } else {
      line.Group = khOther;
      std::snprintf(number, sizeof number, "Command %u", static_cast<unsigned>(line.Command));
      text = number;
    }
    unsigned len = 0;
    Append(line.Words, KeyHelpWordsRoom, len, text.substr(0, KeyHelpWordsRoom));
    line.WordsLength = static_cast<std::uint8_t>(len);
  }
  // Into their order: a stable insertion sort, for a list this short.
  for (unsigned i = 1; i < list.Count; ++i) {
    const KeyHelpLine moving = list.Lines[i];
    const unsigned rank = Rank(moving, words, count);
    unsigned j = i;
    while (j > 0 && Rank(list.Lines[j - 1], words, count) > rank) {
      list.Lines[j] = list.Lines[j - 1];
      --j;
    }
    list.Lines[j] = moving;
  }
}
