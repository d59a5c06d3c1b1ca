// The window stack and the window numbers.
#include "windows/WindowPile.hpp"

#include <bitset>

#include "windows/StackedWindow.hpp"

WindowPile TheWindowPile;

void WindowPile::Done(bool dispose) noexcept {
  Buffer.Done();
  RestackCount = 0;
  Restoring = nullptr;
  AddressStack::Done(dispose);
}

std::uint16_t WindowPile::LowestFreeNumber() const noexcept {
  if (Count == 0) return 1;
  std::bitset<2048> taken;
  for (std::uint16_t i = 1; i <= Count; ++i) {
    const StackedWindow* w = WindowAt(i);
    if (w != nullptr && w->Number < 2048) taken.set(w->Number);
  }
  for (std::uint16_t n = 1; n <= 2047; ++n)
    if (!taken.test(n)) return n;
  return 0;
}

std::uint16_t WindowPile::SlotOf(const StackedWindow* w) const noexcept {
  for (std::uint16_t i = 1; i <= Count; ++i)
    if (ItemAt(i) == w) return i;
  return 0;
}

void WindowPile::Remove(const StackedWindow* w) noexcept {
  std::uint16_t slot = SlotOf(w);
  while (slot != 0) {
    for (std::uint16_t i = slot; i < Count; ++i) Items[i - 1] = Items[i];
    Items[Count - 1] = nullptr;
    --Count;
    slot = SlotOf(w);
  }
  // The slots above Count are read during a rearrangement; none of them may
  // keep the window either.
  for (std::uint16_t i = Count + 1; i <= Capacity; ++i)
    if (Items[i - 1] == w) Items[i - 1] = nullptr;
}
