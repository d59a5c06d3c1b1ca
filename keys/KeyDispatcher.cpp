// The key dispatcher: construction, the key readers, ReadCommand with its
// sequence collection and classification, Pending playback, AddBinding, and
// the three start-up dispatchers.
//
// The key sequence is a small array of key bytes (index 0 is the first byte
// of the first key). Offsets into tables are 0-based from the table start.
#include "keys/KeyDispatcher.hpp"

#include <utility>

#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Strings.hpp"

DispatcherOptions DefaultDispatcherOptions = kdFoldSecondKey;

KeyDispatcher FieldDispatcher;
KeyDispatcher MemoDispatcher;
KeyDispatcher TextEditorDispatcher;

namespace {
// The letters and digits of the PC keyboard by scan code (set 1), for the
// Alt-key translation: 0 where a scan code carries no letter or digit.
std::uint8_t AltScanToChar(std::uint8_t scan) {
  static constexpr char kTop[] = "QWERTYUIOP";     // 0x10..0x19
  static constexpr char kHome[] = "ASDFGHJKL";     // 0x1E..0x26
  static constexpr char kBottom[] = "ZXCVBNM";     // 0x2C..0x32
  static constexpr char kDigits[] = "1234567890";  // 0x78..0x81 (Alt-1 .. Alt-0)
  if (scan >= 0x10 && scan <= 0x19) return static_cast<std::uint8_t>(kTop[scan - 0x10]);
  if (scan >= 0x1E && scan <= 0x26) return static_cast<std::uint8_t>(kHome[scan - 0x1E]);
  if (scan >= 0x2C && scan <= 0x32) return static_cast<std::uint8_t>(kBottom[scan - 0x2C]);
  if (scan >= 0x78 && scan <= 0x81) return static_cast<std::uint8_t>(kDigits[scan - 0x78]);
  return 0;
}

// Reads a command of `size` bytes (low byte first) at `p`.
CommandCode ReadItem(const std::uint8_t* p, unsigned size) {
  return size == 2 ? static_cast<CommandCode>(p[0] | (p[1] << 8)) : p[0];
}

// Writes a command of `size` bytes (low byte first) at `p`.
void WriteItem(std::uint8_t* p, unsigned size, CommandCode command) {
  p[0] = static_cast<std::uint8_t>(command & 0xFF);
  if (size == 2) p[1] = static_cast<std::uint8_t>(command >> 8);
}

KeyWord DefaultReadKey() { return GetKey(); }
bool DefaultKeyPressed() { return KeyReady(); }
}  // namespace

KeyDispatcher::KeyDispatcher() noexcept : ReadKeyRoutine(&GetKey), KeyPressedRoutine(&KeyReady) {}

bool KeyDispatcher::Init(KeyTable* table, std::uint16_t capacity) noexcept {
  return Init(table, capacity, nullptr, 0, DefaultDispatcherOptions);
}

bool KeyDispatcher::Init(KeyTable* table, std::uint16_t capacity, KeyTable* table2, std::uint16_t capacity2,
                         DispatcherOptions options) noexcept {
  ConstructionStatus = 0;
  Table = table;
  TableCapacity = capacity;
  Table2 = table2;
  Table2Capacity = table2 != nullptr ? capacity2 : 0;
  Options = options;
  Pending = nullptr;
  PendingCount = 0;
  HelpRoutine = nullptr;
  KeyHookRoutine = nullptr;
  Status = 0;
  AltLetters = nullptr;
  // The readers are chosen once, here; a later change of kdMouse has no
  // effect on them.
  if (MousePresent && (options & kdMouse) != 0) {
    EnableMouseEvents();
    ReadKeyRoutine = &GetKeyOrButton;
    KeyPressedRoutine = &KeyOrButtonReady;
  } else {
    ReadKeyRoutine = &GetKey;
    KeyPressedRoutine = &KeyReady;
  }
  return true;
}

void KeyDispatcher::Done(bool dispose) noexcept {
  if ((Options & kdOwnsTable) != 0) ReleaseChecked(Table, static_cast<std::size_t>(TableCapacity) + 1);
  if ((Options & kdOwnsTable2) != 0) ReleaseChecked(Table2, static_cast<std::size_t>(Table2Capacity) + 1);
  Options = static_cast<DispatcherOptions>(Options & ~(kdOwnsTable | kdOwnsTable2));
  BaseObject::Done(dispose);
}

