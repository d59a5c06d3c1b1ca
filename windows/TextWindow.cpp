// The text window: construction, destruction, and the plain forms of the
// family's operations. The moves are in TextWindowMove.cpp; the drawing
// steps DrawCore / EraseCore / SaveState / RestoreState that the stacked
// window builds on, and the screen state they record and give back, are in
// WindowDrawing.cpp.
//
// All coordinates are absolute and 1-based unless said otherwise.
#include "windows/TextWindow.hpp"

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/WindowErrors.hpp"

void NoWindowHook(TextWindow&) noexcept {}

namespace {
std::uint8_t Byte(int v) noexcept { return static_cast<std::uint8_t>(v); }

// The result is the bounding box, so it can hold cells that lie in neither rectangle: (1,1)-(3,3)
// with (5,2)-(6,8) gives (1,1)-(6,8). Neither argument is tested for being empty.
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
    // A shadow without cells has an inverted rectangle. Unite would still stretch the extent
    // towards its corners, so it is left out.
    if (s.X2 >= s.X1 && s.Y2 >= s.Y1) extent = Unite(extent, s);
  }
}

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
  SavedCursorShape = ShapeOfKind(ckNormal);
  // This also clears StateDrawn, so a Done on the failure paths below does not try to erase a
  // window that was never drawn.
  WinOptions = 0;

  if (!WindowArea::Init(x1, y1, x2, y2)) return false;
  if (x1 < 1 || y1 < 1 || x2 > ScreenWidth || y2 > ScreenHeight) {
    Done();
    ConstructionStatus = errBadRect;
    return false;
  }
  MaxWidth = LimitX2 = ScreenWidth;
  MaxHeight = LimitY2 = ScreenHeight;

  TextColors = colors[palWindowText];
  // The options must be stored before the frame set-up: FrameRect and SetUpFramesAndBuffers both
  // read them to choose the outer rectangle and the buffers.
  WinOptions = options;
  FillChar = DefaultFillChar;
  LastError = 0;
  MouseArea = maOutside;
  HotSpotKind = 0;
  HotSpotValue = 0;

  // An interior that passed the test above can still fail here: with OptFramed, one starting at
  // 1,1 has its frame at 0,0, which SetUpFramesAndBuffers rejects with errBadRect.
  const ScreenRect fr = FrameRect();
  const FrameChars& chars = HasOption(OptFramed) ? DefaultFrameChars : NoFrameChars;
  const ErrorCode code = SetUpFramesAndBuffers(fr.X1, fr.Y1, fr.X2, fr.Y2, chars, colors);
  if (code != 0) {
    // The code is already held in a local and is stored after Done, so the tear-down cannot
    // replace it.
    Done();
    ConstructionStatus = ErrorProper(code);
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
  // The range is tested while the values are still ints. Byte keeps only the low eight bits and
  // would turn 256 into 0.
  if (fx1 < 1 || fy1 < 1 || fx2 > ScreenWidth || fy2 > ScreenHeight) return errBadRect;
  // The cover is set up here only when the window saves what it covers and does not leave that to
  // the draw (OptCoverOnDraw).
  if (!HasOption(OptNoCoverSave) && !HasOption(OptCoverOnDraw)) {
    if (!CoverBuffer.Init(Byte(fx1), Byte(fy1), Byte(fx2), Byte(fy2))) return ConstructionStatus;
  }
  // The parts report the reason for a failed Init in the global ConstructionStatus, so it is read
  // at once, before another Init can overwrite it.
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
  // The erase comes first, while the frames and the cover buffer still exist. ForgetWindow follows
  // before any part is destroyed, so that no global is left pointing at a half-destroyed window.
  if (IsDrawn()) Erase();
  ForgetWindow();
  AltFrame.Done();
  Frame.Done();
  ContentsBuffer.Done();
  CoverBuffer.Done();
  WindowArea::Done(dispose);
}

// ---- The table of virtual operations, plain forms ----

void TextWindow::ClearErrors() noexcept {
  // Each call takes one error from one source, so the loop runs until nothing is left: with codes
  // in both LastError and Frame it takes two and stops on the third call. The second loop goes
  // through the virtual TakeError, which a higher level may replace.
  while (TakeWindowError() != 0) {
  }
  while (TakeError() != 0) {
  }
}

