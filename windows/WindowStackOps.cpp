// Rearrangement of the window stack: writing to a window that lies under
// others, and bringing a window to the front.
//
// The pile's slots are 1-based, slot 1 the window drawn first, slot Count
// the front-most. To work on a covered window W the windows above it are
// taken off: either only popped (the quick switch, when none of them
// overlaps W, so nothing on the screen changes), or erased from the top
// down with all cell writes going into the pile's off-screen ScreenBuffer,
// then drawn again in slot order, and the buffer sent to the screen with
// one PutToScreen. Popped slots keep their pointers (RestackCount holds the
// Count from before), which is how the windows are found again.
//
// Nesting: a rearrangement is never started while one runs (18104), and
// while one runs only the pile draws windows that are not drawn (see
// StackedWindow::Draw). A window destroyed meanwhile leaves a null slot,
// which the put-back skips.
#include "base/AddressStack.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/StackedWindow.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

namespace {
// A window that can be taken off and put back: it keeps or repaints its
// interior.
bool CanBeTakenOff(const TextWindow& w) noexcept {
  return w.HasOption(OptKeepContents) || w.HasOption(OptRedrawsContents);
}

// SaveState and, for a drawn window with OptKeepContents, the save of its
// interior: what a window does when it stops being current.
void SaveWithContents(TextWindow& w) noexcept {
  w.SaveState();
  if (w.IsDrawn() && w.HasOption(OptKeepContents)) {
    w.ContentsBuffer.SaveScreen();
    w.ContentsBuffer.SetValid(1);
  }
}

// Shows a drawn window's frame as for a current window (`current`) or for
// one that is not, without touching its interior.
void ShowFrameAs(TextWindow& w, bool current) noexcept {
  if (w.HasOption(OptAltFrame)) {
    (current ? w.AltFrame : w.Frame).EraseShadows();
    (current ? w.Frame : w.AltFrame).Draw();
  } else {
    w.Frame.DrawNoShadows();
  }
}
}  // namespace

// ---- WindowPile ----

std::uint16_t WindowPile::FindInStack(StackedWindow& w, bool& covered) noexcept {
  covered = (StackFlags & sfTestOverlap) == 0;
  for (std::uint16_t i = Count; i >= 1; --i) {
    StackedWindow* t = WindowAt(i);
    if (t == nullptr || !CanBeTakenOff(*t)) return 0;
    if (t == &w) return i;
    if (!covered) covered = t->Overlaps(w) || w.Overlaps(*t);
  }
  return 0;
}

bool WindowPile::ActivateStack() noexcept {
  if (!Buffer.IsAllocated() || Buffer.Columns != ScreenWidth || Buffer.Rows != ScreenHeight) {
    Buffer.Done();
    if (!Buffer.Init(ScreenHeight, ScreenWidth)) return false;
  }
  if (StackedWindow* top = TopWindow(); top != nullptr && top == CurrentWindow) {
    SaveWithContents(*top);
    SetCursorKind(ckHidden);
  }
  Buffer.GrabFromScreen(1, 1);
  if (!Buffer.Redirect()) {  // a buffer of the screen's size is always accepted
    Buffer.Done();
    return false;
  }
  StackFlags |= sfRearranging;
  return true;
}

void WindowPile::DeactivateStack() noexcept {
  if (Buffer.IsRedirected()) {
    Buffer.Unredirect();
    Buffer.PutToScreen(1, 1);
  }
  Buffer.Done();
  StackFlags &= static_cast<std::uint16_t>(~sfRearranging);
  RestackCount = 0;
  if (StackedWindow* top = TopWindow(); top != nullptr) top->SetCursorType(top->CursorType);
  ScreenWrittenBack();
}

bool WindowPile::UnstackDownTo(std::uint16_t n, std::uint16_t& shape) noexcept {
  RestackCount = Count;
  while (Count >= n && Count > 0) {
    StackedWindow* t = TopWindow();
    if (t == nullptr) return false;
    if (!t->IsInFront()) t->DrawCore();
    t->ClearErrors();
    const std::uint16_t before = Count;
    t->Erase();
    if (CurrentWindow == nullptr) shape = t->SavedCursorShape;
    if (t->PeekWindowError() != 0) return false;
    // An erase that did not pop the window would never end the walk.
    if (Count >= before) return false;
  }
  return true;
}

