// The file-backed memo: a MemoEditor that owns its text buffer, reads its
// text from a file and writes it back.
//
// File format (raw bytes, no translation): the text as the buffer holds it,
// lines separated by CR LF, no CR LF after the last line, then one 0x1A
// unless moNoEofMark is set when saving. On reading, the text ends at the
// first 0x1A in the data, or after the last byte read.
//
// Failures are reported through the window's ReportError with a code built
// from a DOS error number r (DosErrors.hpp) and a message:
//   LoadFile (codes below 10000 stay pending: Process then returns at once)
//     3 "Path not found", r "Unable to open file", 7115 "File too large to
//     edit", r "Error reading file"; 27114 "File truncated" and r + 10000
//     "Error closing file" (the text read is used);
//   StoreFile (shown and cleared; moModified stays set)
//     r + 10000 "Unable to open file" (backup, creation or replacement of
//     the name), "Error writing to file", "Error closing file".
#pragma once

#include <cstdint>
#include <string_view>

#include "memo/MemoEditor.hpp"

// "File too large to edit" and "File truncated".
inline constexpr ErrorCode meFileTooLarge = 7115;
inline constexpr ErrorCode meFileTruncated = 27114;

// The longest file LoadFile takes whole into a buffer of `bufferSize`
// bytes: room stays for the text's 0x1A and the buffer's 2-byte reserve.
constexpr std::uint32_t LoadLimit(std::uint16_t bufferSize) noexcept { return bufferSize > 3 ? bufferSize - 3u : 0u; }

class MemoFile : public MemoEditor {
 public:
  MemoFile() noexcept = default;

  // Allocates a buffer of `bufferSize` bytes holding an empty text (failure
  // 8), builds the MemoEditor over it (its failure releases the buffer and
  // keeps the window's status) and sets moOwnsBuffer.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options, std::uint16_t bufferSize) noexcept;

  // --- virtual operations added by the file memo, in this order ---

  // Reads the file `name` into the buffer and attaches it as the text; `size`
  // receives the file's length (0 for a missing file, which gives an empty
  // text with no message). Does nothing while an error is pending.
  virtual void LoadFile(std::string_view name, std::int32_t& size) noexcept;
  // Writes the text to FileName (nothing while FileName is empty), by a new
  // file renamed over the name; clears moModified on success.
  virtual void StoreFile() noexcept;

  // The file last given to LoadFile, at most 79 characters.
  PString FileName;
};
