// The drawing and covered-screen steps of the text window: the screen
// state recorded before a window is drawn and given back when it is
// erased, DrawCore and EraseCore, SaveState and RestoreState, and the chain
// of previous-current windows with the globals that go with it
// (CurrentWindow, OnPhysicalScreen). Construction, the plain forms of the
// family's operations and the moves are in TextWindow.cpp.
//
// All coordinates are absolute and 1-based. SavedWindowMin / SavedWindowMax
// hold the OutputWindow corners 0-based, column in the low byte and row in
// the high byte; SavedCursorPos holds the cursor 1-based the same way.
#include "windows/TextWindow.hpp"

#include "screen/Attributes.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/WindowErrors.hpp"

TextWindow* CurrentWindow = nullptr;
bool OnPhysicalScreen = true;
void (*AfterScreenWrittenBack)() noexcept = nullptr;

void ScreenWrittenBack() noexcept {
  if (!OnPhysicalScreen || AfterScreenWrittenBack == nullptr) return;
  void (*const run)() noexcept = AfterScreenWrittenBack;
  AfterScreenWrittenBack = nullptr;
  run();
}

namespace {
std::uint16_t PackCorner0(int col, int row) noexcept {
  return static_cast<std::uint16_t>((((row - 1) & 0xFF) << 8) | ((col - 1) & 0xFF));
}

std::uint8_t Byte(int v) noexcept { return static_cast<std::uint8_t>(v); }

// At most this many links are followed in the chain of previous-current
// windows, so that a damaged chain can never loop forever.
constexpr int maxChain = 4096;
}  // namespace

// ---- The chain of previous-current windows ----

void TextWindow::ForgetWindow() noexcept {
  // A window that is current without being drawn (its cover memory could
  // not be had at Draw) still holds the screen context: give it back.
  if (CurrentWindow == this) {
    CurrentWindow = PreviousCurrent;
    GiveBackScreenState();
  }
  CutFromChain();
  PreviousCurrent = nullptr;
}

void TextWindow::HandOverChainLink() noexcept {
  TextWindow* w = CurrentWindow;
  for (int i = 0; w != nullptr && i < maxChain; ++i, w = w->PreviousCurrent) {
    if (w->PreviousCurrent == this) {
      w->TakeSavedStateFrom(*this);
      w->PreviousCurrent = PreviousCurrent;
      return;
    }
  }
}

void TextWindow::CutFromChain() noexcept {
  TextWindow* w = CurrentWindow;
  for (int i = 0; w != nullptr && i < maxChain; ++i, w = w->PreviousCurrent) {
    if (w->PreviousCurrent == this) {
      w->PreviousCurrent = PreviousCurrent;
      return;
    }
  }
}

// ---- Drawing steps ----

void TextWindow::RecordScreenState() noexcept {
  const CursorState cs = GetCursorState();
  SavedCursorPos = cs.Pos;
  if (OnPhysicalScreen)
    SavedCursorShape = cs.Shape;
  else if (CurrentWindow != nullptr)
    SavedCursorShape = ShapeOfKind(CurrentWindow->CursorType);
  SavedWindowMin = PackCorner0(OutputWindow.X1, OutputWindow.Y1);
  SavedWindowMax = PackCorner0(OutputWindow.X2, OutputWindow.Y2);
  SavedTextAttr = CurrentTextAttr;
  if (MousePresent && (HasOption(OptMouseInFrame) || HasOption(OptMouseOnScreen))) {
    const MouseRect m = GetMouseWindow();
    SavedMouseWindow = {Byte(m.X1), Byte(m.Y1), Byte(m.X2), Byte(m.Y2)};
    int col = 1, row = 1, buttons = 0;
    MouseWhere(col, row, buttons);
    SavedMouseX = Byte(col);
    SavedMouseY = Byte(row);
    SavedMouseShown = MouseVisible() ? 1 : 0;
  }
}

