// The refused-key signal of the editors and windows.
#pragma once

// The tone of Beep: 700 Hz for 100 ms unless changed.
extern unsigned BeepFrequency;
extern unsigned BeepDuration;

// Sounds the speaker at BeepFrequency for BeepDuration milliseconds.
void Beep() noexcept;
