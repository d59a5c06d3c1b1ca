// The stacked window: the pile, the window numbers, and the child windows'
// share of drawing and erasing. The context bracket and Select, which
// rearrange the stack, are in WindowStackOps.cpp; the child list's
// operations in ChildWindows.cpp.
#include "windows/StackedWindow.hpp"

#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

bool StackedWindow::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
                         WindowOptions options) noexcept {
  Children = nullptr;
  ActiveChild = nullptr;
  Parent = nullptr;
  if (!TextWindow::Init(x1, y1, x2, y2, colors, options)) return false;
  Stack = &TheWindowPile;
  NumberHook = NoWindowHook;
  Number = 0;
  return true;
}

void StackedWindow::Done(bool dispose) noexcept {
  if (IsDrawn() && IsInFront()) {
    // A child comes off through its family, as RemoveChild takes it off, so
    // that the parent's interior shows again where it lay; a window with
    // children erases them first (Erase).
    if (Parent != nullptr)
      Parent->EraseChild(*this);
    else
      Erase();
  }
  if (IsDrawn()) {
    // A covered window cannot be erased (18104, as Erase reports); it is
    // forgotten instead, with its drawn children, so that the pile never
    // keeps a destroyed window and the children can be drawn again.
    Error(errNotCurrent);
    ForgetFamily();
  }
  if (Children != nullptr) {
    // The children outlive the list; they must not keep pointing here.
    for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
      if (StackedWindow* c = static_cast<ChildLink*>(n)->Child; c != nullptr) {
        c->Parent = nullptr;
        c->WinOptions &= ~StateIsChild;
      }
    }
    Children->Done(true);
    Children = nullptr;
    ActiveChild = nullptr;
    WinOptions &= ~StateHasChildren;
  }
  if (Parent != nullptr) {
    StackedWindow& p = *Parent;
    if (p.Children != nullptr) {
      for (ListNode* n = p.Children->First(); n != nullptr; n = n->Next) {
        if (static_cast<ChildLink*>(n)->Child == this) {
          p.Children->Remove(n);
          n->Done(n->Allocated);
          break;
        }
      }
      if (p.Children->Count == 0) p.WinOptions &= ~StateHasChildren;
    }
    if (p.ActiveChild == this) p.ActiveChild = nullptr;
    Parent = nullptr;
  }
  // A window left current but undrawn, or pushed without being drawn, is
  // still known to the pile.
  if (Stack != nullptr) Stack->Remove(this);
  TextWindow::Done(dispose);
}

void StackedWindow::ForgetFamily() noexcept {
  if (Children != nullptr) {
    for (ListNode* n = Children->First(); n != nullptr; n = n->Next)
      if (StackedWindow* c = static_cast<ChildLink*>(n)->Child; c != nullptr && c->IsDrawn()) c->ForgetFamily();
  }
  ForgetDrawn();
}

void StackedWindow::ForgetDrawn() noexcept {
  // Destroying a drawn window that is covered by others: its picture stays
  // on the screen under them (the covering windows' saved screens hold it),
  // but nothing keeps a pointer to it. The window drawn just after it takes
  // over the screen state it had saved, so that the last erase still gives
  // back the state from before the first draw.
  Pile().Remove(this);
  HandOverChainLink();
  if (HasOption(OptCoverOnDraw)) CoverBuffer.Done();
  WinOptions &= ~StateDrawn;
  Number = 0;
}

WindowPile& StackedWindow::Pile() noexcept { return Stack != nullptr ? *Stack : TheWindowPile; }

bool StackedWindow::HasChild(const TextWindow* w) const noexcept {
  if (Children == nullptr || w == nullptr) return false;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next)
    if (static_cast<ChildLink*>(n)->Child == w) return true;
  return false;
}

bool StackedWindow::RefuseChild() noexcept {
  if (Parent == nullptr && !HasOption(StateIsChild)) return false;
  Error(errIsChild);
  return true;
}

