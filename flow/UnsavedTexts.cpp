/*
 * Copies causes and texts into a fixed static table, where only entries below count are live.
 */
#include "flow/UnsavedTexts.hpp"

#include <cstdio>
#include <cstring>

namespace {
// One entry for each of the two files.
UnsavedText entries[2];
std::size_t count = 0;
}  // namespace

void NoteUnsaved(const char* file, const char* cause, const void* text, std::size_t length) noexcept {
  std::size_t i = 0;
  while (i < count && std::strcmp(entries[i].file, file) != 0) ++i;
  if (i == count) {
    // With both entries taken, a third file name is ignored.
    if (count == sizeof entries / sizeof entries[0]) return;
    ++count;
  }
  UnsavedText& e = entries[i];
  // Only the pointer is kept, so the name must outlive the entry.
  e.file = file;
  std::snprintf(e.cause, sizeof e.cause, "%s", cause);
  e.length = length < sizeof e.text ? length : sizeof e.text;
  if (e.length > 0) std::memcpy(e.text, text, e.length);
}

void ForgetUnsaved() noexcept { count = 0; }
std::size_t UnsavedCount() noexcept { return count; }
// An index past the end falls back to entry 0, keeping the reference valid.
const UnsavedText& UnsavedAt(std::size_t i) noexcept { return entries[i < count ? i : 0]; }
