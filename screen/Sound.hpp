// The speaker.
#pragma once

// Starts a tone (18 Hz or less is ignored).
void SoundOn(unsigned hz) noexcept;
void SoundOff() noexcept;
// Waits ms milliseconds (the screen is flushed first).
void DelayMs(unsigned ms) noexcept;