void WindowPile::PutBack() noexcept {
  // Each Draw pushes into slot Count + 1, never above the slot read next,
  // so the slots still to be read are intact.
  const std::uint16_t last = RestackCount < Capacity ? RestackCount : Capacity;
  for (std::uint16_t i = static_cast<std::uint16_t>(Count + 1); i <= last; ++i) {
    StackedWindow* w = WindowAt(i);
    if (w != nullptr && !w->IsDrawn()) w->DrawBack();
  }
}

void WindowPile::RestackAbove(StackedWindow& target) noexcept {
  if ((StackFlags & sfRearranging) == 0) return;
  if ((StackFlags & sfQuickSwitch) != 0) {
    SaveWithContents(target);
    // The windows above were only popped and are still on the screen: push
    // them back (pushing rather than resetting Count leaves out a slot
    // emptied by a window destroyed meanwhile).
    const std::uint16_t last = RestackCount < Capacity ? RestackCount : Capacity;
    for (std::uint16_t i = static_cast<std::uint16_t>(Count + 1); i <= last; ++i)
      if (StackedWindow* w = WindowAt(i); w != nullptr) Push(w);
    RestackCount = 0;
    StackFlags &= static_cast<std::uint16_t>(~(sfRearranging | sfQuickSwitch));
    if (StackedWindow* top = TopWindow(); top != nullptr) {
      top->SetCurrent();
      top->RestoreState();
      top->DrawContents();
    }
    return;
  }
  PutBack();
  DeactivateStack();
}

// ---- StackedWindow: the context bracket ----

bool StackedWindow::EnterContext(WindowContext& ctx, bool moves) noexcept {
  ctx = WindowContext{};
  WindowPile& pile = Pile();
  if (IsDrawn() && !IsInFront()) {
    ClearErrors();
    if (pile.IsRearranging()) {
      Error(errNotCurrent);
      return false;
    }
    bool covered = false;
    const std::uint16_t n = pile.FindInStack(*this, covered);
    if (n == 0) {
      Error(errNotCurrent);
      return false;
    }
    StackedWindow* top = pile.TopWindow();
    if (top != nullptr && top == CurrentWindow && !covered && !moves) {
      // Quick switch: the windows above only leave the pile for a moment.
      pile.RestackCount = pile.Count;
      while (pile.Count > n) pile.Pop();
      SaveWithContents(*CurrentWindow);
      SetCurrent();
      RestoreState();
      pile.StackFlags |= sfRearranging | sfQuickSwitch;
    } else {
      if (!pile.ActivateStack()) {
        Error(errNoMemory);
        return false;
      }
      std::uint16_t shape = 0;
      if (!pile.UnstackDownTo(static_cast<std::uint16_t>(n + 1), shape)) {
        pile.RestackAbove(*this);
        Error(errNotCurrent);
        return false;
      }
      // Normally the erase of the window just above hands the current role
      // back to this one; a chain of previous windows changed by a Select
      // may hand it elsewhere.
      if (!IsInFront()) DrawCore();
    }
    ctx.BroughtForward = true;
    if (PeekWindowError() != 0) {
      pile.RestackAbove(*this);
      return false;
    }
  }
  ctx.SavedCurrent = CurrentWindow;
  ctx.Target = this;
  if (moves) {
    // A move works on the family: the window itself holds the screen
    // context, also while one of its children is current (its command
    // loop running).
    if (CurrentWindow != this && InFamily(CurrentWindow)) {
      CurrentWindow->SaveState();
      CurrentWindow = this;
      RestoreState();
      ctx.SwitchedContext = true;
    }
    return true;
  }
  if (ActiveChild != nullptr) {
    ctx.Target = ActiveChild;
    if (CurrentWindow != ActiveChild) {
      if (ActiveChild->IsDrawn()) {
        // A drawn child gets its own output window, colours and cursor.
        CurrentWindow = ActiveChild;
        ActiveChild->RestoreState();
        ctx.SwitchedContext = true;
      } else {
        // An undrawn child has no screen context to take: it is the
        // CurrentWindow for the operation, and whatever the operation does
        // to the cursor is its own (kept in CursorX, CursorY); the screen's
        // cursor is given back afterwards.
        ctx.UndrawnTarget = true;
        ctx.Cursor = GetCursorState();
        CurrentWindow = ActiveChild;
      }
    }
  }
  return true;
}

void StackedWindow::LeaveContext(const WindowContext& ctx) noexcept {
  if (ctx.SwitchedContext && ctx.Target != nullptr) ctx.Target->SaveState();
  if (ctx.UndrawnTarget) SetCursorState(ctx.Cursor);
  CurrentWindow = ctx.SavedCurrent;
  if (ctx.SwitchedContext && CurrentWindow != nullptr) CurrentWindow->RestoreState();
  if (ctx.BroughtForward) Pile().RestackAbove(*this);
}

