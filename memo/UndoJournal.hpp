// The undo journal of the memo editor: the changes made to a text, each kept
// as the bytes it took out and the bytes it put in their place, so that they
// can be taken back (undone) and made again (redone), last first.
//
// How changes are found. The journal keeps a copy of the text as it stood
// after the last change it recorded (the mirror). To record, it compares the
// text as it stands now with the mirror: what lies between their common
// beginning and their common end is the change. The memo's hooks
// (CharsChanged, LineSplit, LinesJoined, LinesDeleted) were the other way
// open, and were not taken: they say where the text changed but not which
// bytes went, some primitives call them before their change and others
// after it, and one edit calls none (the restore of the current line). A
// journal fed by them would need a copy of the text to know the bytes taken
// out all the same, and would miss what no hook reports. With the copy, one
// comparison finds every change whatever made it, at the cost of scanning at
// most the text's length once per step; the memo records a run of typing
// once, when the run ends, not at every key.
//
// Texts are byte strings of up to 65,535 bytes; offsets into them are
// 0-based. The memo gives its text as up to three pieces read as one (the
// buffer before the current line, the line being edited, the buffer after).
//
// Memory. Every step is one block from the object base's allocator: its
// header and its bytes. Together they are kept within Limit bytes (64 KiB
// unless set otherwise); the oldest steps are dropped to make room. The
// mirror and a copy of the saved text (the clean text) are one more block,
// twice the text's capacity, taken when the journal starts. A block that cannot be had costs the history, never the
// text: the journal forgets every step and starts again from the text as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/BaseObject.hpp"
#include "base/Types.hpp"

// A cursor position in a text: line and column, 1-based.
struct UndoPlace {
  std::uint16_t Line = 1;
  std::uint8_t Column = 1;
};

// A text given as up to three runs of bytes, read one after the other.
struct TextPieces {
  struct Piece {
    const std::uint8_t* Data = nullptr;
    std::uint32_t Length = 0;
  };
  Piece Parts[3];
  int Count = 0;

  // Adds a run (an empty one is left out); at most three.
  void Add(const std::uint8_t* data, std::uint32_t length) noexcept;
  std::uint32_t Length() const noexcept;
  // Copies `count` bytes from offset `from` to `to`.
  void CopyOut(std::uint32_t from, std::uint32_t count, std::uint8_t* to) const noexcept;
  // How many bytes from the start agree with the `length` bytes of `flat`.
  std::uint32_t CommonStart(const std::uint8_t* flat, std::uint32_t length) const noexcept;
  // How many bytes from the end agree with those of `flat`, at most `limit`.
  std::uint32_t CommonEnd(const std::uint8_t* flat, std::uint32_t length, std::uint32_t limit) const noexcept;
};

// One change: at offset Pos, the OldLength bytes that stood there were
// replaced by NewLength bytes. Before is where the cursor stood when the
// change began, After where it stood when it ended. The block holds the old
// bytes and then the new ones right after the header.
struct UndoStep {
  UndoStep* Prev = nullptr;
  UndoStep* Next = nullptr;
  std::uint32_t Pos = 0;
  std::uint32_t OldLength = 0;
  std::uint32_t NewLength = 0;
  UndoPlace Before, After;

  const std::uint8_t* OldBytes() const noexcept { return reinterpret_cast<const std::uint8_t*>(this + 1); }
  const std::uint8_t* NewBytes() const noexcept { return OldBytes() + OldLength; }
  // The bytes of the step's block.
  std::size_t BlockSize() const noexcept { return sizeof(UndoStep) + OldLength + NewLength; }
};

class UndoJournal : public BaseObject {
 public:
  // The memory the steps may take together unless SetLimit says otherwise.
  static constexpr std::size_t DefaultLimit = 64 * 1024;

  UndoJournal() noexcept = default;
  // An empty journal that has not started; nothing is allocated.
  bool Init() noexcept;
  // Releases every step and the mirror.
  void Done(bool dispose = false) noexcept override;

