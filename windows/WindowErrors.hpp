// Error codes of the window layer and their classes. The codes that the
// lower layers report too (errNoMemory, errBadRect, errStackTooLarge) are in
// base/ErrorCodes.hpp.
//
// An ErrorCode's value mod 10000 is the error proper and its value div
// 10000 its class. After a window's error routine has run, an error of class
// 0 stays pending (it ends the caller's loop); one of class 1 to 4 is
// cleared.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/ErrorCodes.hpp"
#include "base/Types.hpp"

inline constexpr ErrorCode errNoDispatcher = 8108;     // the window has no key dispatcher
inline constexpr ErrorCode errLimits = 18100;          // limits cannot hold the size; slider outside its track
inline constexpr ErrorCode errNotDrawn = 18101;        // the window is not drawn
inline constexpr ErrorCode errMoveNotCurrent = 18102;  // SetRect of a drawn window that is not current
inline constexpr ErrorCode errIsDrawn = 18103;         // SetRect on the undrawn path of a drawn window
inline constexpr ErrorCode errNotCurrent = 18104;      // not current, or not found in the stack
inline constexpr ErrorCode errNotResizable = 18107;    // the window lacks OptResizable
inline constexpr ErrorCode errIsChild = 18109;         // not allowed on a child window
inline constexpr ErrorCode errNotAChild = 18501;       // the window is not a child of this one
inline constexpr ErrorCode errAlreadyZoomed = 28105;   // the window is already zoomed

// The generic message of the window layer for codes whose value mod 10000
// is 8.
inline constexpr std::string_view InsufficientMemoryMessage = "Insufficient memory";

// Shows an error: the window's UnitCode, the code (which the routine may
// change) and a message of at most 255 characters.
using ErrorRoutineProc = void (*)(std::uint8_t unitCode, ErrorCode& code, std::string_view message);

// Beeps when `code` is not 0 and does nothing else: the message is not shown
// and the code is left as it is. The command window's default error routine.
void DefaultErrorRoutine(std::uint8_t unit, ErrorCode& code, std::string_view msg) noexcept;

// 4 when code mod 10000 is 0; 0 when code is 40000 or more; else code div
// 10000.
std::uint8_t ErrorClassOf(ErrorCode code) noexcept;
