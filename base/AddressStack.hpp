// A growable array of object references used as a stack.
//
// Slots are numbered 1..Capacity; the top is slot Count. Slots above Count
// keep whatever they last held (Pop does not clear the slot it takes from),
// and ItemAt reads them.
#pragma once

#include <cstdint>

#include "BaseObject.hpp"

class AddressStack : public BaseObject {
 public:
  static constexpr std::uint16_t MaxCapacity = 16380;

  AddressStack() noexcept = default;
  // Builds the slot array of `capacity` references (not cleared). Fails with
  // ConstructionStatus errStackTooLarge (8501) above MaxCapacity and
  // errNoMemory (8) when memory is short.
  bool Init(std::uint16_t capacity) noexcept;
  // Releases Items, zeroes Capacity and Count.
  void Done(bool dispose = false) noexcept override;

  virtual void SetError(ErrorCode code) noexcept;
  ErrorCode GetError() const noexcept { return LastError; }

  // Replaces the slot array by one of `m` zeroed slots keeping the first
  // Count references; false (and SetError 8) when memory is short.
  bool Resize(std::uint16_t m) noexcept;
  // Pushes r, growing 8, 16, ..., 8192, 16380; dropped when it cannot grow.
  void Push(void* r) noexcept;
  void* Pop() noexcept;
  void* Top() const noexcept;
  // Slot i for 1 <= i <= Capacity, else null.
  void* ItemAt(std::uint16_t i) const noexcept;
  std::uint16_t GetCapacity() const noexcept { return Capacity; }
  std::uint16_t GetCount() const noexcept { return Count; }

  std::uint16_t Count = 0;
  std::uint16_t Capacity = 0;
  ErrorCode LastError = 0;
  void** Items = nullptr;
};