void TextWindow::TakeSavedStateFrom(const TextWindow& from) noexcept {
  SavedTextAttr = from.SavedTextAttr;
  SavedWindowMin = from.SavedWindowMin;
  SavedWindowMax = from.SavedWindowMax;
  SavedCursorShape = from.SavedCursorShape;
  SavedCursorPos = from.SavedCursorPos;
  SavedMouseWindow = from.SavedMouseWindow;
  SavedMouseX = from.SavedMouseX;
  SavedMouseY = from.SavedMouseY;
  SavedMouseShown = from.SavedMouseShown;
}

void TextWindow::DrawCore() noexcept {
  const bool drawn = IsDrawn();
  if (!drawn) {
    // A window left current without being drawn (its cover memory failed)
    // may be linked from a window drawn over it since: that one takes over
    // its link and the screen state it saved, so that the chain never loops
    // and the last erase still gives back the state from before.
    if (CurrentWindow != this) HandOverChainLink();
    // 1. Record the screen state this window is about to change.
    RecordScreenState();
  }

  // 2. The old current window stops being current.
  const bool wasCurrent = CurrentWindow == this;
  if (!wasCurrent && CurrentWindow != nullptr) {
    TextWindow& w = *CurrentWindow;
    w.SaveState();
    // A current window that is not drawn has nothing on the screen to keep
    // or to show with another frame.
    if (w.IsDrawn()) {
      if (w.HasOption(OptKeepContents)) {
        w.ContentsBuffer.SaveScreen();
        w.ContentsBuffer.SetValid(1);
      }
    }
    w.Deactivate();
    if (w.IsDrawn() && w.HasOption(OptAltFrame)) {
      w.Frame.EraseShadows();
      w.AltFrame.Draw();
    }
  }

  // 3. The screen context of this window.
  SetCursorKind(ckHidden);
  SetOutputWindow(X1, Y1, X2, Y2);
  CurrentTextAttr = ChooseAttr(TextColors);
  CursorTo(CursorX, CursorY);

  // 4, 5.
  if (!wasCurrent && !drawn) PreviousCurrent = CurrentWindow;
  SetCurrent();

  if (!drawn) {
    // 6. Put the window on the screen.
    if (!HasOption(OptNoCoverSave)) {
      // The cover is the frame with its headers, which may reach past the
      // frame rectangle. Memory at that place is ready when a move handed it
      // over, when the window keeps its cover from construction and its
      // headers stay within the frame, or after a draw that found the same;
      // otherwise it is taken now (with OptCoverOnDraw at every draw).
      const ScreenRect cr = CoveredRect();
      const bool coverReady = CoverBuffer.HasMemory() && CoverBuffer.x1 == cr.X1 && CoverBuffer.y1 == cr.Y1 &&
                              CoverBuffer.x2 == cr.X2 && CoverBuffer.y2 == cr.Y2;
      KeepCoverMemory = false;
      if (!coverReady && !CoverBuffer.Init(Byte(cr.X1), Byte(cr.Y1), Byte(cr.X2), Byte(cr.Y2))) {
        // Current but not drawn; the frame tells the error.
        Frame.SetError(errNoMemory);
        return;
      }
      CoverBuffer.SaveScreen();
    }
    WinOptions |= StateDrawn;
    if (OnPhysicalScreen) ShowHook(*this);
    if (HasOption(OptKeepContents) && ContentsBuffer.IsValid()) {
      ContentsBuffer.RestoreScreen();
    } else if (HasOption(OptClearOnDraw)) {
      FillRect(ContentsBuffer.x1, ContentsBuffer.y1, ContentsBuffer.x2, ContentsBuffer.y2, ChooseAttr(TextColors),
               FillChar);
    }
    Frame.Draw();
  } else if (HasOption(OptAltFrame) && !wasCurrent) {
    // 7. A drawn window coming back to the front shows its own frame again.
    AltFrame.EraseShadows();
    Frame.Draw();
  }

  // 8 to 10.
  DrawContents();
  ApplyMouseSettings();
  if (OnPhysicalScreen) SetCursorType(CursorType);
}

