#include "screen/Keyboard.hpp"

#include "screen/Screen.hpp"

bool KeyboardInsertState = false;
bool WaitForRelease = false;
int ClickColumn = 0;
int ClickRow = 0;

namespace {
bool breakCheck = true;
}

KeyWord GetKey() noexcept {
  Host* host = CurrentHost();
  if (host == nullptr) return 0;
  FlushScreen();
  return host->ReadKey();
}

bool KeyReady() noexcept {
  Host* host = CurrentHost();
  return host != nullptr && host->KeyReady();
}

bool GetBreakCheck() noexcept { return breakCheck; }
void SetBreakCheck(bool on) noexcept {
  breakCheck = on;
  if (Host* host = CurrentHost()) host->SetBreakCheck(on);
}

// No mouse driver exists on this host, so the mouse-aware readers are the
// keyboard readers.
KeyWord GetKeyOrButton() noexcept { return GetKey(); }
bool KeyOrButtonReady() noexcept { return KeyReady(); }