bool TextWindow::Overlaps(TextWindow& other) noexcept {
  const ScreenRect a = Extent();
  const ScreenRect b = other.Extent();
  // The rectangles are apart when one ends before the other begins on either axis. The comparisons
  // are strict because the bounds are inclusive: an extent ending in column 10 overlaps one
  // starting in column 10, but not one starting in 11.
  return !(b.X2 < a.X1 || a.X2 < b.X1 || b.Y2 < a.Y1 || a.Y2 < b.Y1);
}

void TextWindow::Draw() noexcept {
  // A window already on the screen is never passed to DrawCore from here; it repaints its
  // contents, and only when in front, since painting from behind could write over the windows
  // above it.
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

// There is room for one code only, so a new error replaces one that has not been taken yet.
void TextWindow::Error(ErrorCode code) noexcept { LastError = code; }

ErrorCode TextWindow::TakeError() noexcept {
  const ErrorCode e = LastError;
  LastError = 0;
  return e;
}

ErrorCode TextWindow::PeekError() noexcept { return LastError; }

void TextWindow::SetTextColors(std::uint8_t color, std::uint8_t mono) noexcept {
  TextColors = ColorPair{color, MonoFor(color, mono)};
}

void TextWindow::SetFillChar(std::uint8_t ch) noexcept { FillChar = ch; }

void TextWindow::SetCursorXY(int x, int y) noexcept {
  // With X1 = 10, window column 1 becomes screen column 10. The position is stored even when the
  // window is not current; the screen's cursor belongs to the CurrentWindow and is moved only for
  // that one.
  CursorX = Byte(x + X1 - 1);
  CursorY = Byte(y + Y1 - 1);
  if (CurrentWindow == this) CursorTo(CursorX, CursorY);
}

void TextWindow::GetCursorXY(int& x, int& y) noexcept {
  int col = CursorX, row = CursorY;
  // For the current window the screen's cursor is the true one, since output can move it without
  // updating CursorX and CursorY. With X1 = 10, screen column 12 is reported as 3.
  if (CurrentWindow == this) {
    col = CursorColumn();
    row = CursorRow();
  }
  x = col - X1 + 1;
  y = row - Y1 + 1;
}

// The state bits share WinOptions with the options, so assigning the whole field on a drawn window
// would lose its drawn and zoomed state.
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
  // The buffer is marked valid only after the cells have been copied into it.
  ContentsBuffer.SetValid(1);
}

void TextWindow::SetScrollRanges(std::int32_t hMin, std::int32_t hMax, std::int32_t vMin, std::int32_t vMax) noexcept {
  // Null matches neither frame, so for a window that is not drawn both frames store the ranges and
  // none writes to the screen.
  ScrollRangesOn(IsDrawn() ? CurrentFrame() : nullptr, hMin, hMax, vMin, vMax);
}

void TextWindow::ScrollRangesOn(WindowFrame* shown, std::int32_t hMin, std::int32_t hMax, std::int32_t vMin,
                                std::int32_t vMax) noexcept {
  auto apply = [&](WindowFrame& f) {
    // The loop relies on the four sides being numbered without a gap from fpTop to fpRight; sides
    // without a bar are skipped.
    for (std::uint8_t side = fpTop; side <= fpRight; ++side) {
      if (f.BarOn(side) == nullptr) continue;
      const bool horizontal = side == fpTop || side == fpBottom;
      f.SetBarRange(side, horizontal ? hMin : vMin, horizontal ? hMax : vMax, &f == shown);
    }
  };
  apply(Frame);
  // CurrentFrame never returns AltFrame without OptAltFrame, so its bars need no values then.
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
  // No cell would survive such a shift, so the interior is simply filled. This also keeps the
  // counts below above zero. FillRect hides the mouse pointer itself, which is why this return
  // comes before the hiding.
  if (n >= width || -n >= width) {
    FillRect(X1, Y1, X2, Y2, attr, FillChar);
    return;
  }
  const bool shown = MouseHideSaving();
  for (int y = Y1; y <= Y2; ++y) {
    Cell* row = CellAt(X1, y);
    if (row == nullptr) continue;
    // Positive n shifts right, negative n left. With a width of 10 and n = 3, the first 7 cells
    // move to columns 4 to 10 and columns 1 to 3 are cleared; with n = -3, cells 4 to 10 move to 1
    // to 7 and the last 3 are cleared. Source and target overlap within the row, so MoveCells has
    // to cope with that.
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
    // Moving down goes from the bottom row up, so each row is read before it is overwritten. With
    // rows 5 to 10 and n = 2, row 10 takes row 8 and finally row 7 takes row 5; then 5 and 6 are
    // cleared. From the top down, row 9 would receive row 5 again.
    for (int y = Y2; y >= Y1 + n; --y) MoveCells(CellAt(X1, y - n), CellAt(X1, y), width);
    ClearRect(X1, Y1, X2, Y1 + n - 1, FillChar, attr);
  } else {
    // Here n is negative, so y - n lies below y and the order is reversed. With rows 5 to 10 and n
    // = -2, row 5 takes row 7, row 8 takes row 10, and rows 9 and 10 are cleared.
    for (int y = Y1; y <= Y2 + n; ++y) MoveCells(CellAt(X1, y - n), CellAt(X1, y), width);
    ClearRect(X1, Y2 + n + 1, X2, Y2, FillChar, attr);
  }
  MouseRestore(shown);
}

