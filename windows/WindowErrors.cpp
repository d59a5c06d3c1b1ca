// The classes of error codes, and the default error routine.
#include "windows/WindowErrors.hpp"

#include "keys/Beep.hpp"

std::uint8_t ErrorClassOf(ErrorCode code) noexcept {
  if (code % 10000 == 0) return 4;
  if (code >= 40000) return 0;
  return static_cast<std::uint8_t>(code / 10000);
}

void DefaultErrorRoutine(std::uint8_t /*unit*/, ErrorCode& code, std::string_view /*msg*/) noexcept {
  if (code != 0) Beep();
}
