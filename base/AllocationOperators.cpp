// The program's own allocation operators, every replaceable form of
// operator new and delete (plain, array, nothrow, sized, aligned), over the
// C library's malloc and free.
//
// The program is built without exceptions and RTTI and links no C++
// runtime library: these are the operators the C++ runtime would otherwise
// supply (a class's deleting destructor refers to the sized delete, for
// one). No object of the system is made by them: the object base has its
// own operators over the system's allocator (BaseObject.hpp), and the
// production code makes nothing with a plain `new`. They serve the code
// built over the libraries: the tests, the benchmarks, GoogleTest.
//
// Nothing throws. The nothrow forms give null when the memory cannot be
// had; the others, which a caller may use without testing the result, end
// the program with abort() (the terminal is given back on that signal too),
// as the C++ runtime does when it is built without exceptions.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
void* Allocate(std::size_t n) noexcept { return std::malloc(n == 0 ? 1 : n); }

void* AllocateAligned(std::size_t n, std::align_val_t alignment) noexcept {
  // posix_memalign wants a multiple of the size of a pointer; the alignment
  // of a new-expression is a power of two above the default alignment.
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) align = sizeof(void*);
  void* p = nullptr;
  return posix_memalign(&p, align, n == 0 ? 1 : n) == 0 ? p : nullptr;
}

void* Required(void* p) noexcept {
  if (p == nullptr) std::abort();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return Required(Allocate(n)); }
void* operator new[](std::size_t n) { return Required(Allocate(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return Required(AllocateAligned(n, a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Required(AllocateAligned(n, a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(n, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
