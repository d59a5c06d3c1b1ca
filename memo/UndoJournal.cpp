// The undo journal: its steps, the comparison that finds a change, and the
// memory bound. Offsets are 0-based.
#include "memo/UndoJournal.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Allocator.hpp"

namespace {
// How many of the n bytes of a and b agree from the start. Blocks that
// agree are passed over with memcmp; the first that does not is read byte
// by byte.
std::uint32_t AgreeForward(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t n) noexcept {
  constexpr std::uint32_t block = 64;
  std::uint32_t i = 0;
  while (i + block <= n && std::memcmp(a + i, b + i, block) == 0) i += block;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// How many of the n bytes that end at aEnd and bEnd agree from the end.
std::uint32_t AgreeBackward(const std::uint8_t* aEnd, const std::uint8_t* bEnd, std::uint32_t n) noexcept {
  constexpr std::uint32_t block = 64;
  std::uint32_t i = 0;
  while (i + block <= n && std::memcmp(aEnd - i - block, bEnd - i - block, block) == 0) i += block;
  while (i < n && aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}
}  // namespace

void TextPieces::Add(const std::uint8_t* data, std::uint32_t length) noexcept {
  if (length == 0 || data == nullptr || Count == 3) return;
  Parts[Count++] = Piece{data, length};
}

std::uint32_t TextPieces::Length() const noexcept {
  std::uint32_t n = 0;
  for (int i = 0; i < Count; ++i) n += Parts[i].Length;
  return n;
}

void TextPieces::CopyOut(std::uint32_t from, std::uint32_t count, std::uint8_t* to) const noexcept {
  for (int i = 0; i < Count && count > 0; ++i) {
    const Piece& p = Parts[i];
    if (from >= p.Length) {
      from -= p.Length;
      continue;
    }
    const std::uint32_t n = std::min(count, p.Length - from);
    std::memcpy(to, p.Data + from, n);
    to += n;
    count -= n;
    from = 0;
  }
}

std::uint32_t TextPieces::CommonStart(const std::uint8_t* flat, std::uint32_t length) const noexcept {
  std::uint32_t done = 0;
  for (int i = 0; i < Count && done < length; ++i) {
    const Piece& p = Parts[i];
    const std::uint32_t n = std::min(p.Length, length - done);
    const std::uint32_t same = AgreeForward(p.Data, flat + done, n);
    done += same;
    if (same < p.Length) break;
  }
  return done;
}

std::uint32_t TextPieces::CommonEnd(const std::uint8_t* flat, std::uint32_t length,
                                    std::uint32_t limit) const noexcept {
  limit = std::min(limit, length);
  std::uint32_t done = 0;
  for (int i = Count - 1; i >= 0 && done < limit; --i) {
    const Piece& p = Parts[i];
    const std::uint32_t n = std::min(p.Length, limit - done);
    const std::uint32_t same = AgreeBackward(p.Data + p.Length, flat + length - done, n);
    done += same;
    if (same < p.Length) break;
  }
  return done;
}

bool UndoJournal::Init() noexcept {
  Mirror = nullptr;
  MirrorCapacity = MirrorLength = 0;
  Taken = false;
  Head = Tail = Current = nullptr;
  Count = Held = 0;
  Limit = DefaultLimit;
  CleanLength = 0;
  CleanKnown = false;
  Command = 0;
  StepStart = UndoPlace{};
  RunOpen = Entering = false;
  ConstructionStatus = 0;
  return true;
}

void UndoJournal::Done(bool dispose) noexcept {
  ForgetSteps();
  if (Mirror != nullptr) ReleaseChecked(Mirror, 2 * std::size_t{MirrorCapacity});
  MirrorCapacity = MirrorLength = 0;
  Taken = false;
  CleanKnown = false;
  BaseObject::Done(dispose);
}

void UndoJournal::Reset() noexcept {
  ForgetSteps();
  Taken = false;
  CleanKnown = false;
  MirrorLength = 0;
}

bool UndoJournal::Start(const TextPieces& text, std::uint32_t capacity) noexcept {
  ForgetSteps();
  Taken = false;
  CleanKnown = false;
  if (Mirror != nullptr && MirrorCapacity != capacity) ReleaseChecked(Mirror, 2 * std::size_t{MirrorCapacity});
  if (Mirror == nullptr) {
    if (!AllocChecked(Mirror, 2 * std::size_t{capacity})) return false;
    MirrorCapacity = capacity;
  }
  if (text.Length() > MirrorCapacity) return false;
  Retake(text);
  Taken = true;
  return true;
}

void UndoJournal::Retake(const TextPieces& text) noexcept {
  MirrorLength = text.Length();
  text.CopyOut(0, MirrorLength, Mirror);
}

void UndoJournal::Record(const TextPieces& text, UndoPlace before, UndoPlace after) noexcept {
  if (!Started()) return;
  const std::uint32_t now = text.Length();
  if (now > MirrorCapacity) {
    // A text the mirror cannot hold (the memo's buffer changed size) cannot
    // be followed: the journal waits for a new start.
    Reset();
    return;
  }
  const std::uint32_t start = text.CommonStart(Mirror, MirrorLength);
  if (start == now && start == MirrorLength) return;  // nothing changed
  const std::uint32_t end = text.CommonEnd(Mirror, MirrorLength, std::min(now, MirrorLength) - start);
  const std::uint32_t oldLength = MirrorLength - start - end;
  const std::uint32_t newLength = now - start - end;

  DropRedo();
  const std::size_t size = sizeof(UndoStep) + oldLength + newLength;
  void* block = nullptr;
  if (size <= Limit) {
    while (Head != nullptr && Held + size > Limit) DropOldest();
    block = AllocateBlock(size);
  }
  if (block == nullptr) {
    // No room for the step (too big for the limit, or no memory): the steps
    // before it can no longer be reached either, since undoing them needs
    // the text they left. The history starts again here.
    ForgetSteps();
    Retake(text);
    return;
  }
  auto* step = new (block) UndoStep;
  step->Pos = start;
  step->OldLength = oldLength;
  step->NewLength = newLength;
  step->Before = before;
  step->After = after;
  auto* bytes = static_cast<std::uint8_t*>(block) + sizeof(UndoStep);
  std::memcpy(bytes, Mirror + start, oldLength);
  text.CopyOut(start, newLength, bytes + oldLength);

  step->Prev = Tail;
  if (Tail != nullptr) Tail->Next = step;
  if (Head == nullptr) Head = step;
  Tail = Current = step;
  ++Count;
  Held += size;
  Splice(start, oldLength, step->NewBytes(), newLength);
}

bool UndoJournal::Apply(bool redo) noexcept {
  UndoStep* step = redo ? (Current != nullptr ? Current->Next : Head) : Current;
  if (!Started() || step == nullptr) return false;
  const bool fits = redo ? Splice(step->Pos, step->OldLength, step->NewBytes(), step->NewLength)
                         : Splice(step->Pos, step->NewLength, step->OldBytes(), step->OldLength);
  if (!fits) return false;
  Current = redo ? step : step->Prev;
  return true;
}

bool UndoJournal::Splice(std::uint32_t pos, std::uint32_t remove, const std::uint8_t* bytes,
                         std::uint32_t count) noexcept {
  if (pos > MirrorLength || remove > MirrorLength - pos) return false;
  const std::uint32_t rest = MirrorLength - pos - remove;
  if (static_cast<std::uint64_t>(pos) + count + rest > MirrorCapacity) return false;
  std::memmove(Mirror + pos + count, Mirror + pos + remove, rest);
  std::memcpy(Mirror + pos, bytes, count);
  MirrorLength = pos + count + rest;
  return true;
}

void UndoJournal::MarkClean() noexcept {
  CleanKnown = Started();
  if (!CleanKnown) return;
  CleanLength = MirrorLength;
  std::memcpy(Mirror + MirrorCapacity, Mirror, MirrorLength);
}

// By the bytes, not by the step: a text can come back to the saved one
// along new steps (a line typed and then restored, and the loop entered
// again there), and undo then goes past the saved text to the same bytes.
bool UndoJournal::AtClean() const noexcept {
  return CleanKnown && CleanLength == MirrorLength && std::memcmp(Mirror + MirrorCapacity, Mirror, MirrorLength) == 0;
}

void UndoJournal::SetLimit(std::size_t bytes) noexcept {
  Limit = bytes;
  if (Held <= Limit) return;
  // The oldest steps go first; they are done ones once the redo is gone.
  DropRedo();
  while (Head != nullptr && Held > Limit) DropOldest();
}

void UndoJournal::Release(UndoStep* step) noexcept {
  const std::size_t size = step->BlockSize();
  Held -= size;
  --Count;
  void* block = step;
  ReleaseChecked(block, size);
}

void UndoJournal::ForgetSteps() noexcept {
  while (Tail != nullptr) {
    UndoStep* prev = Tail->Prev;
    Release(Tail);
    Tail = prev;
  }
  Head = Current = nullptr;
}

void UndoJournal::DropRedo() noexcept {
  UndoStep* first = Current != nullptr ? Current->Next : Head;
  while (first != nullptr) {
    UndoStep* next = first->Next;
    Release(first);
    first = next;
  }
  if (Current != nullptr) {
    Current->Next = nullptr;
  } else {
    Head = nullptr;
  }
  Tail = Current;
}

void UndoJournal::DropOldest() noexcept {
  UndoStep* old = Head;
  if (old == nullptr) return;
  Head = old->Next;
  if (Head != nullptr) {
    Head->Prev = nullptr;
  } else {
    Tail = nullptr;
  }
  if (Current == old) Current = nullptr;
  Release(old);
}
