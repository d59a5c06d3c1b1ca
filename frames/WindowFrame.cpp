// The frame: border, headers, decorations. The outer rectangle is 1-based
// and absolute; headers and decorations get it passed in when they are
// drawn or moved.
#include "frames/WindowFrame.hpp"

#include <algorithm>

#include "base/ErrorCodes.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"

namespace {
// Holds a text-mode window border together with the headers, scroll bars, shadows and hot spots it
// owns, and draws or moves them as a unit. Init sets the rectangle, colours and characters;
// headers and decorations are added after that, because Init empties the lists. Draw paints the
// border, headers, bars and shadows in that order, while SetRect only updates positions and leaves
// the painting to the caller. Moves are worked out from the old and the new rectangle together.
// Lack of memory is left in LastError until TakeError collects it.
bool IsSide(std::uint8_t side) noexcept { return side >= fpTop && side <= fpRight; }
}  // namespace

void WindowFrame::ReleaseParts() noexcept {
  Headers.Done();
  Shadows.Done();
  HotSpots.Done();
  for (ScrollBar*& bar : ScrollBars) {
    if (bar != nullptr) bar->Done(true);
    // Clearing the slot lets this method run again, as when Done is called twice or InitEmpty
    // follows Done, without destroying the same bar a second time.
    bar = nullptr;
  }
}

void WindowFrame::InitEmpty() noexcept {
  // The C++ constructor left the lists empty, so destroying what they hold
  // is always safe; it keeps a second InitEmpty from leaking.
  ReleaseParts();
  Headers.Init();
  Shadows.Init();
  HotSpots.Init();
  LastError = 0;
}

bool WindowFrame::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const FrameChars& chars,
                       const ColorPalette& colors) noexcept {
  // Init can be repeated on a frame already in use. Whatever was added before is destroyed here,
  // so pointers to its headers and decorations are dead afterwards.
  InitEmpty();
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  FrameColors = colors[palFrame];
  HeaderColors = colors[palFrameHeader];
  ExtraColors = colors[palFrameExtra];
  Chars = chars;
  HasBorder = false;
  for (int i = 0; i < 8; ++i)
    if (Chars.Drawn(i)) HasBorder = true;
  // With a border, opposite sides need a cell each, hence two; without one a single cell is
  // enough.
  MinWidth = MinHeight = HasBorder ? 2 : 1;
  MaxWidth = ScreenWidth;
  MaxHeight = ScreenHeight;
  // DrawShadows clips to these four limits; the border and header drawing here does not consult
  // them.
  LimitX1 = 1;
  LimitY1 = 1;
  LimitX2 = ScreenWidth;
  LimitY2 = ScreenHeight;
  ConstructionStatus = 0;
  return true;
}

void WindowFrame::Done(bool dispose) noexcept {
  ReleaseParts();
  FrameArea::Done(dispose);
}

void WindowFrame::SetFrameColor(std::uint8_t color, std::uint8_t mono) noexcept {
  FrameColors = ColorPair{color, MonoFor(color, mono)};
}

void WindowFrame::SetError(ErrorCode code) noexcept { LastError = code; }

// Reading clears the error, so a second call returns 0; PeekError is the one to use when the error
// must stay recorded.
ErrorCode WindowFrame::TakeError() noexcept {
  const ErrorCode code = LastError;
  LastError = 0;
  return code;
}

ErrorCode WindowFrame::PeekError() noexcept { return LastError; }

void WindowFrame::Draw() noexcept {
  DrawNoShadows();
  DrawShadows();
}

