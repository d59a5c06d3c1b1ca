// The classes of error codes, and the default error routine.
#include "windows/WindowErrors.hpp"

#include "keys/Beep.hpp"

std::uint8_t ErrorClassOf(ErrorCode code) noexcept {
  if (ErrorProper(code) == 0) return 4;
  if (code >= 4 * errClassSpan) return 0;
  return static_cast<std::uint8_t>(code / errClassSpan);
}

void DefaultErrorRoutine(std::uint8_t /*unit*/, ErrorCode& code, std::string_view /*msg*/) noexcept {
  if (code != 0) Beep();
}
