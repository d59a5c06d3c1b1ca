/*
 * Forwards tones and waits to the current host; while there is none, the calls do nothing.
 */
#include "screen/Sound.hpp"

#include "screen/Screen.hpp"

void SoundOn(unsigned hz) noexcept {
  if (hz <= 18) return;
  if (Host* host = CurrentHost()) host->SoundOn(hz);
}

void SoundOff() noexcept {
  if (Host* host = CurrentHost()) host->SoundOff();
}

void DelayMs(unsigned ms) noexcept {
  Host* host = CurrentHost();
  if (host == nullptr) return;
  FlushScreen();
  host->DelayMs(ms);
}