  // Forgets every step and the text: the next Start takes a text again.
  void Reset() noexcept;
  // True once a text has been taken (Start succeeded and no Reset since).
  bool Started() const noexcept { return Mirror != nullptr && Taken; }
  // Takes `text` as the point from which changes are recorded, forgetting
  // every step; the mirror is made for texts of up to `capacity` bytes.
  // False (and not started) when its memory cannot be had or the text is
  // longer than `capacity`.
  bool Start(const TextPieces& text, std::uint32_t capacity) noexcept;

  // Records how `text` differs from the text last recorded as one step
  // (nothing when they agree). The steps undone before are dropped: a new
  // change ends the redo. Without memory for the step, every step is
  // forgotten and `text` becomes the new starting point.
  void Record(const TextPieces& text, UndoPlace before, UndoPlace after) noexcept;

  // The step an undo takes back, or null (none left).
  const UndoStep* ToUndo() const noexcept { return Current; }
  // The step a redo makes again, or null (none, or none was undone).
  const UndoStep* ToRedo() const noexcept { return Current != nullptr ? Current->Next : Head; }
  // Applies the step ToUndo (`redo` false) backwards or ToRedo (`redo` true)
  // forwards to the mirror, which then holds the text the memo is to take;
  // the step becomes done or undone. False, and nothing changed, when there
  // is no such step. Apply(!redo) right after takes it back (the memo does
  // so with a text that would pass its limits).
  bool Apply(bool redo) noexcept;

  // Notes that the text as last recorded is the saved one (or the one the
  // memo was given): a text that undo or redo brings back to the same bytes
  // is unmodified, whichever steps led there.
  void MarkClean() noexcept;
  // True when the text as last recorded is the saved one.
  bool AtClean() const noexcept;

  // The text as last recorded (or as an Apply left it).
  const std::uint8_t* Text() const noexcept { return Mirror; }
  std::uint32_t TextLength() const noexcept { return MirrorLength; }

  // The memory the steps may take together; steps beyond it are dropped,
  // oldest first.
  void SetLimit(std::size_t bytes) noexcept;
  // The bytes the steps' blocks take now, and the block of the mirror and
  // the clean text.
  std::size_t StepBytes() const noexcept { return Held; }
  std::size_t MirrorBytes() const noexcept { return Mirror != nullptr ? 2 * std::size_t{MirrorCapacity} : 0; }
  // Number of steps kept (undoable and redoable).
  std::size_t StepCount() const noexcept { return Count; }

  // What the memo keeps between two records (MemoUndo.cpp): the command
  // whose change is being made, where the cursor stood when that change
  // began, whether a run of typing is open, and whether the command loop
  // has just (re)started.
  CommandCode Command = 0;
  UndoPlace StepStart;
  bool RunOpen = false;
  bool Entering = false;

 private:
  // Replaces `remove` bytes at `pos` of the mirror by the `count` bytes of
  // `bytes`; false when the result would not fit.
  bool Splice(std::uint32_t pos, std::uint32_t remove, const std::uint8_t* bytes, std::uint32_t count) noexcept;
  // Copies `text` into the mirror (it fits: Record has checked).
  void Retake(const TextPieces& text) noexcept;
  // Releases every step.
  void ForgetSteps() noexcept;
  // Releases the steps after Current (those a redo would make).
  void DropRedo() noexcept;
  // Releases the oldest step.
  void DropOldest() noexcept;
  void Release(UndoStep* step) noexcept;

  // The mirror, then the clean text, MirrorCapacity bytes each.
  std::uint8_t* Mirror = nullptr;
  std::uint32_t MirrorCapacity = 0;
  std::uint32_t MirrorLength = 0;
  bool Taken = false;
  UndoStep* Head = nullptr;     // the oldest step
  UndoStep* Tail = nullptr;     // the newest step
  UndoStep* Current = nullptr;  // the last step done; null: none (all undone)
  std::size_t Count = 0;
  std::size_t Held = 0;
  std::size_t Limit = DefaultLimit;
  // The saved text's length, when it is known (a text has been marked
  // clean since the journal started).
  std::uint32_t CleanLength = 0;
  bool CleanKnown = false;
};