void StackedWindow::Draw() noexcept {
  if (IsDrawn()) {
    if (IsInFront())
      DrawContents();
    else
      Error(errNotCurrent);
    return;
  }
  WindowPile& pile = Pile();
  // While the stack is rearranged only the pile draws windows back; a new
  // window pushed now would take the slot of one waiting to be put back.
  if (pile.IsRearranging() && pile.Restoring != this) {
    Error(errNotCurrent);
    return;
  }
  const bool rearranging = (pile.StackFlags & sfRearranging) != 0;
  if (!rearranging) AssignNumber();
  pile.Push(this);
  DrawCore();
  if (!IsDrawn() && !rearranging) {
    // Its cover memory could not be had: the window stays current but is
    // not drawn. The pile holds only drawn windows (a stale entry would be
    // pushed again by the next Draw and put back by a rearrangement after
    // an Erase), and a window not drawn has no number. During a
    // rearrangement DrawBack does the same.
    pile.Remove(this);
    Number = 0;
  }
}

void StackedWindow::Erase() noexcept {
  if (!IsDrawn()) {
    Error(errNotDrawn);
    return;
  }
  if (!IsInFront()) {
    Error(errNotCurrent);
    return;
  }
  EraseChildren();
  EraseCore();
  WindowPile& pile = Pile();
  if ((pile.StackFlags & sfRearranging) == 0) Number = 0;
  if (pile.Top() == this) pile.Pop();
}

void StackedWindow::EraseChildren() noexcept {
  if (Children == nullptr) return;
  TextWindow* saved = CurrentWindow;
  if (saved != nullptr) saved->SaveState();
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
    StackedWindow* c = static_cast<ChildLink*>(n)->Child;
    if (c == nullptr || !c->IsDrawn()) continue;
    CurrentWindow = c;
    c->RestoreState();
    c->PreviousCurrent = nullptr;
    c->Erase();
  }
  // A child that was current is gone from the screen: this window takes
  // the current role back.
  if (saved != nullptr && saved != this && InFamily(saved)) saved = this;
  CurrentWindow = saved;
  if (saved != nullptr) saved->RestoreState();
}

bool StackedWindow::InFamily(const TextWindow* w) const noexcept {
  if (w == this) return true;
  if (Children == nullptr || w == nullptr) return false;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next)
    if (const StackedWindow* c = static_cast<ChildLink*>(n)->Child; c != nullptr && c->InFamily(w)) return true;
  return false;
}

WindowFrame* StackedWindow::ShownFrame() noexcept {
  if (!IsDrawn()) return nullptr;
  if (!HasOption(OptAltFrame)) return &Frame;
  // A child shows Frame only while it is the active one (DrawContents,
  // SetActiveChild).
  if (Parent != nullptr) return Parent->ActiveChild == this ? &Frame : &AltFrame;
  // A quick switch makes the window current for the operation only; the
  // screen still shows it as covered.
  const WindowPile& pile = Pile();
  if ((pile.StackFlags & sfQuickSwitch) != 0 && pile.TopWindow() == this) return &AltFrame;
  return InFamily(CurrentWindow) ? &Frame : &AltFrame;
}

bool StackedWindow::IsInFront() noexcept {
  if (CurrentWindow == this) return true;
  if (Parent != nullptr && (Parent->IsInFront() || Parent->HasChild(CurrentWindow))) return true;
  return HasChild(CurrentWindow);
}

void StackedWindow::DrawContents() noexcept {
  if (Children == nullptr) return;
  TextWindow* saved = CurrentWindow;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
    StackedWindow* c = static_cast<ChildLink*>(n)->Child;
    if (c == nullptr) continue;
    if (c->IsDrawn()) {
      c->RestoreState();
      c->DrawContents();
    } else {
      // Drawn while no window is current, so that it links to none.
      CurrentWindow = nullptr;
      c->DrawCore();
      // A child that is not the active one shows its alternate frame.
      if (c != ActiveChild && c->HasOption(OptAltFrame) && c->IsDrawn()) {
        c->Frame.EraseShadows();
        c->AltFrame.Draw();
      }
    }
  }
  CurrentWindow = saved;
  if (saved != nullptr) saved->RestoreState();
}

void StackedWindow::AssignNumber() noexcept {
  Number = Pile().LowestFreeNumber();
  NumberHook(*this);
}

void StackedWindow::Clear() noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->ClearInterior();
  LeaveContext(ctx);
}

void StackedWindow::SaveContents() noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->TextWindow::SaveContents();
  LeaveContext(ctx);
}

