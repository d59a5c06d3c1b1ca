// The refused-key signal and the default error routine of the editors and
// windows.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"

// The tone of Beep: 700 Hz for 100 ms unless changed.
extern unsigned BeepFrequency;
extern unsigned BeepDuration;

// Sounds the speaker at BeepFrequency for BeepDuration milliseconds.
void Beep() noexcept;

// Beeps when `code` is not 0 and does nothing else: the message is not shown
// and the code is left as it is. The command window's default error routine.
void DefaultErrorRoutine(std::uint8_t unit, ErrorCode& code, std::string_view msg) noexcept;
