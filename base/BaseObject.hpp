// The root of every object type, and the construction protocol.
//
// A C++ constructor of this system only puts an object into an empty,
// harmless state and never fails or throws. The work that can fail is done by
// the type's Init operation, which returns false and sets ConstructionStatus
// on failure, undoing what it did. Objects placed by their owner (static or
// embedded) are constructed and then Init'ed; objects the system allocates
// are made with New<T>(), which yields null when the memory or the Init fails.
//
// Done is the destructor of the protocol: every type's Done runs its own
// clean-up and then its ancestor's Done. Done must be safe on a half-built
// object and safe to call twice. Done(true) also releases an allocated object.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "Allocator.hpp"
#include "ErrorCodes.hpp"
#include "Types.hpp"

// The code left by the last construction: 0 on success, else the failure's
// code (8 = not enough memory).
extern ErrorCode ConstructionStatus;

class BaseObject {
 public:
  // Sets ConstructionStatus to 0.
  BaseObject() noexcept;
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;
  virtual ~BaseObject();

  // Runs no clean-up of its own; releases the object when `dispose` is set.
  virtual void Done(bool dispose = false) noexcept;

  // Objects are allocated only through the system's allocator, never by a
  // throwing `new`.
  static void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateBlock(n); }
  static void operator delete(void* p) noexcept { ReleaseBlock(p); }
  static void operator delete(void* p, const std::nothrow_t&) noexcept { ReleaseBlock(p); }
  static void* operator new(std::size_t) = delete;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
};

// Allocates a T, constructs it and runs its Init with `args`. On an
// allocation failure ConstructionStatus is errNoMemory; on an Init failure
// the object is destroyed and released (Init has set ConstructionStatus).
// Null in both cases.
template <class T, class... Args>
T* New(Args&&... args) noexcept {
  T* p = new (std::nothrow) T();
  if (p == nullptr) {
    ConstructionStatus = errNoMemory;
    return nullptr;
  }
  if (!p->Init(std::forward<Args>(args)...)) {
    const ErrorCode status = ConstructionStatus;
    p->Done(true);
    ConstructionStatus = status;
    return nullptr;
  }
  return p;
}
