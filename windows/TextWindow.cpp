// The text window: construction, destruction, the plain forms of the
// family's operations, and the drawing steps DrawCore / EraseCore /
// SaveState / RestoreState that the stacked window builds on.
//
// All coordinates are absolute and 1-based unless said otherwise.
// SavedWindowMin / SavedWindowMax hold the OutputWindow corners 0-based,
// column in the low byte and row in the high byte; SavedCursorPos holds the
// cursor 1-based the same way.
#include "windows/TextWindow.hpp"

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/ScreenBuffer.hpp"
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

void NoWindowHook(TextWindow&) noexcept {}

namespace {
// The raw shape of a cursor kind on this display; hidden for 3 and 4.
std::uint16_t RawShapeOf(int kind) noexcept { return kind >= 0 && kind <= 2 ? ShapeOfKind(kind) : 0x2000; }

std::uint16_t PackCorner0(int col, int row) noexcept {
  return static_cast<std::uint16_t>((((row - 1) & 0xFF) << 8) | ((col - 1) & 0xFF));
}

std::uint8_t Byte(int v) noexcept { return static_cast<std::uint8_t>(v); }

ScreenRect Unite(const ScreenRect& a, const ScreenRect& b) noexcept {
  return ScreenRect{a.X1 < b.X1 ? a.X1 : b.X1, a.Y1 < b.Y1 ? a.Y1 : b.Y1, a.X2 > b.X2 ? a.X2 : b.X2,
                    a.Y2 > b.Y2 ? a.Y2 : b.Y2};
}

// The frame rectangle, its headers and its shadows, united into `extent`.
void UniteFrame(const WindowFrame& f, ScreenRect& extent) noexcept {
  const ScreenRect r = f.GetRect();
  extent = Unite(extent, r);
  for (ListNode* n = f.Headers.First(); n != nullptr; n = n->Next)
    extent = Unite(extent, static_cast<FrameHeader*>(n)->GetRect(r.X1, r.Y1, r.X2, r.Y2));
  for (ListNode* n = f.Shadows.First(); n != nullptr; n = n->Next) {
    const ScreenRect s = static_cast<Shadow*>(n)->RectOn(r);
    if (s.X2 >= s.X1 && s.Y2 >= s.Y1) extent = Unite(extent, s);
  }
}

// At most this many links are followed in the chain of previous-current
// windows, so that a damaged chain can never loop forever.
constexpr int MaxChain = 4096;
}  // namespace

// ---- Construction and destruction ----

bool TextWindow::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
                      WindowOptions options) noexcept {
  // The harmless state first: nothing below may leave a part that Done
  // cannot handle.
  ContentsBuffer.Done();
  CoverBuffer.Done();
  Frame.InitEmpty();
  AltFrame.InitEmpty();
  PreviousCurrent = nullptr;
  SavedCursorShape = RawShapeOf(0);
  WinOptions = 0;

  if (!WindowArea::Init(x1, y1, x2, y2)) return false;
  if (x1 < 1 || y1 < 1 || x2 > ScreenWidth || y2 > ScreenHeight) {
    Done();
    ConstructionStatus = errBadRect;
    return false;
  }
  MaxWidth = LimitX2 = ScreenWidth;
  MaxHeight = LimitY2 = ScreenHeight;

  TextColors = colors[0];
  WinOptions = options;
  FillChar = DefaultFillChar;
  LastError = 0;
  MouseArea = 10;
  HotSpotKind = 0;
  HotSpotValue = 0;

  const ScreenRect fr = FrameRect();
  const FrameChars& chars = HasOption(OptFramed) ? DefaultFrameChars : NoFrameChars;
  const ErrorCode code = SetUpFramesAndBuffers(fr.X1, fr.Y1, fr.X2, fr.Y2, chars, colors);
  if (code != 0) {
    Done();
    ConstructionStatus = static_cast<ErrorCode>(code % 10000);
    return false;
  }

  CursorType = DefaultCursorType;
  CursorX = x1;
  CursorY = y1;
  if (MousePresent) {
    MouseX = MouseY = 1;
    MouseShown = MouseVisible() ? 1 : 0;
  }
  ShowHook = NoWindowHook;
  HideHook = NoWindowHook;
  ConstructionStatus = 0;
  return true;
}

