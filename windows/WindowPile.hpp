// The window stack: an AddressStack of the drawn stacked windows, bottom =
// drawn first, top (slot Count) = front-most. One global instance,
// TheWindowPile, which every StackedWindow refers to. The pile only refers to
// windows; their creators destroy them.
#pragma once

#include <cstdint>

#include "base/AddressStack.hpp"
#include "windows/ScreenBuffer.hpp"

class StackedWindow;

// StackFlags bits.
inline constexpr std::uint16_t sfRearranging = 1;  // output goes to the screen buffer
inline constexpr std::uint16_t sfQuickSwitch = 2;  // a quick switch is running
inline constexpr std::uint16_t sfTestOverlap = 4;  // test real overlap for covering windows

class WindowPile : public AddressStack {
 public:
  WindowPile() noexcept = default;
  // Destroys the screen buffer, then the AddressStack part.
  void Done(bool dispose = false) noexcept override;

  // The lowest window number from 1 upward not held by a window in slots
  // 1..Count; 1 for an empty pile, 0 when 1..2047 are all taken.
  std::uint16_t LowestFreeNumber() const noexcept;
  // The window in slot i (1-based), or null.
  StackedWindow* WindowAt(std::uint16_t i) const noexcept { return static_cast<StackedWindow*>(ItemAt(i)); }
  StackedWindow* TopWindow() const noexcept { return static_cast<StackedWindow*>(Top()); }
  // The slot (1..Count) holding w, or 0.
  std::uint16_t SlotOf(const StackedWindow* w) const noexcept;
  // Takes w out of slots 1..Count wherever it lies, closing the gap.
  void Remove(const StackedWindow* w) noexcept;

  // ---- Rearrangement of the stack (WindowStackOps.cpp) ----
  // The slot of `w`, walking from the top down; 0 when w is not found or
  // when a window that can be neither kept nor redrawn (w included) lies
  // on the way. `covered` tells whether a window above w overlaps it (every
  // window above counts as covering without sfTestOverlap).
  std::uint16_t FindInStack(StackedWindow& w, bool& covered) noexcept;
  // Starts a rearrangement: the screen buffer is (re)built at the screen's
  // size, the current top window saves its state, the screen is grabbed and
  // all cell writes go into the buffer. False when the buffer's memory
  // cannot be had (nothing has changed then).
  bool ActivateStack() noexcept;
  // Ends a rearrangement: the buffer goes to the screen in one copy and
  // gives back its memory; the top window shows its cursor.
  void DeactivateStack() noexcept;
  // Erases the windows from the top down to slot n, the slots keeping their
  // pointers (RestackCount := Count first). `shape` receives the saved
  // cursor shape of a window whose erase left no window current. False when
  // an erase left an error in the window or did not take it off.
  bool UnstackDownTo(std::uint16_t n, std::uint16_t& shape) noexcept;
  // Puts back the windows taken off for an operation on `target` and ends
  // the rearrangement (the second half of LeaveContext); nothing unless a
  // rearrangement runs.
  void RestackAbove(StackedWindow& target) noexcept;
  // A rearrangement or a quick switch runs.
  bool IsRearranging() const noexcept { return (StackFlags & (sfRearranging | sfQuickSwitch)) != 0; }

  std::uint16_t RestackCount = 0;
  std::uint16_t StackFlags = sfTestOverlap;
  // The off-screen copy of the screen; it holds cell memory only while a
  // rearrangement runs.
  ScreenBuffer Buffer;
  // The window the pile itself is drawing back during a rearrangement. A
  // Draw of any other window that is not drawn is refused while a
  // rearrangement runs, so that it cannot take the slot of a window waiting
  // to be put back.
  StackedWindow* Restoring = nullptr;

 private:
  // Draws the windows in slots Count + 1 .. RestackCount again, in slot
  // order (null slots, left by windows destroyed meanwhile, are skipped).
  void PutBack() noexcept;
};

// The single window pile.
extern WindowPile TheWindowPile;