void StackedWindow::DrawBack() noexcept {
  WindowPile& pile = Pile();
  StackedWindow* const outer = pile.Restoring;
  pile.Restoring = this;
  Draw();
  pile.Restoring = outer;
  if (!IsDrawn()) {
    pile.Remove(this);
    ForgetWindow();
    Number = 0;
  }
}

// ---- StackedWindow: Select ----

void StackedWindow::Select() noexcept {
  if (!IsDrawn()) {
    Draw();
    return;
  }
  if (CurrentWindow == this) {
    DrawContents();
    return;
  }
  WindowPile& pile = Pile();
  if (pile.IsRearranging()) {
    Error(errNotCurrent);
    return;
  }
  bool covered = false;
  const std::uint16_t n = pile.FindInStack(*this, covered);
  if (n == 0) {
    Error(errNotCurrent);
    return;
  }
  StackedWindow* top = pile.TopWindow();
  const bool topWasCurrent = top != nullptr && top == CurrentWindow;
  if (topWasCurrent && !covered)
    SelectByReorder(n);
  else
    SelectByRearranging(n, topWasCurrent, CurrentWindow);
}

void StackedWindow::SelectByReorder(std::uint16_t n) noexcept {
  WindowPile& pile = Pile();
  // The windows above this one wait in a stack of their own while it is
  // taken out; its memory is had before anything changes.
  AddressStack held;
  if (!held.Init(pile.Count)) {
    held.Done();
    Error(InErrorClass(ErrorProper(ConstructionStatus), 1));
    return;
  }
  TextWindow* const old = CurrentWindow;  // the top window
  StackedWindow* const above = pile.WindowAt(static_cast<std::uint16_t>(n + 1));
  while (pile.Count > n) held.Push(pile.Pop());
  pile.Pop();  // this window
  while (held.Count > 0) pile.Push(held.Pop());
  pile.Push(this);
  held.Done();

  // The window above takes this one's place in the chain of previous
  // windows and the screen state saved under it; this one now lies over
  // the old current window.
  if (above != nullptr) {
    above->TakeSavedStateFrom(*this);
    above->PreviousCurrent = PreviousCurrent;
  }
  RecordScreenState();
  PreviousCurrent = old;

  SaveWithContents(*old);
  ShowFrameAs(*old, false);
  old->DrawContents();
  old->Deactivate();

  SetCurrent();
  RestoreState();
  ShowFrameAs(*this, true);
  DrawContents();
}

void StackedWindow::SelectByRearranging(std::uint16_t n, bool topWasCurrent, TextWindow* startCurrent) noexcept {
  WindowPile& pile = Pile();
  if (!pile.ActivateStack()) {
    Error(errNoMemory);
    return;
  }
  if (StackedWindow* top = pile.TopWindow(); top != nullptr && top != CurrentWindow) top->DrawCore();
  std::uint16_t shape = SavedCursorShape;
  if (!pile.UnstackDownTo(n, shape)) {
    pile.RestackAbove(*this);  // everything back in its old order
    Error(errNotCurrent);
    return;
  }
  const std::uint16_t last = pile.RestackCount;
  // This window was drawn first when no window is current now: the shape
  // the screen had before it goes to the window that becomes the bottom, or,
  // with no window above, to the window that was current (off the pile)
  // when Select began, so that the last erase still gives that shape back.
  // The bottom is the first window drawn back: should its draw fail (its
  // cover memory), the shape goes on to the next one, and to this window
  // when none above could be drawn.
  bool carry = false;
  if (CurrentWindow == nullptr) {
    if (n < last)
      carry = true;
    else if (!topWasCurrent && startCurrent != nullptr && startCurrent != this)
      startCurrent->SavedCursorShape = shape;
  }
  // The windows that were above this one, in their order, then this one on
  // top. Each push lands one slot below the next slot read.
  for (std::uint16_t i = static_cast<std::uint16_t>(n + 1); i <= last; ++i) {
    StackedWindow* w = pile.WindowAt(i);
    if (w == nullptr || w == this || w->IsDrawn()) continue;
    if (carry) w->SavedCursorShape = shape;
    w->DrawBack();
    if (w->IsDrawn()) carry = false;
  }
  if (carry) SavedCursorShape = shape;
  DrawBack();
  pile.DeactivateStack();
}
