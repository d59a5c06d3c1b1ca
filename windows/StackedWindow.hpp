// The stacked window: a text window that is recorded in the WindowPile while
// it is drawn, carries a window number (1..2047 while drawn, 0 when none),
// and may have child windows.
//
// Drawing pushes the window on the pile, numbers it, makes it current and
// links it to the window that was current before it (PreviousCurrent);
// erasing gives the current role back along that link, takes the number
// away and pops the window when it is the top. Operations on a drawn window
// that is not current go through EnterContext/LeaveContext, which bring it
// forward for the time of the operation by rearranging the stack
// (WindowStackOps.cpp); Select brings it to the front for good.
#pragma once

#include <cstdint>

#include "base/ObjectList.hpp"
#include "screen/Cursor.hpp"
#include "windows/TextWindow.hpp"

class WindowPile;
class StackedWindow;

// An entry of a window's child list: the list owns the entries, never the
// child windows, which their creators destroy.
class ChildLink : public ListNode {
 public:
  bool Init(StackedWindow* child) noexcept {
    ListNode::Init();
    Child = child;
    return true;
  }
  StackedWindow* Child = nullptr;
};

// What EnterContext found, handed back to LeaveContext.
struct WindowContext {
  TextWindow* SavedCurrent = nullptr;  // the CurrentWindow before the operation
  bool BroughtForward = false;         // the window had to be brought forward
  StackedWindow* Target = nullptr;     // the window the operation works on
  bool SwitchedContext = false;        // the target was given the screen context
  bool UndrawnTarget = false;          // the target is an ActiveChild that is not drawn
  CursorState Cursor{};                // the screen cursor, given back after an undrawn target
};

class StackedWindow : public TextWindow {
 public:
  StackedWindow() noexcept = default;

  // Init of TextWindow with the same arguments (failure propagates), then
  // Stack := the global pile, NumberHook := the hook that does nothing,
  // Number := 0.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options) noexcept;

  // Erases a drawn window that is in front first: its drawn children with
  // it, and a child through its family, so that neither stays on the
  // screen. A drawn window that is covered cannot be erased (18104): it is
  // forgotten with its drawn children, which leave no pointer in the pile
  // and can be drawn again. Then the child list is destroyed (the children
  // live on, without a parent), the window leaves its parent's list, and
  // Done of TextWindow runs.
  void Done(bool dispose = false) noexcept override;

  void Draw() noexcept override;
  void Clear() noexcept override;
  void Erase() noexcept override;
  void Select() noexcept override;
  void SetRect(int nx1, int ny1, int nx2, int ny2) noexcept override;
  void MoveBy(int dx, int dy) noexcept override;
  void GrowBy(int dx, int dy) noexcept override;
  void Zoom() noexcept override;
  void Unzoom() noexcept override;
  bool IsInFront() noexcept override;
  void DrawContents() noexcept override;
  void SaveContents() noexcept override;
  void SetScrollRanges(std::int32_t hMin, std::int32_t hMax, std::int32_t vMin, std::int32_t vMax) noexcept override;
  void SetScrollPositions(std::int32_t h, std::int32_t v) noexcept override;
  void ShiftColumns(int n) noexcept override;
  void ShiftRows(int n) noexcept override;
  void AssignNumber() noexcept override;

  // The bracket around an operation on a drawn window that may not be
  // current. A covered window is brought forward: by a quick switch (only
  // the current window changes) when nothing above it overlaps it, else by
  // taking the windows above it off in the off-screen buffer. `moves` tells
  // that the operation may change the window's extent, which always takes
  // the second way, so that the windows above are drawn again over it.
  // False when the operation must not take place (the error has been
  // reported: 18104 when the window cannot be brought forward or a
  // rearrangement already runs, 8 when the buffer's memory cannot be had).
  // ctx.Target is this window, or its ActiveChild, which then is the
  // CurrentWindow for the operation (with its screen context when drawn; an
  // undrawn one leaves the screen's cursor as it was). A move works on the
  // window and its family as a whole: the target is the window itself,
  // which holds the screen context even when one of its children is
  // current.
  bool EnterContext(WindowContext& ctx, bool moves = false) noexcept;
  // Gives the screen context back to the window current before the
  // operation and puts back the windows taken off by EnterContext.
  void LeaveContext(const WindowContext& ctx) noexcept;
  // The frame that is on the screen for a drawn window (null when it is
  // not drawn): its AltFrame with OptAltFrame while it is shown as not
  // current, which a window brought forward by a quick switch still is, and
  // a child that is not its parent's active child always is; else Frame.
  WindowFrame* ShownFrame() noexcept;
  // Draws the window again as part of a rearrangement of the pile. A
  // window that cannot be drawn (its cover memory is short; its Frame keeps
  // error 8) leaves the pile and gives the current role back, so that the
  // pile holds only drawn windows.
  void DrawBack() noexcept;

