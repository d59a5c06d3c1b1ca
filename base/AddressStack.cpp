/*
 * Keeps untyped pointers in one heap block, with slot i at Items[i - 1] and the top at slot Count.
 * Init sets up the block, or none for capacity 0; a Push on a full block goes through Resize,
 * which moves the live references to a new one. Failures in Init are reported in
 * ConstructionStatus, later ones in LastError, which a successful push does not clear.
 */
#include "AddressStack.hpp"

#include <cstring>

#include "ErrorCodes.hpp"

bool AddressStack::Init(std::uint16_t capacity) noexcept {
  Items = nullptr;
  Count = 0;
  Capacity = 0;
  LastError = 0;
  ConstructionStatus = 0;
  if (capacity == 0) return true;
  if (capacity > MaxCapacity) {
    Done();
    ConstructionStatus = errStackTooLarge;
    return false;
  }
  if (!AllocChecked(Items, sizeof(void*) * capacity)) {
    Done();
    ConstructionStatus = errNoMemory;
    return false;
  }
  Capacity = capacity;
  return true;
}

void AddressStack::Done(bool dispose) noexcept {
  ReleaseChecked(Items, sizeof(void*) * Capacity);
  Capacity = 0;
  Count = 0;
  BaseObject::Done(dispose);
}

void AddressStack::SetError(ErrorCode code) noexcept { LastError = code; }

bool AddressStack::Resize(std::uint16_t m) noexcept {
  void** fresh = nullptr;
  if (m != 0) {
    // The old block stays in place until the new one is obtained, so a failure leaves the stack as
    // it was.
    if (!AllocChecked(fresh, sizeof(void*) * m)) {
      SetError(errNoMemory);
      return false;
    }
    std::memset(static_cast<void*>(fresh), 0, sizeof(void*) * m);
  }
  // Cutting Count first keeps the copy below inside the m new slots.
  if (Count > m) Count = m;
  if (Items != nullptr && Count > 0) std::memcpy(static_cast<void*>(fresh), Items, sizeof(void*) * Count);
  ReleaseChecked(Items, sizeof(void*) * Capacity);
  Items = fresh;
  Capacity = m;
  return true;
}

void AddressStack::Push(void* r) noexcept {
  if (Count >= Capacity) {
    // A stack already at MaxCapacity cannot grow: the push is dropped and
    // recorded as a lack of memory, like any other growth that fails.
    if (Capacity >= MaxCapacity) {
      SetError(errNoMemory);
      return;
    }
    // From 8192, doubling would give 16384, above MaxCapacity, so the last step goes to 16380.
    const std::uint16_t grown =
        Capacity == 0 ? 8 : (Capacity >= 8190 ? MaxCapacity : static_cast<std::uint16_t>(2 * Capacity));
    if (!Resize(grown)) return;
  }
  ++Count;
  Items[Count - 1] = r;
}

void* AddressStack::Pop() noexcept {
  if (Count == 0) return nullptr;
  void* r = Items[Count - 1];
  --Count;
  return r;
}

void* AddressStack::Top() const noexcept { return Count == 0 ? nullptr : Items[Count - 1]; }

void* AddressStack::ItemAt(std::uint16_t i) const noexcept {
  if (i == 0 || i > Capacity) return nullptr;
  return Items[i - 1];
}
