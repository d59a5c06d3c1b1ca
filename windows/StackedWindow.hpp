// The stacked window: a text window that is recorded in the WindowPile while
// it is drawn, carries a window number (1..2047 while drawn, 0 when none),
// and may have child windows.
//
// Drawing pushes the window on the pile, numbers it, makes it current and
// links it to the window that was current before it (PreviousCurrent);
// erasing gives the current role back along that link, takes the number
// away and pops the window when it is the top. Operations on a drawn window
// that is not current go through EnterContext/LeaveContext; bringing a
// covered window forward needs the rearrangement of the stack, which is not
// built yet, so such a window is refused with 18104.
#pragma once

#include <cstdint>

#include "base/ObjectList.hpp"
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
};

class StackedWindow : public TextWindow {
 public:
  StackedWindow() noexcept = default;

  // Init of TextWindow with the same arguments (failure propagates), then
  // Stack := the global pile, NumberHook := the hook that does nothing,
  // Number := 0.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options) noexcept;

  // Destroys the child list, leaves the parent's list, then Done of
  // TextWindow (which erases a drawn window first). A drawn window that is
  // not current is also taken out of the pile, so that the pile never keeps
  // a pointer to a destroyed window.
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
  // current. False when the operation must not take place (the error has
  // been reported). ctx.Target is this window, or its ActiveChild.
  bool EnterContext(WindowContext& ctx) noexcept;
  void LeaveContext(const WindowContext& ctx) noexcept;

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
};
