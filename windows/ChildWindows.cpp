// The child list of a stacked window: adding, removing and activating
// children. Drawing and erasing them with their parent are in
// StackedWindow.cpp (DrawContents, Erase).
//
// Children are ordinary stacked windows that are never pushed on the pile:
// the parent draws them with DrawCore from its DrawContents and erases them
// before itself. The list's entries (ChildLink) are owned by the list and
// refer to the children, which their creators destroy; a child destroyed
// first takes itself out of its parent's list.
#include "windows/StackedWindow.hpp"
#include "windows/WindowErrors.hpp"

bool StackedWindow::AddChild(StackedWindow& child) noexcept {
  if (child.IsDrawn()) {
    Error(errIsDrawn);
    return false;
  }
  if (child.Parent != nullptr || child.HasOption(StateIsChild)) {
    Error(errIsChild);
    return false;
  }
  // A window cannot be a child of itself or of its own descendant: the
  // family would loop.
  for (StackedWindow* w = this; w != nullptr; w = w->Parent) {
    if (w == &child) {
      Error(errNotAChild);
      return false;
    }
  }
  if (Children == nullptr) {
    Children = New<ObjectList>();
    if (Children == nullptr) {
      Error(errNoMemory);
      return false;
    }
  }
  ChildLink* link = NewNode<ChildLink>(&child);
  if (link == nullptr) {
    Error(errNoMemory);
    return false;
  }
  Children->Append(link);
  child.Parent = this;
  child.WinOptions |= StateIsChild;
  WinOptions |= StateHasChildren;
  return true;
}

void StackedWindow::EraseChild(StackedWindow& child) noexcept {
  TextWindow* saved = CurrentWindow;
  if (saved != nullptr) saved->SaveState();
  CurrentWindow = &child;
  child.RestoreState();
  child.PreviousCurrent = nullptr;
  child.Erase();
  // The child (or one of its own children) may have been the current
  // window: its parent takes over.
  if (child.InFamily(saved)) saved = this;
  CurrentWindow = saved;
  if (saved != nullptr && saved->IsDrawn()) saved->RestoreState();
}

bool StackedWindow::RemoveChild(StackedWindow& child) noexcept {
  ChildLink* link = nullptr;
  if (Children != nullptr) {
    for (ListNode* n = Children->First(); n != nullptr && link == nullptr; n = n->Next)
      if (static_cast<ChildLink*>(n)->Child == &child) link = static_cast<ChildLink*>(n);
  }
  if (link == nullptr) {
    Error(errNotAChild);
    return false;
  }
  if (child.IsDrawn()) {
    // Its picture lies in this window's family on the screen; it can only
    // be taken off while the family is in front.
    if (!IsInFront()) {
      Error(errNotCurrent);
      return false;
    }
    EraseChild(child);
  }
  Children->Remove(link);
  link->Done(link->Allocated);
  if (ActiveChild == &child) ActiveChild = nullptr;
  if (Children->Count == 0) WinOptions &= ~StateHasChildren;
  child.Parent = nullptr;
  child.WinOptions &= ~StateIsChild;
  return true;
}

void StackedWindow::SetActiveChild(StackedWindow* child) noexcept {
  if (child != nullptr && !HasChild(child)) {
    Error(errNotAChild);
    return;
  }
  // The family must hold the screen context: the frames of drawn children
  // change below. "In front" rather than strictly current, so that the
  // active child itself, while it runs, can hand the role on.
  if (IsDrawn() && !IsInFront()) {
    Error(errNotCurrent);
    return;
  }
  StackedWindow* const old = ActiveChild;
  if (old == child) return;
  ActiveChild = child;
  if (old != nullptr && old->IsDrawn() && old->HasOption(OptAltFrame)) {
    old->Frame.EraseShadows();
    old->AltFrame.Draw();
  }
  if (child != nullptr && child->IsDrawn() && child->HasOption(OptAltFrame)) {
    child->AltFrame.EraseShadows();
    child->Frame.Draw();
  }
}
