// The error codes that every layer shares: the object base, the frames,
// the windows and the memo report them alike (the window layer adds its own
// in windows/WindowErrors.hpp, the memo its file codes in memo/MemoFile.hpp).
//
// An ErrorCode's value mod 10000 is the error proper and its value div
// 10000 its class (base/Types.hpp); these three are of class 0.
#pragma once

#include "Types.hpp"

// The span of one error class: a code is its class times errClassSpan plus
// the error proper.
inline constexpr ErrorCode errClassSpan = 10000;

// The error proper of `code`, whatever its class.
constexpr ErrorCode ErrorProper(ErrorCode code) noexcept { return code % errClassSpan; }
// The error proper `error` (below errClassSpan) as an error of class
// `errorClass` (0 to 6).
constexpr ErrorCode InErrorClass(ErrorCode error, unsigned errorClass) noexcept {
  return static_cast<ErrorCode>(error + errorClass * errClassSpan);
}

inline constexpr ErrorCode errNoMemory = 8;          // memory was not available
inline constexpr ErrorCode errBadRect = 8100;        // rectangle invalid or off the screen
inline constexpr ErrorCode errStackTooLarge = 8501;  // pointer stack capacity above 16380
