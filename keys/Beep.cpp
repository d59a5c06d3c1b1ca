// The refused-key tone and the default error routine.
#include "keys/Beep.hpp"

#include "screen/Sound.hpp"

unsigned BeepFrequency = 700;
unsigned BeepDuration = 100;

void Beep() noexcept {
  SoundOn(BeepFrequency);
  DelayMs(BeepDuration);
  SoundOff();
}

void DefaultErrorRoutine(std::uint8_t /*unit*/, ErrorCode& code, std::string_view /*msg*/) noexcept {
  if (code != 0) Beep();
}
