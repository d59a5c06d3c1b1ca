// The system's one allocator. Every block that an object of the system owns
// comes from here, so a test can make any allocation fail and reach the
// "not enough memory" path of the code that asked for it.
//
// An allocation that cannot be satisfied returns null; nothing throws.
#pragma once

#include <cstddef>

// Allocates n bytes (n may be 0); null when the allocation fails.
void* AllocateBlock(std::size_t n) noexcept;
// Gives back a block from AllocateBlock; null is ignored.
void ReleaseBlock(void* p) noexcept;

// True and the block in p, or false and p null.
bool AllocChecked(void*& p, std::size_t n) noexcept;
// Releases p when it is not null, then sets it to null.
void ReleaseChecked(void*& p, std::size_t n) noexcept;

// Typed forms of the two helpers, for arrays of trivially copyable items.
template <class T>
bool AllocChecked(T*& p, std::size_t bytes) noexcept {
  void* v = nullptr;
  const bool ok = AllocChecked(v, bytes);
  p = static_cast<T*>(v);
  return ok;
}
template <class T>
void ReleaseChecked(T*& p, std::size_t bytes) noexcept {
  void* v = const_cast<void*>(static_cast<const void*>(p));
  ReleaseChecked(v, bytes);
  p = nullptr;
}

// Test control of the allocator.
namespace alloc_control {
// Makes the allocation numbered `n` from now (1 = the next one) fail, and
// every one after it too when `sticky` is set. 0 turns failure off.
void FailAfter(unsigned n, bool sticky = false) noexcept;
// Turns failure injection off.
void Reset() noexcept;
// Number of allocations asked for since the last Reset (failed ones included).
unsigned Requests() noexcept;
// Number of blocks handed out and not yet given back.
long Outstanding() noexcept;
}  // namespace alloc_control
