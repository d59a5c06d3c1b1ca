// The moves of the text window: the plain forms of SetRect, MoveBy, GrowBy,
// Zoom and Unzoom, the steps they share with the levels above (MoveFrames,
// ShiftLimits, KeepCursorAfterMove), and the move proper (MoveTo), which
// has every buffer it needs before anything changes and draws a drawn
// window again at its new place in an off-screen copy of the screen.
//
// All coordinates are absolute and 1-based: the window's interior, or the
// outer rectangle of its frame where a name says so.
#include "windows/TextWindow.hpp"

#include "base/ScopeGuard.hpp"
#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "windows/ScreenBuffer.hpp"
#include "windows/WindowErrors.hpp"

namespace {
std::uint8_t Byte(int v) noexcept { return static_cast<std::uint8_t>(v); }
}  // namespace

// ---- The plain forms of the moves ----

void TextWindow::SetRect(int nx1, int ny1, int nx2, int ny2) noexcept {
  if (!FitsLimits(nx1, ny1, nx2, ny2)) return;
  if (IsDrawn() && CurrentWindow != this) {
    Error(errMoveNotCurrent);
    return;
  }
  MoveTo(nx1, ny1, nx2, ny2);
}

void TextWindow::MoveBy(int dx, int dy) noexcept { SetRect(X1 + dx, Y1 + dy, X2 + dx, Y2 + dy); }

void TextWindow::GrowBy(int dx, int dy) noexcept {
  if (IsZoomed()) {
    WinOptions &= ~StateZoomed;
    UnzoomedRect = ColumnsFirstRect{};
  }
  if (!HasOption(OptResizable)) {
    Error(errNotResizable);
    return;
  }
  SetRect(X1, Y1, X2 + dx, Y2 + dy);
}

void TextWindow::Zoom() noexcept {
  if (IsZoomed()) {
    Error(errAlreadyZoomed);
    return;
  }
  if (!HasOption(OptResizable)) {
    Error(errNotResizable);
    return;
  }
  const int f = HasOption(OptFramed) ? 1 : 0;
  const int nx1 = LimitX1 + f, ny1 = LimitY1 + f;
  int nx2 = LimitX2 - f, ny2 = LimitY2 - f;
  if (nx2 - nx1 + 1 > MaxWidth) nx2 = nx1 + MaxWidth - 1;
  if (ny2 - ny1 + 1 > MaxHeight) ny2 = ny1 + MaxHeight - 1;
  if (nx2 - nx1 + 1 < MinWidth || ny2 - ny1 + 1 < MinHeight) {
    Error(errLimits);
    return;
  }
  const ColumnsFirstRect old{X1, X2, Y1, Y2};
  SetRect(nx1, ny1, nx2, ny2);
  if (X1 == nx1 && Y1 == ny1 && X2 == nx2 && Y2 == ny2) {
    UnzoomedRect = old;
    WinOptions |= StateZoomed;
  }
}

void TextWindow::Unzoom() noexcept {
  if (!IsZoomed()) return;
  const ColumnsFirstRect r = UnzoomedRect;
  SetRect(r.X1, r.Y1, r.X2, r.Y2);
  WinOptions &= ~StateZoomed;
  UnzoomedRect = ColumnsFirstRect{};
}

void TextWindow::KeepCursorAfterMove(int oldX1, int oldY1, int, int) noexcept {
  int col = CursorX, row = CursorY;
  if (CurrentWindow == this) {
    col = CursorColumn();
    row = CursorRow();
  }
  CursorX = Byte(col - oldX1 + X1);
  CursorY = Byte(row - oldY1 + Y1);
  if (CurrentWindow == this) CursorTo(CursorX, CursorY);
}

void TextWindow::MoveFrames(int fx1, int fy1, int fx2, int fy2) noexcept {
  Frame.SetRect(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2));
  if (const ErrorCode e = Frame.TakeError(); e != 0) {
    Error(e);
    return;
  }
  AltFrame.SetRect(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2));
  if (const ErrorCode e = AltFrame.TakeError(); e != 0) Error(e);
}

void TextWindow::ShiftLimits(int dx, int dy) noexcept {
  auto add = [](std::uint16_t& field, int d) { field = static_cast<std::uint16_t>(field + d); };
  add(MaxWidth, dx);
  add(LimitX2, dx);
  add(MaxHeight, dy);
  add(LimitY2, dy);
  for (WindowFrame* f : {&Frame, &AltFrame}) {
    add(f->MaxWidth, dx);
    add(f->LimitX2, dx);
    add(f->MaxHeight, dy);
    add(f->LimitY2, dy);
  }
}

// ---- The move proper ----

bool TextWindow::FitsLimits(int nx1, int ny1, int nx2, int ny2) const noexcept {
  if (nx1 > nx2 || ny1 > ny2) return false;
  const int w = nx2 - nx1 + 1, h = ny2 - ny1 + 1;
  if (w < MinWidth || w > MaxWidth || h < MinHeight || h > MaxHeight) return false;
  const int f = HasOption(OptFramed) ? 1 : 0;
  const int fx1 = nx1 - f, fy1 = ny1 - f, fx2 = nx2 + f, fy2 = ny2 + f;
  if (fx1 < LimitX1 || fy1 < LimitY1 || fx2 > LimitX2 || fy2 > LimitY2) return false;
  // The window's cells must stay on the screen whatever the limits say.
  return fx1 >= 1 && fy1 >= 1 && fx2 <= ScreenWidth && fy2 <= ScreenHeight;
}