KeyWord KeyDispatcher::ReadKeyCode() noexcept {
  return ReadKeyRoutine != nullptr ? ReadKeyRoutine() : DefaultReadKey();
}

bool KeyDispatcher::KeyWaiting() noexcept {
  if (PendingCount > 0) return true;
  return KeyPressedRoutine != nullptr ? KeyPressedRoutine() : DefaultKeyPressed();
}

void KeyDispatcher::InvokeHelp(std::uint8_t unit, void* requester, std::uint16_t item) noexcept {
  if (HelpRoutine != nullptr) HelpRoutine(unit, requester, item);
}

void KeyDispatcher::KeyHook(MatchState state, KeyWord key) noexcept {
  if (KeyHookRoutine != nullptr) KeyHookRoutine(*this, state, key);
}

void KeyDispatcher::SetPending(const std::uint8_t* items, std::uint16_t count) noexcept {
  Pending = count > 0 ? items : nullptr;
  PendingCount = items != nullptr ? count : 0;
}

// Plays back the next command of Pending (see SetPending). The literal-run
// state (kdInLiteral) belongs to the stream of items, not to one queue: only
// an item 1 ends a run, so a run left open when a queue runs out goes on in
// the next one.
CommandCode KeyDispatcher::PlayPending(KeyWord& key) noexcept {
  const unsigned size = CommandSize();
  while (PendingCount > 0) {
    const CommandCode item = ReadItem(Pending, size);
    Pending += size;
    --PendingCount;
    if (PendingCount == 0) Pending = nullptr;
    if (item == 1) {
      Options = static_cast<DispatcherOptions>(Options ^ kdInLiteral);
      continue;
    }
    if ((Options & kdInLiteral) != 0) {
      key = item;
      return cmdChar;
    }
    return item;
  }
  Pending = nullptr;
  return cmdNone;
}

// Classifies a sequence that no table binds: `keys` is the number of keys
// read for it, `n` its number of key bytes.
CommandCode KeyDispatcher::Classify(const std::uint8_t* seq, unsigned n, unsigned keys, KeyWord& key) const noexcept {
  if (keys == 1 && n == 1) {
    const std::uint8_t c = seq[0];
    if ((c >= 0x20 && c <= 0x7E) || c >= 0x80) return cmdChar;
    if (c >= 0x01 && c <= 0x1F) {
      if ((Options & kdControlChars) != 0) return cmdChar;
      // Ctrl-L repaints the screen, as in most terminal programs, where no
      // table gives it a meaning of its own.
      return c == 0x0C ? cmdRepaint : cmdNone;
    }
    return cmdNone;  // 0x7F
  }
  if (keys == 1 && n == 2 && AltLetters != nullptr) {
    const std::uint8_t letter = AltScanToChar(seq[1]);
    key = static_cast<KeyWord>((key & 0xFF00) | letter);
    if (letter != 0 && AltLetters->Contains(letter)) return cmdAltLetter;
    key = static_cast<KeyWord>(key & 0xFF00);
    return cmdNone;
  }
  return cmdNone;
}

CommandCode KeyDispatcher::UnboundCharCommand(std::uint8_t ch) const noexcept {
  KeyWord key = ch;
  return Classify(&ch, 1, 1, key);
}