  // ---- Child windows (ChildWindows.cpp) ----
  // The child list holds references: the children are destroyed by their
  // creators, and a child destroyed first leaves its parent's list.
  // Appends `child` to the list (made on first use). Refused, with the code
  // reported, when memory is short (8), when the child is drawn (18103),
  // already has a parent (18109), or is this window or one of its
  // ancestors (18501).
  bool AddChild(StackedWindow& child) noexcept;
  // Takes `child` out of the list; a drawn child is erased first, which
  // needs this window's family in front (else 18104 and nothing changes).
  // 18501 when it is not a child of this window.
  bool RemoveChild(StackedWindow& child) noexcept;
  // Makes `child` (or none, with null) the ActiveChild. 18501 when it is not
  // a child of this window; for a drawn window 18104 unless this window's
  // family is in front. Drawn children with OptAltFrame change frames: the
  // new active child shows Frame, the old one AltFrame.
  void SetActiveChild(StackedWindow* child) noexcept;

  std::uint16_t Number = 0;
  WindowPile* Stack = nullptr;
  WindowHook NumberHook = NoWindowHook;
  ObjectList* Children = nullptr;
  StackedWindow* ActiveChild = nullptr;
  StackedWindow* Parent = nullptr;

 protected:
  // Refuses an operation on a child window with 18109.
  bool RefuseChild() noexcept;
  // The pile the window belongs to (the global one before Init).
  WindowPile& Pile() noexcept;
  // True when `w` is one of this window's children.
  bool HasChild(const TextWindow* w) const noexcept;
  // Takes the window off the screen's bookkeeping without touching the
  // screen: out of the pile and the previous-current chain, not drawn.
  void ForgetDrawn() noexcept;
  // ForgetDrawn of the drawn children (theirs first), then of this window.
  void ForgetFamily() noexcept;
  // True when `w` is this window or one of its descendants.
  bool InFamily(const TextWindow* w) const noexcept;
  // True when every child window, moved by the change of the top-left
  // corner, lies inside the frame rectangle of the interior (x1, y1)-(x2, y2).
  bool ChildrenFit(int nx1, int ny1, int nx2, int ny2) const noexcept;
  // Erases the drawn children, each with the screen context handed to it,
  // and gives the context back (Erase step 2); a child that was current
  // hands the current role to this window.
  void EraseChildren() noexcept;
  // Moves this window's undrawn children, and theirs, by (dx, dy).
  void ShiftChildren(int dx, int dy) noexcept;
  // Marks the drawn descendants with OptCoverOnDraw to keep their cover
  // memory through the erase of a move.
  void KeepChildCovers() noexcept;

 private:
  // The two ways of Select for a drawn window in slot n that is not
  // current (WindowStackOps.cpp).
  void SelectByReorder(std::uint16_t n) noexcept;
  void SelectByRearranging(std::uint16_t n, bool topWasCurrent, TextWindow* startCurrent) noexcept;
  // Erases a drawn child with the screen context handed to it, as Erase
  // does for each child (ChildWindows.cpp).
  void EraseChild(StackedWindow& child) noexcept;
  // The family steps of a move (MoveTo): the drawn children come off first
  // and keep their cover memory; afterwards they follow the window.
  static void FamilyBeforeErase(TextWindow& window) noexcept;
  static void FamilyAfterMove(TextWindow& window, int dx, int dy) noexcept;
  static const FamilyMove MoveWithChildren;
};
