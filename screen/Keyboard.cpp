#include "screen/Keyboard.hpp"

#include "screen/Screen.hpp"

bool KeyboardInsertState = false;
bool WaitForRelease = false;
int ClickColumn = 0;
int ClickRow = 0;

namespace {
bool breakCheck = true;
// The character read after a CR of the paste to see whether it was CR LF,
// when it was not (-1: none).
int pasteAhead = -1;
}  // namespace

KeyWord GetKey() noexcept {
  Host* host = CurrentHost();
  if (host == nullptr) return 0;
  FlushScreen();
  pasteAhead = -1;
  return host->ReadKey();
}

bool ReadPasteChar(std::uint8_t& ch) noexcept {
  Host* host = CurrentHost();
  if (host == nullptr) return false;
  if (pasteAhead >= 0) {
    ch = static_cast<std::uint8_t>(pasteAhead);
    pasteAhead = -1;
  } else if (!host->ReadPasted(ch)) {
    return false;
  }
  if (ch == '\n') {
    ch = '\r';
  } else if (ch == '\r') {
    std::uint8_t next = 0;
    if (host->ReadPasted(next) && next != '\n') pasteAhead = next;
  }
  return true;
}

void DropPaste() noexcept {
  std::uint8_t ch = 0;
  while (ReadPasteChar(ch)) {
  }
}

bool KeyReady() noexcept {
  Host* host = CurrentHost();
  if (host == nullptr) return false;
  pasteAhead = -1;
  return host->KeyReady();
}

bool GetBreakCheck() noexcept { return breakCheck; }
void SetBreakCheck(bool on) noexcept {
  breakCheck = on;
  if (Host* host = CurrentHost()) host->SetBreakCheck(on);
}

bool StopRequested() noexcept {
  Host* host = CurrentHost();
  return host != nullptr && host->StopRequested();
}

// No mouse driver exists on this host, so the mouse-aware readers are the
// keyboard readers.
KeyWord GetKeyOrButton() noexcept { return GetKey(); }
bool KeyOrButtonReady() noexcept { return KeyReady(); }