CommandCode KeyDispatcher::ReadCommand(KeyWord& key) noexcept {
  if (PendingCount > 0) {
    const CommandCode command = PlayPending(key);
    if ((Options & kdUpperCase) != 0) key = static_cast<KeyWord>((key & 0xFF00) | ToUpper(key & 0xFF));
    return command;
  }

  std::uint8_t seq[MaxKeySequence] = {};
  unsigned n = 0;
  unsigned keys = 0;
  CommandCode command = cmdNone;
  bool secondaryPrefix = false;
  const unsigned size = CommandSize();

  const bool exchanged = (Options & kdSecondFirst) != 0 && Table2 != nullptr;
  if (exchanged) {
    std::swap(Table, Table2);
    std::swap(TableCapacity, Table2Capacity);
  }

  for (bool done = false; !done;) {
    const bool savedWait = WaitForRelease;
    WaitForRelease = true;
    key = ReadKeyCode();
    WaitForRelease = savedWait;
    // Pasted text is no key of a sequence: a sequence begun is given up,
    // and the paste is taken as text.
    if (key == kb::Paste) {
      command = cmdPaste;
      KeyHook(Match, key);
      break;
    }

    std::uint8_t bytes[2];
    const unsigned count = EncodeKey(key, bytes);
    // A sequence longer than the dispatcher collects can bind nothing that
    // it could match: it ends here as an unbound sequence (the last key is
    // consumed, as every key of a failed sequence is).
    if (n + count > MaxKeySequence) {
      command = cmdNone;
      KeyHook(NoMatch, key);
      break;
    }
    if (count == 1) {
      std::uint8_t c = bytes[0];
      if ((Options & kdUpperCase) != 0) c = ToUpper(c);
      if (n > 0 && (Options & kdFoldSecondKey) != 0) {
        c = ToUpper(c);
        if (c >= 0x41 && c <= 0x5F) c = static_cast<std::uint8_t>(c - 0x40);
      }
      bytes[0] = c;
    }
    for (unsigned i = 0; i < count; ++i) seq[n++] = bytes[i];
    ++keys;

    MatchState state = secondaryPrefix ? NoMatch : SearchKeyTable(Table, seq, n, size, command);
    if (state == Match) {
      done = true;
    } else if (state == Prefix) {
      CommandCode second = cmdNone;
      if (Table2 != nullptr && SearchKeyTable(Table2, seq, n, size, second) == Match) {
        command = second;
        state = Match;
        done = true;
      }
    } else if (Table2 != nullptr) {
      state = SearchKeyTable(Table2, seq, n, size, command);
      if (state == Match) {
        done = true;
      } else if (state == Prefix) {
        secondaryPrefix = true;
      } else {
        command = Classify(seq, n, keys, key);
        done = true;
      }
    } else {
      command = Classify(seq, n, keys, key);
      done = true;
    }
    KeyHook(state, key);
  }

  if (exchanged) {
    std::swap(Table, Table2);
    std::swap(TableCapacity, Table2Capacity);
  }
  return command;
}

void KeyDispatcher::AddBinding(CommandCode command, std::uint8_t count, KeyWord key1, KeyWord key2) noexcept {
  if (Status != 0) return;
  if (count != 1 && count != 2) {
    Status = kdErrBadKeyCount;
    return;
  }
  if (Table == nullptr) {
    Status = kdErrTableFull;
    return;
  }
  std::uint8_t seq[4];
  unsigned n = EncodeKey(key1, seq);
  if (count == 2) n += EncodeKey(key2, seq + n);
  const unsigned size = CommandSize();

  CommandCode found = cmdNone;
  std::uint16_t at = 0;
  const MatchState state = SearchKeyTable(Table, seq, n, size, found, &at);
  if (state == Match) {
    KeyTable* entry = Table + at;
    if (command == cmdNone) {
      for (unsigned i = 1; i <= entry[0]; ++i) entry[i] = 0xFF;
    }
    WriteItem(entry + 1 + entry[0] - size, size, command);
    return;
  }
  if (state == Prefix) {
    Status = kdErrPrefix;
    return;
  }
  // A new entry, command 0 included: an entry that binds real keys to
  // cmdNone is how a caller refuses a key that would otherwise be typed.
  // It goes into the first free slot of its length, else at the end; an
  // entry of command 0 with real keys is a binding, not a free slot, and is
  // never taken over.
  const unsigned length = size + n;
  unsigned offset = 0;
  while (Table[offset] != 0) {
    const unsigned len = Table[offset];
    if (len == length && IsFreeSlot(Table + offset, size)) break;
    offset += 1 + len;
  }
  if (offset > TableCapacity || TableCapacity - offset < length + 2) {
    Status = kdErrTableFull;
    return;
  }
  Table[offset] = static_cast<std::uint8_t>(length);
  for (unsigned i = 0; i < n; ++i) Table[offset + 1 + i] = seq[i];
  WriteItem(Table + offset + 1 + n, size, command);
}

bool StartKeyDispatchers() noexcept {
  MemoDispatcher.Done();
  TextEditorDispatcher.Done();
  FieldDispatcher.Done();
  if (!MemoDispatcher.Init(MemoKeyTable.Table, MemoKeyCapacity)) return false;
  if (!TextEditorDispatcher.Init(TextEditorKeyTable.Table, TextEditorKeyCapacity)) return false;
  if (!FieldDispatcher.Init(FieldKeyTable.Table, FieldKeyCapacity)) return false;
  return true;
}
