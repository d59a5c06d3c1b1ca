// The memo's message display: an error routine that shows the message on
// one screen row, waits for a key and blanks the row again.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"
#include "memo/MemoStatusLine.hpp"

// Row of the messages; initially row 1 in (0x0F, 0x0F).
extern MemoRowSetting MessageRow;

// Shows `message` and ". Press any key..." padded to the screen width at
// MessageRow, throws away the keys already waiting, waits for one key and
// throws it away, then blanks the row. `code` is left unchanged.
void MemoErrorDisplay(std::uint8_t unit, ErrorCode& code, std::string_view message) noexcept;
