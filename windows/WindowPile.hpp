// The window stack: an AddressStack of the drawn stacked windows, bottom =
// drawn first, top (slot Count) = front-most. One global instance,
// TheWindowPile, which every StackedWindow refers to. The pile only refers to
// windows; their creators destroy them.
#pragma once

#include <cstdint>

#include "base/AddressStack.hpp"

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

  std::uint16_t RestackCount = 0;
  std::uint16_t StackFlags = sfTestOverlap;
};

// The single window pile.
extern WindowPile TheWindowPile;

// For tests: empties the pile (giving back its slot array), makes no window
// current and puts output back on the physical screen.
void ResetWindowSystemForTests() noexcept;