void WindowFrame::DrawNoShadows() noexcept {
  // Both ends are inclusive: a frame (10,3)-(15,7) gives w = 6 and h = 5, so the top run covers
  // the 4 columns 11 to 14 and the sides cover the 3 rows 4 to 6.
  const int w = X2 - X1 + 1;
  const int h = Y2 - Y1 + 1;
  const std::uint8_t attr = ChooseAttr(FrameColors);
  const bool wasShown = MouseHideSaving();
  if (Chars.Drawn(fpTop)) RepeatAt(w - 2, Chars[fpTop], Y1, X1 + 1, attr);
  if (Chars.Drawn(fpBottom)) RepeatAt(w - 2, Chars[fpBottom], Y2, X1 + 1, attr);
  // With one or two rows there is no cell between the corners for a side, and h - 2 would not be a
  // usable length.
  if (h > 2) {
    if (Chars.Drawn(fpLeft)) WriteDown(CharString(static_cast<char>(Chars[fpLeft]), h - 2), Y1 + 1, X1, attr);
    if (Chars.Drawn(fpRight)) WriteDown(CharString(static_cast<char>(Chars[fpRight]), h - 2), Y1 + 1, X2, attr);
  }
  if (Chars.Drawn(fpTopLeft)) RepeatAt(1, Chars[fpTopLeft], Y1, X1, attr);
  if (Chars.Drawn(fpTopRight)) RepeatAt(1, Chars[fpTopRight], Y1, X2, attr);
  // On a one-row frame Y1 equals Y2, so these corners replace the top ones just written.
  if (Chars.Drawn(fpBottomLeft)) RepeatAt(1, Chars[fpBottomLeft], Y2, X1, attr);
  if (Chars.Drawn(fpBottomRight)) RepeatAt(1, Chars[fpBottomRight], Y2, X2, attr);
  // The mouse comes back before the headers are drawn, since each header hides it for itself.
  MouseRestore(wasShown);
  for (ListNode* n = Headers.First(); n != nullptr; n = Headers.Next(n))
    static_cast<FrameHeader*>(n)->Draw(X1, Y1, X2, Y2, HasBorder);
  for (ScrollBar* bar : ScrollBars)
    if (bar != nullptr) bar->Draw();
}

// Only the four sides count, not the corners. The frame (10,3)-(15,7) without a top side has the
// interior (11,3)-(14,6), even if its top corners are drawn.
ScreenRect WindowFrame::InnerRect() const noexcept {
  return {X1 + (Chars.Drawn(fpLeft) ? 1 : 0), Y1 + (Chars.Drawn(fpTop) ? 1 : 0), X2 - (Chars.Drawn(fpRight) ? 1 : 0),
          Y2 - (Chars.Drawn(fpBottom) ? 1 : 0)};
}

void WindowFrame::PutHeader(std::string_view text, HeaderKind kind) noexcept {
  PutHeaderColored(text, kind, HeaderColors.Color, HeaderColors.Mono);
}

// An hkEdgeLine header added here gets anchor fpTopLeft, which names no
// side: it is kept but never drawn and never rebuilt. Edge lines are meant
// to be built with their side as anchor.
void WindowFrame::PutHeaderColored(std::string_view text, HeaderKind kind, std::uint8_t color,
                                   std::uint8_t mono) noexcept {
  FrameHeader* h = NewNode<FrameHeader>(text, color, mono, std::int16_t{0}, std::int16_t{0}, kind, fpTopLeft);
  if (h == nullptr) {
    SetError(errNoMemory);
    return;
  }
  // Placing uses the current rectangle, so the frame needs its coordinates before headers are
  // added; SetRect places them again later.
  h->Place(X1, Y1, X2, Y2, HasBorder);
  Headers.Append(h);
}

// An edge line's offsets count from the top left corner, so they are first turned into p, the
// distance from the line's own side, and then back for the new rectangle. A bottom line with DY 6
// on (11,5)-(40,12) has p = 6 - 7 = -1; on (5,3)-(54,14) it gets dy = -1 + 11 = 10, still one row
// above the bottom.
bool WindowFrame::EdgeLineAt(const FrameHeader& h, const ScreenRect& old, const ScreenRect& now, int& length, int& dx,
                             int& dy) noexcept {
  const bool across = h.Anchor == fpTop || h.Anchor == fpBottom;
  int p;
  switch (h.Anchor) {
    case fpTop:
      p = h.DY;
      break;
    case fpBottom:
      p = h.DY - (old.Y2 - old.Y1);
      break;
    case fpLeft:
      p = h.DX;
      break;
    case fpRight:
      p = h.DX - (old.X2 - old.X1);
      break;
    default:
      // The outputs stay untouched here. CoveredRectAt ignores the result and counts on keeping
      // the values it started with.
      return false;  // no side named
  }
  // A reversed rectangle, such as X1 = 10 and X2 = 5, would give -4 and is taken as length 0.
  length = std::clamp(across ? now.X2 - now.X1 + 1 : now.Y2 - now.Y1 + 1, 0, 255);
  // The offset along the side is always 0, so the line starts at the corner and spans the full
  // side.
  dx = 0;
  dy = 0;
  switch (h.Anchor) {
    case fpTop:
      dy = p;
      break;
    case fpBottom:
      dy = p + (now.Y2 - now.Y1);
      break;
    case fpLeft:
      dx = p;
      break;
    default:
      dx = p + (now.X2 - now.X1);
      break;
  }
  return true;
}

