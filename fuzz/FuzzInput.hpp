// What the fuzz targets share: the input read as a stream of small choices,
// and the report of a failed oracle.
//
// A target reads its input front to back: each byte (or pair) is one
// choice, so that a mutation of one byte changes one choice, and an input
// that runs out reads as zeros to the end (the target stops at Empty).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}

  bool Empty() const noexcept { return at_ >= size_; }
  std::size_t Left() const noexcept { return at_ < size_ ? size_ - at_ : 0; }
  std::uint8_t Byte() noexcept { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() noexcept {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  bool Flag() noexcept { return (Byte() & 1) != 0; }
  // A value in lo..hi (hi - lo below 65536).
  unsigned Range(unsigned lo, unsigned hi) noexcept {
    const unsigned span = hi - lo + 1;
    return lo + (span <= 256 ? Byte() % span : Word() % span);
  }
  // The next `n` bytes (fewer at the end); `got` says how many.
  const std::uint8_t* Bytes(std::size_t n, std::size_t& got) noexcept {
    got = n < Left() ? n : Left();
    const std::uint8_t* p = data_ + at_;
    at_ += got;
    return p;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A failed oracle: says what failed and aborts, which the fuzzer reports as
// a crash and keeps the input of.
[[noreturn]] inline void FuzzFailure(const char* format, ...) noexcept {
  std::va_list args;
  va_start(args, format);
  std::fputs("oracle failed: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}
