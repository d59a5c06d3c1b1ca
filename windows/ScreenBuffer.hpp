// An off-screen copy of a whole screen, used while the window stack is
// rearranged: the screen is grabbed into it, every cell write of the screen
// services is redirected into it, and the result goes back to the display
// with one PutToScreen.
//
// The buffer holds Columns x Rows cells row by row, each a character byte
// followed by an attribute byte as in video memory. Buffer positions (Row,
// Col) are 1-based; (1, 1) is the first cell. The cell block comes from
// AllocChecked with 15 bytes of slack, and the cells start at the first
// 16-byte boundary inside it (Base), so that the buffer is addressed like
// video memory from offset 0.
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"

class ScreenBuffer : public BaseObject {
 public:
  // Largest buffer in bytes (2 per cell).
  static constexpr std::uint32_t MaxSize = 65506;

  ScreenBuffer() noexcept = default;

  // Builds a buffer of `rows` x `cols` cells filled with blanks in
  // CurrentTextAttr. Fails with ConstructionStatus 8100 when the size
  // (cols x 2 x rows bytes) is 0 or above MaxSize, and with 8 when the block
  // cannot be had.
  bool Init(std::uint16_t rows, std::uint16_t cols) noexcept;
  // Gives back the block (a redirected buffer first gives the write target
  // back) and zeroes the fields. Safe to call twice.
  void Done(bool dispose = false) noexcept override;

  // Makes the buffer the target of all cell writes (OnPhysicalScreen becomes
  // false), remembering the target in force. Only a buffer of the screen's
  // present size can stand for the screen: for any other, or without cells,
  // nothing happens and the result is false.
  bool Redirect() noexcept;
  // Puts the remembered target back; nothing when not redirected.
  void Unredirect() noexcept;
  bool IsRedirected() const noexcept { return Redirected; }

  // Copy from the OutputWindow into the buffer, the window's top-left cell
  // going to buffer cell (row, col); row or col 0, or a place outside the
  // buffer, copies nothing.
  void GrabFromWindow(std::uint16_t row, std::uint16_t col) noexcept;
  // Copy from the buffer into the OutputWindow, buffer cell (row, col) going
  // to the window's top-left cell. The window cells the buffer cannot fill
  // (right of the copied width, below the copied rows, or all of them when
  // (row, col) lies outside the buffer) become blanks in CurrentTextAttr.
  void PutToWindow(std::uint16_t row, std::uint16_t col) noexcept;
  // The same two with the whole screen in place of the OutputWindow.
  void GrabFromScreen(std::uint16_t row, std::uint16_t col) noexcept;
  void PutToScreen(std::uint16_t row, std::uint16_t col) noexcept;

  // The cell at buffer (row, col), or null outside the buffer.
  Cell* CellOf(std::uint16_t row, std::uint16_t col) const noexcept;
  bool IsAllocated() const noexcept { return Allocated != 0; }

  // For tests: the number of PutToScreen calls that copied cells since the
  // program started.
  static unsigned PutToScreenCount() noexcept;

  std::uint16_t Columns = 0;
  std::uint16_t Rows = 0;
  Cell* Base = nullptr;            // first cell, 16-byte aligned inside the block
  std::uint16_t Size = 0;          // Columns x Rows x 2 bytes
  void* Cells = nullptr;           // the block: Size + 15 bytes
  std::uint8_t Allocated = 0;      // 1 while the block is held
  Cell* SavedTarget = nullptr;     // the write target before Redirect (null: the screen)
  std::uint16_t SavedColumns = 0;  // the screen size in force at Redirect
  std::uint16_t SavedRows = 0;
  bool SavedOnPhysical = true;  // OnPhysicalScreen before Redirect
  bool Redirected = false;

 private:
  struct Area {
    int X1, Y1, X2, Y2;
  };
  // The copy of both directions over `area` (absolute, 1-based inclusive).
  void Copy(const Area& area, std::uint16_t row, std::uint16_t col, bool toScreen) noexcept;
};