ErrorCode TextWindow::SetUpFramesAndBuffers(int fx1, int fy1, int fx2, int fy2, const FrameChars& chars,
                                            const ColorPalette& colors) noexcept {
  if (fx1 < 1 || fy1 < 1 || fx2 > ScreenWidth || fy2 > ScreenHeight) return errBadRect;
  if (!HasOption(OptNoCoverSave) && !HasOption(OptCoverOnDraw)) {
    if (!CoverBuffer.Init(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2))) return ConstructionStatus;
  }
  if (!Frame.Init(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2), chars, colors)) return ConstructionStatus;
  if (!AltFrame.Init(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2), chars, colors)) return ConstructionStatus;
  const ScreenRect in = Frame.InnerRect();
  if (HasOption(OptKeepContents)) {
    if (!ContentsBuffer.Init(Byte(in.X1), Byte(in.Y1), Byte(in.X2), Byte(in.Y2))) {
      CoverBuffer.Done();
      return errNoMemory;
    }
  } else if (!ContentsBuffer.Init(Byte(in.X1), Byte(in.Y1), Byte(in.X2), Byte(in.Y2), nullptr)) {
    return ConstructionStatus;
  }
  return 0;
}

void TextWindow::Done(bool dispose) noexcept {
  if (IsDrawn()) Erase();
  ForgetWindow();
  AltFrame.Done();
  Frame.Done();
  ContentsBuffer.Done();
  CoverBuffer.Done();
  WindowArea::Done(dispose);
}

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
  for (int i = 0; w != nullptr && i < MaxChain; ++i, w = w->PreviousCurrent) {
    if (w->PreviousCurrent == this) {
      w->TakeSavedStateFrom(*this);
      w->PreviousCurrent = PreviousCurrent;
      return;
    }
  }
}

void TextWindow::CutFromChain() noexcept {
  TextWindow* w = CurrentWindow;
  for (int i = 0; w != nullptr && i < MaxChain; ++i, w = w->PreviousCurrent) {
    if (w->PreviousCurrent == this) {
      w->PreviousCurrent = PreviousCurrent;
      return;
    }
  }
}

// ---- The table of virtual operations, plain forms ----

void TextWindow::ClearErrors() noexcept {
  while (TakeWindowError() != 0) {
  }
  while (TakeError() != 0) {
  }
}

bool TextWindow::Overlaps(TextWindow& other) noexcept {
  const ScreenRect a = Extent();
  const ScreenRect b = other.Extent();
  return !(b.X2 < a.X1 || a.X2 < b.X1 || b.Y2 < a.Y1 || a.Y2 < b.Y1);
}

void TextWindow::Draw() noexcept {
  if (IsDrawn()) {
    if (IsInFront())
      DrawContents();
    else
      Error(errNotCurrent);
    return;
  }
  DrawCore();
}

void TextWindow::Clear() noexcept { ClearInterior(); }

void TextWindow::Erase() noexcept {
  if (!IsDrawn()) {
    Error(errNotDrawn);
    return;
  }
  if (!IsInFront()) {
    Error(errNotCurrent);
    return;
  }
  EraseCore();
}

void TextWindow::Select() noexcept {
  if (!IsDrawn())
    Draw();
  else if (CurrentWindow == this)
    DrawContents();
  else
    Error(errNotCurrent);
}

void TextWindow::Process() noexcept {}

void TextWindow::Error(ErrorCode code) noexcept { LastError = code; }

ErrorCode TextWindow::TakeError() noexcept {
  const ErrorCode e = LastError;
  LastError = 0;
  return e;
}

ErrorCode TextWindow::PeekError() noexcept { return LastError; }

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

void TextWindow::SetTextColors(std::uint8_t color, std::uint8_t mono) noexcept {
  TextColors = ColorPair{color, MonoFor(color, mono)};
}

void TextWindow::SetFillChar(std::uint8_t ch) noexcept { FillChar = ch; }

void TextWindow::SetCursorXY(int x, int y) noexcept {
  CursorX = Byte(x + X1 - 1);
  CursorY = Byte(y + Y1 - 1);
  if (CurrentWindow == this) CursorTo(CursorX, CursorY);
}