void TextWindow::ApplyMouseSettings() noexcept {
  if (!MousePresent) return;
  if (HasOption(OptMouseOnScreen)) {
    SetMouseWindow(1, 1, ScreenWidth, ScreenHeight);
  } else if (HasOption(OptMouseInFrame)) {
    const ScreenRect fr = FrameRect();
    SetMouseWindow(fr.X1, fr.Y1, fr.X2, fr.Y2);
    MouseMoveTo(MouseX, MouseY);
    if (MouseShown != 0)
      MouseShow();
    else
      MouseHide();
  }
}

void TextWindow::RestoreState() noexcept {
  SetCursorKind(ckHidden);
  SetOutputWindow(X1, Y1, X2, Y2);
  CurrentTextAttr = ChooseAttr(TextColors);
  CursorTo(CursorX, CursorY);
  ApplyMouseSettings();
  if (OnPhysicalScreen) SetCursorType(CursorType);
}

void TextWindow::SaveState() noexcept {
  CursorX = Byte(CursorColumn());
  CursorY = Byte(CursorRow());
  if (OnPhysicalScreen) {
    const int kind = GetCursorKind();
    if (kind != ckOther) CursorType = static_cast<std::uint8_t>(kind);
  }
  if (MousePresent && HasOption(OptMouseInFrame)) {
    int col = 1, row = 1, buttons = 0;
    MouseWhere(col, row, buttons);
    MouseX = Byte(col);
    MouseY = Byte(row);
    MouseShown = MouseVisible() ? 1 : 0;
  }
}

void TextWindow::EraseCore() noexcept {
  if (!IsDrawn()) return;
  const bool wasCurrent = CurrentWindow == this;
  if (wasCurrent) {
    SaveState();
    if (HasOption(OptKeepContents)) {
      ContentsBuffer.SaveScreen();
      ContentsBuffer.SetValid(1);
    }
    SetCursorKind(ckHidden);
  }
  WindowFrame& shown = !wasCurrent && HasOption(OptAltFrame) ? AltFrame : Frame;
  shown.EraseShadows();
  Frame.ForgetSliders();
  if (HasOption(OptAltFrame)) AltFrame.ForgetSliders();
  if (OnPhysicalScreen) HideHook(*this);
  if (!HasOption(OptNoCoverSave)) {
    CoverBuffer.RestoreScreen();
    if (HasOption(OptCoverOnDraw) && !KeepCoverMemory) CoverBuffer.Done();
  }
  if (wasCurrent) {
    Deactivate();
    CurrentWindow = PreviousCurrent;
  } else {
    CutFromChain();
  }
  WinOptions &= ~StateDrawn;
  if (!wasCurrent) return;

  if (MousePresent && (HasOption(OptMouseInFrame) || HasOption(OptMouseOnScreen))) {
    SetMouseWindow(SavedMouseWindow.x1, SavedMouseWindow.y1, SavedMouseWindow.x2, SavedMouseWindow.y2);
    MouseMoveTo(SavedMouseX, SavedMouseY);
    if (SavedMouseShown != 0)
      MouseShow();
    else
      MouseHide();
  }
  GiveBackScreenState();
}

void TextWindow::GiveBackScreenState() noexcept {
  if (TextWindow* p = CurrentWindow; p != nullptr) {
    if (p->HasOption(OptAltFrame) && p->IsDrawn()) {
      p->AltFrame.EraseShadows();
      p->Frame.Draw();
    }
    p->RestoreState();
    return;
  }
  SetOutputWindow((SavedWindowMin & 0xFF) + 1, (SavedWindowMin >> 8) + 1, (SavedWindowMax & 0xFF) + 1,
                  (SavedWindowMax >> 8) + 1);
  CurrentTextAttr = SavedTextAttr;
  SetCursorState(CursorState{SavedCursorPos, OnPhysicalScreen ? SavedCursorShape : ShapeOfKind(ckHidden)});
}