namespace {
ScreenRect Unite(const ScreenRect& a, const ScreenRect& b) noexcept {
  // An empty b must not take part: (1,1)-(0,0) covers no cell, yet its corner would stretch a
  // frame at (10,3) up to (1,1).
  if (b.X2 < b.X1 || b.Y2 < b.Y1) return a;
  return {std::min(a.X1, b.X1), std::min(a.Y1, b.Y1), std::max(a.X2, b.X2), std::max(a.Y2, b.Y2)};
}
}  // namespace

ScreenRect WindowFrame::CoveredRect() const noexcept {
  ScreenRect r = GetRect();
  for (ListNode* n = Headers.First(); n != nullptr; n = Headers.Next(n)) {
    const auto* h = static_cast<const FrameHeader*>(n);
    r = Unite(r, h->DrawnRectWith(h->DX, h->DY, static_cast<int>(h->TextView().size()), X1, Y1, X2, Y2, HasBorder));
  }
  return r;
}

ScreenRect WindowFrame::CoveredRectAt(int x1, int y1, int x2, int y2) const noexcept {
  const ScreenRect now{x1, y1, x2, y2};
  ScreenRect r = now;
  for (ListNode* n = Headers.First(); n != nullptr; n = Headers.Next(n)) {
    const auto* h = static_cast<const FrameHeader*>(n);
    int length = static_cast<int>(h->TextView().size()), dx = h->DX, dy = h->DY;
    // As SetRect leaves the header: fixed ones as they are, edge lines
    // rebuilt to the new side, the others placed again.
    if (h->Kind == hkEdgeLine)
      EdgeLineAt(*h, GetRect(), now, length, dx, dy);
    else
      h->PlacedOffsets(x1, y1, x2, y2, HasBorder, dx, dy);
    r = Unite(r, h->DrawnRectWith(dx, dy, length, x1, y1, x2, y2, HasBorder));
  }
  return r;
}