void TextWindow::GetCursorXY(int& x, int& y) noexcept {
  int col = CursorX, row = CursorY;
  if (CurrentWindow == this) {
    col = CursorColumn();
    row = CursorRow();
  }
  x = col - X1 + 1;
  y = row - Y1 + 1;
}

bool TextWindow::IsDrawn() noexcept { return (WinOptions & StateDrawn) != 0; }

bool TextWindow::IsInFront() noexcept { return CurrentWindow == this; }

bool TextWindow::IsZoomed() noexcept { return (WinOptions & StateZoomed) != 0; }

WindowFrame* TextWindow::GetFrame() noexcept { return &Frame; }

WindowFrame* TextWindow::GetAltFrame() noexcept { return &AltFrame; }

WindowFrame* TextWindow::CurrentFrame() noexcept {
  return CurrentWindow == this || !HasOption(OptAltFrame) ? &Frame : &AltFrame;
}

void TextWindow::DrawContents() noexcept {}

void TextWindow::SetCurrent() noexcept { CurrentWindow = this; }

void TextWindow::Deactivate() noexcept {}

void TextWindow::SaveContents() noexcept {
  if (!HasOption(OptKeepContents)) return;
  ContentsBuffer.SaveScreen();
  ContentsBuffer.SetValid(1);
}

void TextWindow::SetScrollRanges(std::int32_t hMin, std::int32_t hMax, std::int32_t vMin,
                                 std::int32_t vMax) noexcept {
  ScrollRangesOn(IsDrawn() ? CurrentFrame() : nullptr, hMin, hMax, vMin, vMax);
}

void TextWindow::ScrollRangesOn(WindowFrame* shown, std::int32_t hMin, std::int32_t hMax, std::int32_t vMin,
                                std::int32_t vMax) noexcept {
  auto apply = [&](WindowFrame& f) {
    for (std::uint8_t side = fpTop; side <= fpRight; ++side) {
      if (f.BarOn(side) == nullptr) continue;
      const bool horizontal = side == fpTop || side == fpBottom;
      f.SetBarRange(side, horizontal ? hMin : vMin, horizontal ? hMax : vMax, &f == shown);
    }
  };
  apply(Frame);
  if (HasOption(OptAltFrame)) apply(AltFrame);
}

void TextWindow::SetScrollPositions(std::int32_t h, std::int32_t v) noexcept {
  ScrollPositionsOn(IsDrawn() ? CurrentFrame() : nullptr, h, v);
}

void TextWindow::ScrollPositionsOn(WindowFrame* shown, std::int32_t h, std::int32_t v) noexcept {
  auto apply = [&](WindowFrame& f) {
    for (std::uint8_t side = fpTop; side <= fpRight; ++side) {
      if (f.BarOn(side) == nullptr) continue;
      const std::int32_t value = side == fpTop || side == fpBottom ? h : v;
      // Only the frame on the screen writes its slider; the other one just
      // remembers the value for its next draw.
      if (&f == shown)
        f.SetSlider(side, value);
      else
        f.SetSliderQuiet(side, value);
    }
  };
  apply(Frame);
  if (HasOption(OptAltFrame)) apply(AltFrame);
}

void TextWindow::ShiftColumns(int n) noexcept {
  if (!IsDrawn()) {
    Error(errNotDrawn);
    return;
  }
  const int width = Width();
  const std::uint8_t attr = ChooseAttr(TextColors);
  if (n == 0) return;
  if (n >= width || -n >= width) {
    FillRect(X1, Y1, X2, Y2, attr, FillChar);
    return;
  }
  const bool shown = MouseHideSaving();
  for (int y = Y1; y <= Y2; ++y) {
    Cell* row = CellAt(X1, y);
    if (row == nullptr) continue;
    if (n > 0)
      MoveCells(row, row + n, width - n);
    else
      MoveCells(row - n, row, width + n);
  }
  if (n > 0)
    ClearRect(X1, Y1, X1 + n - 1, Y2, FillChar, attr);
  else
    ClearRect(X2 + n + 1, Y1, X2, Y2, FillChar, attr);
  MouseRestore(shown);
}

