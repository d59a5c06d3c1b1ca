// The start values of new windows.
#include "windows/WindowOptions.hpp"

WindowOptions DefaultWindowOptions = 0x00000506;
std::uint8_t DefaultFillChar = ' ';
std::uint8_t DefaultCursorType = 0;
