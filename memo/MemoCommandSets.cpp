// The global sets of the memo's commands, filled at start-up.
#include "memo/MemoCommandSets.hpp"

#include "keys/CommandCodes.hpp"

namespace {
constexpr CharSet MakeWordDelimiters() {
  CharSet s;
  s.Add(0x09);
  s.Add(0x20);
  for (int c = 0x21; c <= 0x24; ++c) s.Add(static_cast<std::uint8_t>(c));
  s.Add(0x27);
  for (int c = 0x28; c <= 0x2F; ++c) s.Add(static_cast<std::uint8_t>(c));
  for (int c = 0x3A; c <= 0x3F; ++c) s.Add(static_cast<std::uint8_t>(c));
  for (int c = 0x5B; c <= 0x5E; ++c) s.Add(static_cast<std::uint8_t>(c));
  s.Add(0x7B);
  s.Add(0x7D);
  return s;
}

// The codes 85 to 116 that are not memo commands belong to the text-editor
// key table; they are listed so that a dispatcher over that table cannot
// edit a read-only memo either.
constexpr CommandSet MakeReadOnlyCommands() {
  CommandSet s;
  for (CommandCode c : {1,   2,  3,  7,  24, 25, 26, 28, 29, 30, 32,  34,  35,  36,  37, 101,
                        113, 85, 87, 88, 89, 91, 92, 93, 94, 95, 102, 104, 114, 115, 116})
    s.Add(c);
  s.Add(cmdPaste);  // pasted text is typing
  s.Add(cmdUndo);   // undo and redo change the text
  s.Add(cmdRedo);
  return s;
}
}  // namespace

CharSet WordDelimiters = MakeWordDelimiters();
CommandSet ReadOnlyCommands = MakeReadOnlyCommands();