void TextWindow::AssignNumber() noexcept {}

void TextWindow::ProcessCommands() noexcept {}

void TextWindow::FetchCommand() noexcept {}

void TextWindow::InvokeHelp(std::uint16_t) noexcept {}

InteractiveWindow* TextWindow::CommandWindow() noexcept { return nullptr; }

// ---- Non-virtual operations ----

ScreenRect TextWindow::FrameRect() const noexcept {
  // This is worked out from the options and the interior, not from Frame, so Init can call it
  // before Frame is set up.
  if ((WinOptions & OptFramed) != 0) return ScreenRect{X1 - 1, Y1 - 1, X2 + 1, Y2 + 1};
  return ScreenRect{X1, Y1, X2, Y2};
}

ScreenRect TextWindow::Extent() const noexcept {
  ScreenRect e{X1, Y1, X2, Y2};
  UniteFrame(Frame, e);
  // Both frames count whichever is showing, so the extent does not change when the window gains or
  // loses the current role.
  UniteFrame(AltFrame, e);
  return e;
}

ScreenRect TextWindow::CoveredRect() const noexcept { return Unite(Frame.CoveredRect(), AltFrame.CoveredRect()); }

ScreenRect TextWindow::CoveredRectAt(int fx1, int fy1, int fx2, int fy2) const noexcept {
  return Unite(Frame.CoveredRectAt(fx1, fy1, fx2, fy2), AltFrame.CoveredRectAt(fx1, fy1, fx2, fy2));
}

void TextWindow::FillRect(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t ch) noexcept {
  const bool shown = MouseHideSaving();
  // ClearRect takes the character before the attribute, the reverse of FillRect. Both are bytes,
  // so the compiler does not notice a swap.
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

// ---- Errors ----

ErrorCode TextWindow::TakeWindowError() noexcept {
  // One error is taken per call and the later sources keep theirs for the next calls. LastError is
  // read directly, not through the virtual TakeError.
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
  // The order must match TakeWindowError, so that the code read here is the one the next take
  // returns.
  if (LastError != 0) return LastError;
  if (const ErrorCode e = Frame.PeekError(); e != 0) return e;
  if (const ErrorCode e = AltFrame.PeekError(); e != 0) return e;
  if (const ErrorCode e = CoverBuffer.PeekError(); e != 0) return e;
  return ContentsBuffer.PeekError();
}

// ---- Mouse ----

void TextWindow::MouseHit(int x, int y) noexcept {
  // Cleared first, so a position without a hot spot does not keep the result of the previous hit.
  HotSpotValue = 0;
  HotSpotKind = 0;
  WindowFrame* f = CurrentFrame();
  const ScreenRect r = f->GetRect();
  std::uint8_t area;
  // The interior is tested first because without a frame its edge is also the frame rectangle's
  // edge, and those cells must count as interior. Once the inside and outside are ruled out, the
  // position lies on the frame's edge: for a frame (9,4)-(21,11), 9,4 is fpTopLeft, 9,7 is fpLeft
  // and 15,11 is fpBottom.
  if (x >= X1 && x <= X2 && y >= Y1 && y <= Y2)
    area = maInterior;
  else if (x > r.X1 && x < r.X2 && y > r.Y1 && y < r.Y2)
    area = maInsideFrame;
  else if (x < r.X1 || x > r.X2 || y < r.Y1 || y > r.Y2)
    area = maOutside;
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
    // BarOn is asked only for a side, never for a corner. The bars up to fpBottom run along x and
    // the others along y, so this depends on top and bottom being numbered before left and right.
    if (kind == 5 && area >= fpTop && area <= fpRight) {
      if (const ScrollBar* bar = f->BarOn(area); bar != nullptr)
        HotSpotValue = static_cast<std::uint32_t>(bar->ValueAtCell(area <= fpBottom ? x : y));
    }
  }
}
