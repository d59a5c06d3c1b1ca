// Allocation through malloc, with a failure switch for tests.
#include "Allocator.hpp"

#include <cstdlib>

namespace {
unsigned failAt = 0;      // request number that fails; 0 = none
bool failSticky = false;  // later requests fail too
unsigned requests = 0;
long outstanding = 0;
}  // namespace

void* AllocateBlock(std::size_t n) noexcept {
  ++requests;
  if (failAt != 0 && (requests == failAt || (failSticky && requests > failAt))) return nullptr;
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p != nullptr) ++outstanding;
  return p;
}

void ReleaseBlock(void* p) noexcept {
  if (p == nullptr) return;
  --outstanding;
  std::free(p);
}

bool AllocChecked(void*& p, std::size_t n) noexcept {
  p = AllocateBlock(n);
  return p != nullptr;
}

void ReleaseChecked(void*& p, std::size_t /*n*/) noexcept {
  ReleaseBlock(p);
  p = nullptr;
}

namespace alloc_control {
void FailAfter(unsigned n, bool sticky) noexcept {
  requests = 0;
  failAt = n;
  failSticky = sticky;
}
void Reset() noexcept {
  requests = 0;
  failAt = 0;
  failSticky = false;
}
unsigned Requests() noexcept { return requests; }
long Outstanding() noexcept { return outstanding; }
}  // namespace alloc_control