// Reads the old text as a pattern: first character, fill character, last character. "[==]" rebuilt
// to length 50 becomes "[", 48 times "=", and "]"; a single "*" fills the whole line.
bool WindowFrame::RebuildEdgeLine(FrameHeader& h, const ScreenRect& old) noexcept {
  int len = 0, dx = 0, dy = 0;
  if (!EdgeLineAt(h, old, GetRect(), len, dx, dy)) return true;  // no side named: left alone
  const std::string_view oldText = h.TextView();
  // An empty old text has no character to repeat; a blank line stands in.
  const char fill = oldText.size() >= 2 ? oldText[1] : oldText.size() == 1 ? oldText[0] : ' ';
  // The new line gets a buffer of its own, because oldText still looks into the header that
  // SetText is about to change.
  PString line = CharString(fill, len);
  // Up to two cells hold fill only, so "[==]" shrinks to "==", and the next rebuild takes its
  // pattern from that.
  if (len > 2 && !oldText.empty()) {
    line.Data[0] = oldText.front();
    line.Data[len - 1] = oldText.back();
  }
  return h.SetText(line.View(), static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
}

void WindowFrame::SetRect(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) noexcept {
  // Taken before the coordinates change, since edge lines and decorations are moved by comparing
  // both rectangles.
  const ScreenRect old = GetRect();
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  for (ListNode* n = Headers.First(); n != nullptr; n = Headers.Next(n)) {
    auto* h = static_cast<FrameHeader*>(n);
    if (h->Kind == hkFixed) continue;
    if (h->Kind != hkEdgeLine) {
      h->Place(X1, Y1, X2, Y2, HasBorder);
    } else if (!RebuildEdgeLine(*h, old)) {
      SetError(errNoMemory);
      // By now the rectangle and the headers earlier in the list are new, while later headers and
      // the decorations keep their old state.
      return;
    }
  }
  if (!MoveDecorations(old)) SetError(errNoMemory);
}

bool WindowFrame::MoveDecorations(const ScreenRect& old) noexcept {
  const ScreenRect now = GetRect();
  const int dX1 = now.X1 - old.X1, dY1 = now.Y1 - old.Y1;
  const int dX2 = now.X2 - old.X2, dY2 = now.Y2 - old.Y2;
  // Top and bottom bars follow their row and stretch with X1 and X2; left
  // and right bars follow their column and stretch with Y1 and Y2.
  if (ScrollBar* b = ScrollBars[fpTop - fpTop]) b->MoveBy(dY1, dX1, dX2);
  // From (11,5)-(40,12) to (5,3)-(54,14) a bottom bar gets 2 for its row, and -6 and 14 for its
  // two ends.
  if (ScrollBar* b = ScrollBars[fpBottom - fpTop]) b->MoveBy(dY2, dX1, dX2);
  if (ScrollBar* b = ScrollBars[fpLeft - fpTop]) b->MoveBy(dX1, dY1, dY2);
  if (ScrollBar* b = ScrollBars[fpRight - fpTop]) b->MoveBy(dX2, dY1, dY2);

  const int dWidth = (now.X2 - now.X1) - (old.X2 - old.X1);
  const int dHeight = (now.Y2 - now.Y1) - (old.Y2 - old.Y1);
  for (ListNode* n = Shadows.First(); n != nullptr; n = Shadows.Next(n)) {
    auto* s = static_cast<Shadow*>(n);
    int w = s->Width, h = s->Height;
    // Only the size is adjusted; the position follows by itself, because DrawShadows hands each
    // shadow the current rectangle.
    if (s->Side == fpTop || s->Side == fpBottom) w += dWidth;
    if (s->Side == fpLeft || s->Side == fpRight) h += dHeight;
    if (!s->Resize(w, h)) return false;
  }
  for (ListNode* n = HotSpots.First(); n != nullptr; n = HotSpots.Next(n))
    static_cast<HotSpot*>(n)->FollowFrame(old, now, HasBorder);
  return true;
}

void WindowFrame::DrawShadows() noexcept {
  const ScreenRect limits{LimitX1, LimitY1, LimitX2, LimitY2};
  for (ListNode* n = Shadows.First(); n != nullptr; n = Shadows.Next(n))
    static_cast<Shadow*>(n)->Draw(GetRect(), limits);
}

// Shadows are put back last to first, so that overlapping shadows give
// back the screen as it was before the first of them.
void WindowFrame::EraseShadows() noexcept {
  for (ListNode* n = Shadows.Last(); n != nullptr; n = Shadows.Prev(n)) static_cast<Shadow*>(n)->Erase();
}

// The slider and range methods all look their bar up here, so a side out of range and an empty
// slot both make them do nothing.
ScrollBar* WindowFrame::BarOn(std::uint8_t side) const noexcept {
  return IsSide(side) ? ScrollBars[side - fpTop] : nullptr;
}

void WindowFrame::SetSlider(std::uint8_t side, std::int32_t value) noexcept {
  if (ScrollBar* b = BarOn(side)) b->SetSlider(value);
}

void WindowFrame::SetSliderQuiet(std::uint8_t side, std::int32_t value) noexcept {
  if (ScrollBar* b = BarOn(side)) b->SetSliderQuiet(value);
}

void WindowFrame::ForgetSlider(std::uint8_t side) noexcept {
  if (ScrollBar* b = BarOn(side)) b->ForgetSlider();
}

void WindowFrame::ForgetSliders() noexcept {
  for (std::uint8_t side = fpTop; side <= fpRight; ++side) ForgetSlider(side);
}

void WindowFrame::SetBarRange(std::uint8_t side, std::int32_t low, std::int32_t high, bool redraw) noexcept {
  if (ScrollBar* b = BarOn(side)) b->SetBarRange(low, high, redraw);
}

HotSpot* WindowFrame::HitHotSpot(int col, int row, std::uint8_t& kind) const noexcept {
  for (ListNode* n = HotSpots.First(); n != nullptr; n = HotSpots.Next(n)) {
    auto* spot = static_cast<HotSpot*>(n);
    // Where spots overlap, the one added first takes the cell.
    if (spot->HitTest(col, row, X1, Y1, X2, Y2, kind)) return spot;
  }
  return nullptr;
}

void WindowFrame::SetScrollBar(std::uint8_t side, ScrollBar* bar) noexcept {
  if (!IsSide(side)) {
    // Ownership passes to the frame even for a bad side, so the caller must not use the bar after
    // this call.
    if (bar != nullptr) bar->Done(true);
    return;
  }
  ScrollBar*& slot = ScrollBars[side - fpTop];
  // Installing the bar that is already there must not destroy it, or the slot would point at a
  // dead object. A null bar simply removes the present one.
  if (slot != nullptr && slot != bar) slot->Done(true);
  slot = bar;
}