void StackedWindow::SetRect(int nx1, int ny1, int nx2, int ny2) noexcept {
  if (RefuseChild()) return;
  // Nothing happens unless the new place respects the limits and still
  // holds every child window, which keeps its place in the interior.
  if (!FitsLimits(nx1, ny1, nx2, ny2) || !ChildrenFit(nx1, ny1, nx2, ny2)) return;
  WindowContext ctx;
  if (!EnterContext(ctx, true)) return;
  if (IsDrawn() && CurrentWindow != this)
    Error(errMoveNotCurrent);
  else
    MoveTo(nx1, ny1, nx2, ny2, Children != nullptr ? &MoveWithChildren : nullptr);
  LeaveContext(ctx);
}

bool StackedWindow::ChildrenFit(int nx1, int ny1, int nx2, int ny2) const noexcept {
  if (Children == nullptr) return true;
  const int f = HasOption(OptFramed) ? 1 : 0;
  const int dx = nx1 - X1, dy = ny1 - Y1;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
    const StackedWindow* c = static_cast<ChildLink*>(n)->Child;
    if (c == nullptr) continue;
    const ScreenRect e = c->Extent();
    if (e.X1 + dx < nx1 - f || e.Y1 + dy < ny1 - f || e.X2 + dx > nx2 + f || e.Y2 + dy > ny2 + f) return false;
  }
  return true;
}

const FamilyMove StackedWindow::MoveWithChildren{&StackedWindow::FamilyBeforeErase, &StackedWindow::FamilyAfterMove};

void StackedWindow::FamilyBeforeErase(TextWindow& window) noexcept {
  auto& w = static_cast<StackedWindow&>(window);
  // The children are drawn again at once: those that take their cover at
  // each draw keep its memory, so that the move needs none for them.
  w.KeepChildCovers();
  w.EraseChildren();
}

void StackedWindow::KeepChildCovers() noexcept {
  if (Children == nullptr) return;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
    StackedWindow* c = static_cast<ChildLink*>(n)->Child;
    if (c == nullptr || !c->IsDrawn()) continue;
    if (c->HasOption(OptCoverOnDraw)) c->KeepCoverMemory = true;
    c->KeepChildCovers();
  }
}

void StackedWindow::FamilyAfterMove(TextWindow& window, int dx, int dy) noexcept {
  static_cast<StackedWindow&>(window).ShiftChildren(dx, dy);
}

void StackedWindow::ShiftChildren(int dx, int dy) noexcept {
  if (Children == nullptr || (dx == 0 && dy == 0)) return;
  for (ListNode* n = Children->First(); n != nullptr; n = n->Next) {
    StackedWindow* c = static_cast<ChildLink*>(n)->Child;
    if (c == nullptr) continue;
    c->ShiftBy(dx, dy);
    c->ShiftChildren(dx, dy);
  }
}

void StackedWindow::MoveBy(int dx, int dy) noexcept {
  if (RefuseChild()) return;
  TextWindow::MoveBy(dx, dy);
}

void StackedWindow::GrowBy(int dx, int dy) noexcept {
  if (RefuseChild()) return;
  TextWindow::GrowBy(dx, dy);
}

void StackedWindow::Zoom() noexcept {
  if (RefuseChild()) return;
  TextWindow::Zoom();
}

void StackedWindow::Unzoom() noexcept {
  if (RefuseChild()) return;
  TextWindow::Unzoom();
}

// The scroll and scroll-bar operations act on the target of the context:
// the window's ActiveChild when it has one, as Clear and SaveContents do.

void StackedWindow::SetScrollRanges(std::int32_t hMin, std::int32_t hMax, std::int32_t vMin,
                                    std::int32_t vMax) noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->ScrollRangesOn(ctx.Target->ShownFrame(), hMin, hMax, vMin, vMax);
  LeaveContext(ctx);
}

void StackedWindow::SetScrollPositions(std::int32_t h, std::int32_t v) noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->ScrollPositionsOn(ctx.Target->ShownFrame(), h, v);
  LeaveContext(ctx);
}

void StackedWindow::ShiftColumns(int n) noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->TextWindow::ShiftColumns(n);
  LeaveContext(ctx);
}

void StackedWindow::ShiftRows(int n) noexcept {
  WindowContext ctx;
  if (!EnterContext(ctx)) return;
  ctx.Target->TextWindow::ShiftRows(n);
  LeaveContext(ctx);
}
