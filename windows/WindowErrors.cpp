// The classes of error codes.
#include "windows/WindowErrors.hpp"

std::uint8_t ErrorClassOf(ErrorCode code) noexcept {
  if (code % 10000 == 0) return 4;
  if (code >= 40000) return 0;
  return static_cast<std::uint8_t>(code / 10000);
}
