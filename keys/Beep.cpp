// The refused-key tone.
#include "keys/Beep.hpp"

#include "screen/Sound.hpp"

// Starts the tone, waits out its duration, then stops it.
unsigned BeepFrequency = 700;
unsigned BeepDuration = 100;

void Beep() noexcept {
  SoundOn(BeepFrequency);
  DelayMs(BeepDuration);
  SoundOff();
}