void TextWindow::ShiftRows(int n) noexcept {
  if (!IsDrawn()) {
    Error(errNotDrawn);
    return;
  }
  const int height = Height();
  const int width = Width();
  const std::uint8_t attr = ChooseAttr(TextColors);
  if (n == 0) return;
  if (n >= height || -n >= height) {
    FillRect(X1, Y1, X2, Y2, attr, FillChar);
    return;
  }
  const bool shown = MouseHideSaving();
  if (n > 0) {
    for (int y = Y2; y >= Y1 + n; --y) MoveCells(CellAt(X1, y - n), CellAt(X1, y), width);
    ClearRect(X1, Y1, X2, Y1 + n - 1, FillChar, attr);
  } else {
    for (int y = Y1; y <= Y2 + n; ++y) MoveCells(CellAt(X1, y - n), CellAt(X1, y), width);
    ClearRect(X1, Y2 + n + 1, X2, Y2, FillChar, attr);
  }
  MouseRestore(shown);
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

void TextWindow::AssignNumber() noexcept {}

void TextWindow::ProcessCommands() noexcept {}

void TextWindow::FetchCommand() noexcept {}

void TextWindow::InvokeHelp(std::uint16_t) noexcept {}

// ---- Non-virtual operations ----

ScreenRect TextWindow::FrameRect() const noexcept {
  if ((WinOptions & OptFramed) != 0) return ScreenRect{X1 - 1, Y1 - 1, X2 + 1, Y2 + 1};
  return ScreenRect{X1, Y1, X2, Y2};
}

ScreenRect TextWindow::Extent() const noexcept {
  ScreenRect e{X1, Y1, X2, Y2};
  UniteFrame(Frame, e);
  UniteFrame(AltFrame, e);
  return e;
}

ScreenRect TextWindow::CoveredRect() const noexcept { return Unite(Frame.CoveredRect(), AltFrame.CoveredRect()); }

ScreenRect TextWindow::CoveredRectAt(int fx1, int fy1, int fx2, int fy2) const noexcept {
  return Unite(Frame.CoveredRectAt(fx1, fy1, fx2, fy2), AltFrame.CoveredRectAt(fx1, fy1, fx2, fy2));
}

void TextWindow::FillRect(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t ch) noexcept {
  const bool shown = MouseHideSaving();
  ClearRect(x1, y1, x2, y2, ch, attr);
  MouseRestore(shown);
}

void TextWindow::SetCursorType(std::uint8_t t) noexcept {
  CursorType = t;
  if (CurrentWindow == this) SetCursorKind(t);
}

void TextWindow::ClearInterior() noexcept {
  FillRect(X1, Y1, X2, Y2, ChooseAttr(TextColors), FillChar);
  SetCursorXY(1, 1);
}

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
  RectSaveBuffer cover, contents;
  if (newCover && !cover.Init(Byte(cr.X1), Byte(cr.Y1), Byte(cr.X2), Byte(cr.Y2))) {
    Error(errNoMemory);
    return;
  }
  if (newContents && !contents.Init(Byte(nx1), Byte(ny1), Byte(nx2), Byte(ny2))) {
    cover.Done();
    Error(errNoMemory);
    return;
  }

  const bool drawn = IsDrawn();
  // A drawn window is erased and drawn again in an off-screen copy of the
  // screen, which then goes to the display in one copy, so that the screen
  // never shows the window half moved. While a rearrangement of the stack
  // runs, output already goes into such a copy and no second one is made.
  // The window never leaves the display, so ShowHook and HideHook are not
  // called for a move.
  const bool offScreen = drawn && OnPhysicalScreen;
  ScreenBuffer buffer;
  if (offScreen && !buffer.Init(ScreenHeight, ScreenWidth)) {
    cover.Done();
    contents.Done();
    Error(errNoMemory);
    return;
  }
  if (offScreen) {
    // The cursor kind can only be read back while output goes to the
    // display; the erase below then keeps what is saved here.
    if (CurrentWindow == this) SaveState();
    SetCursorKind(3);
    buffer.GrabFromScreen(1, 1);
    buffer.Redirect();  // a buffer of the screen's size is always accepted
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
    CoverBuffer.TakeOver(cover);
  } else {
    CoverBuffer.SetRect(Byte(nx1 - f), Byte(ny1 - f), Byte(nx2 + f), Byte(ny2 + f));
  }
  if (newContents) {
    // The saved interior goes with the window when its size is unchanged.
    if (sameSize && ContentsBuffer.IsValid()) {
      MoveCells(ContentsBuffer.Cells, contents.Cells, ContentsBuffer.CellCount());
      contents.SetValid(1);
    }
    ContentsBuffer.TakeOver(contents);
  } else {
    ContentsBuffer.SetRect(Byte(nx1), Byte(ny1), Byte(nx2), Byte(ny2));
  }
  cover.Done();
  contents.Done();
  KeepCursorAfterMove(oldX1, oldY1, oldX2, oldY2);
  // The children keep their place in the interior; the draw below draws
  // them whole at the new place.
  if (family != nullptr) family->AfterMove(*this, nx1 - oldX1, ny1 - oldY1);
  if (drawn) DrawCore();
  if (offScreen) {
    buffer.Unredirect();
    buffer.PutToScreen(1, 1);
    buffer.Done();
    // Drawing off the screen leaves the cursor hidden; the current window
    // shows its own kind again.
    if (CurrentWindow != nullptr) CurrentWindow->SetCursorType(CurrentWindow->CursorType);
    ScreenWrittenBack();
  }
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

// ---- Drawing steps ----

void TextWindow::RecordScreenState() noexcept {
  const CursorState cs = GetCursorState();
  SavedCursorPos = cs.Pos;
  if (OnPhysicalScreen)
    SavedCursorShape = cs.Shape;
  else if (CurrentWindow != nullptr)
    SavedCursorShape = RawShapeOf(CurrentWindow->CursorType);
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
  SetCursorKind(3);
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
  SetCursorKind(3);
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
    SetCursorKind(3);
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
  SetCursorState(CursorState{SavedCursorPos, OnPhysicalScreen ? SavedCursorShape : static_cast<std::uint16_t>(0x2000)});
}

// ---- Errors ----

ErrorCode TextWindow::TakeWindowError() noexcept {
  ErrorCode e = LastError;
  if (e != 0) {
    LastError = 0;
    return e;
  }
  if ((e = Frame.TakeError()) != 0) return e;
  if ((e = AltFrame.TakeError()) != 0) return e;
  if ((e = CoverBuffer.TakeError()) != 0) return e;
  return ContentsBuffer.TakeError();
}

ErrorCode TextWindow::PeekWindowError() noexcept {
  if (LastError != 0) return LastError;
  if (const ErrorCode e = Frame.PeekError(); e != 0) return e;
  if (const ErrorCode e = AltFrame.PeekError(); e != 0) return e;
  if (const ErrorCode e = CoverBuffer.PeekError(); e != 0) return e;
  return ContentsBuffer.PeekError();
}

// ---- Mouse ----

void TextWindow::MouseHit(int x, int y) noexcept {
  HotSpotValue = 0;
  HotSpotKind = 0;
  WindowFrame* f = CurrentFrame();
  const ScreenRect r = f->GetRect();
  std::uint8_t area;
  if (x >= X1 && x <= X2 && y >= Y1 && y <= Y2)
    area = 8;
  else if (x > r.X1 && x < r.X2 && y > r.Y1 && y < r.Y2)
    area = 9;
  else if (x < r.X1 || x > r.X2 || y < r.Y1 || y > r.Y2)
    area = 10;
  else if (x == r.X1)
    area = y == r.Y1 ? fpTopLeft : y == r.Y2 ? fpBottomLeft : fpLeft;
  else if (x == r.X2)
    area = y == r.Y1 ? fpTopRight : y == r.Y2 ? fpBottomRight : fpRight;
  else
    area = y == r.Y1 ? fpTop : fpBottom;
  MouseArea = area;

  std::uint8_t kind = 0;
  if (f->HitHotSpot(x, y, kind) != nullptr) {
    HotSpotKind = kind;
    if (kind == 5 && area >= fpTop && area <= fpRight) {
      if (const ScrollBar* bar = f->BarOn(area); bar != nullptr)
        HotSpotValue = static_cast<std::uint32_t>(bar->ValueAtCell(area <= fpBottom ? x : y));
    }
  }
}