void TextWindow::MoveTo(int nx1, int ny1, int nx2, int ny2, const FamilyMove* family) noexcept {
  bool offScreen = false;
  // The buffers the move took are given back by now.
  if (!MoveWithBuffers(nx1, ny1, nx2, ny2, family, offScreen)) {
    Error(errNoMemory);
    return;
  }
  if (offScreen) {
    // Drawing off the screen leaves the cursor hidden; the current window
    // shows its own kind again.
    if (CurrentWindow != nullptr) CurrentWindow->SetCursorType(CurrentWindow->CursorType);
    ScreenWrittenBack();
  }
}

bool TextWindow::MoveWithBuffers(int nx1, int ny1, int nx2, int ny2, const FamilyMove* family,
                                 bool& offScreen) noexcept {
  const int f = HasOption(OptFramed) ? 1 : 0;
  // The buffers' new memory is had before anything changes, so that a
  // failure leaves the window whole where it was. A drawn window that takes
  // its cover memory at each draw gets it here too: the redraw at the new
  // place then needs no memory of its own and cannot leave the window off
  // the screen.
  const bool newCover = !HasOption(OptNoCoverSave) && (HasOption(OptCoverOnDraw) ? IsDrawn() : true);
  const bool newContents = ContentsBuffer.Owned != 0;
  // The cover lies where the frame and its headers will be.
  const ScreenRect cr = CoveredRectAt(nx1 - f, ny1 - f, nx2 + f, ny2 + f);
  Scoped<RectSaveBuffer> cover, contents;
  if (newCover && !cover->Init(Byte(cr.X1), Byte(cr.Y1), Byte(cr.X2), Byte(cr.Y2))) return false;
  if (newContents && !contents->Init(Byte(nx1), Byte(ny1), Byte(nx2), Byte(ny2))) return false;

  const bool drawn = IsDrawn();
  // A drawn window is erased and drawn again in an off-screen copy of the
  // screen, which then goes to the display in one copy, so that the screen
  // never shows the window half moved. While a rearrangement of the stack
  // runs, output already goes into such a copy and no second one is made.
  // The window never leaves the display, so ShowHook and HideHook are not
  // called for a move.
  offScreen = drawn && OnPhysicalScreen;
  Scoped<ScreenBuffer> buffer;
  if (offScreen && !buffer->Init(ScreenHeight, ScreenWidth)) {
    offScreen = false;
    return false;
  }
  if (offScreen) {
    // The cursor kind can only be read back while output goes to the
    // display; the erase below then keeps what is saved here.
    if (CurrentWindow == this) SaveState();
    SetCursorKind(ckHidden);
    buffer->GrabFromScreen(1, 1);
    buffer->Redirect();  // a buffer of the screen's size is always accepted
  }

  const bool sameSize = nx2 - nx1 == X2 - X1 && ny2 - ny1 == Y2 - Y1;
  if (drawn) {
    // The children lie over the interior: they come off first, as in Erase.
    if (family != nullptr) family->BeforeErase(*this);
    EraseCore();  // gives back the screen under the window
  }

  const int oldX1 = X1, oldY1 = Y1, oldX2 = X2, oldY2 = Y2;
  X1 = static_cast<std::uint16_t>(nx1);
  Y1 = static_cast<std::uint16_t>(ny1);
  X2 = static_cast<std::uint16_t>(nx2);
  Y2 = static_cast<std::uint16_t>(ny2);
  MoveFrames(nx1 - f, ny1 - f, nx2 + f, ny2 + f);

  if (newCover) {
    CoverBuffer.TakeOver(*cover);
  } else {
    CoverBuffer.SetRect(Byte(nx1 - f), Byte(ny1 - f), Byte(nx2 + f), Byte(ny2 + f));
  }
  if (newContents) {
    // The saved interior goes with the window when its size is unchanged.
    if (sameSize && ContentsBuffer.IsValid()) {
      MoveCells(ContentsBuffer.Cells, contents->Cells, ContentsBuffer.CellCount());
      contents->SetValid(1);
    }
    ContentsBuffer.TakeOver(*contents);
  } else {
    ContentsBuffer.SetRect(Byte(nx1), Byte(ny1), Byte(nx2), Byte(ny2));
  }
  KeepCursorAfterMove(oldX1, oldY1, oldX2, oldY2);
  // The children keep their place in the interior; the draw below draws
  // them whole at the new place.
  if (family != nullptr) family->AfterMove(*this, nx1 - oldX1, ny1 - oldY1);
  if (drawn) DrawCore();
  if (offScreen) {
    buffer->Unredirect();
    buffer->PutToScreen(1, 1);
  }
  return true;
}

void TextWindow::ShiftBy(int dx, int dy) noexcept {
  if (dx == 0 && dy == 0) return;
  const int oldX1 = X1, oldY1 = Y1, oldX2 = X2, oldY2 = Y2;
  X1 = static_cast<std::uint16_t>(X1 + dx);
  Y1 = static_cast<std::uint16_t>(Y1 + dy);
  X2 = static_cast<std::uint16_t>(X2 + dx);
  Y2 = static_cast<std::uint16_t>(Y2 + dy);
  const ScreenRect fr = FrameRect();
  MoveFrames(fr.X1, fr.Y1, fr.X2, fr.Y2);
  // A cover without memory is set up at the next draw wherever it lies.
  if (CoverBuffer.HasMemory())
    CoverBuffer.SetRect(Byte(CoverBuffer.x1 + dx), Byte(CoverBuffer.y1 + dy), Byte(CoverBuffer.x2 + dx),
                        Byte(CoverBuffer.y2 + dy));
  ContentsBuffer.SetRect(Byte(X1), Byte(Y1), Byte(X2), Byte(Y2));
  KeepCursorAfterMove(oldX1, oldY1, oldX2, oldY2);
}
