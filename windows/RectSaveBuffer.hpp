// A copy of one screen rectangle: the window's CoverBuffer (the screen under
// its frame) and ContentsBuffer (its interior).
//
// The rectangle is 1-based and inclusive in absolute screen coordinates.
// Cells holds (x2 - x1 + 1) x (y2 - y1 + 1) cells row by row, each a
// character byte followed by an attribute byte as in video memory. The
// buffer either owns its cell memory (from AllocChecked) or borrows a
// pointer it never releases. Copies go between the cells and the screen
// services' write target (the screen, or the off-screen copy of it during a
// rearrangement of the window stack).
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"

class RectSaveBuffer : public BaseObject {
 public:
  RectSaveBuffer() noexcept = default;

  // Builds the buffer with its own cell memory. Fails with ConstructionStatus
  // 8100 when a coordinate is 0 or the rectangle is inverted, 8 when the
  // memory cannot be had.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept;
  // Builds the buffer over borrowed cell memory (may be null): the same
  // checks, Owned = 0.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, Cell* cells) noexcept;
  // Gives back owned cell memory, forgets a borrowed pointer, and returns to
  // the harmless 1 by 1 rectangle at 1,1 without memory.
  void Done(bool dispose = false) noexcept override;

  // Copies the rectangle from the write target into Cells, and back. Both
  // hide the mouse pointer around the copy. Without cell memory nothing is
  // copied; rows and columns outside the screen are skipped.
  void SaveScreen() noexcept;
  void RestoreScreen() noexcept;

  bool IsValid() const noexcept { return Valid != 0; }
  void SetValid(std::uint8_t b) noexcept { Valid = b; }
  void GetRect(std::uint8_t& rx1, std::uint8_t& ry1, std::uint8_t& rx2, std::uint8_t& ry2) const noexcept;
  // Fills every cell of the buffer's memory with ch in attr.
  void Fill(std::uint8_t ch, std::uint8_t attr) noexcept;
  // Moves the rectangle to the new place. When the number of cells changes
  // and the buffer owns memory, new memory is taken first; when that fails
  // the buffer records error 8 and keeps its old rectangle and memory
  // (result false). A resized buffer is no longer Valid.
  bool SetRect(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2) noexcept;

  // Takes over the rectangle, state and cell memory of `other`, which is
  // left empty; the buffer's own memory is given back first.
  void TakeOver(RectSaveBuffer& other) noexcept;

  int CellCount() const noexcept { return (x2 - x1 + 1) * (y2 - y1 + 1); }
  bool HasMemory() const noexcept { return Cells != nullptr; }

  void SetError(ErrorCode code) noexcept { LastError = code; }
  ErrorCode TakeError() noexcept {
    const ErrorCode e = LastError;
    LastError = 0;
    return e;
  }
  ErrorCode PeekError() const noexcept { return LastError; }

  std::uint8_t x1 = 1, y1 = 1, x2 = 1, y2 = 1;
  std::uint8_t Valid = 0;
  std::uint8_t Owned = 0;
  Cell* Cells = nullptr;
  ErrorCode LastError = 0;

 private:
  // Both Inits: the rectangle checked, then cell memory of its own taken
  // (`own`) or `cells` borrowed.
  bool Build(std::uint8_t nx1, std::uint8_t ny1, std::uint8_t nx2, std::uint8_t ny2, Cell* cells, bool own) noexcept;
};
