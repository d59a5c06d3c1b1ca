// Scroll-bar arithmetic and drawing. Positions along the bar are absolute
// screen columns (horizontal) or rows (vertical), 1-based; the track is
// First + 1 .. Last - 1.
//
// The products of the slider arithmetic are formed in 64 bits: a range as
// wide as the whole 32-bit span would overflow a 32-bit product.
#include "frames/ScrollBar.hpp"

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"

// Maps values to track cells and back, and keeps the slider on screen in step with the stored
// value. Slider caches the cell for Value, so it is recomputed whenever the value, the range or
// the bar's position changes. The shown flag records whether the slider was written, which decides
// if an old cell may be overwritten with track. Init must come first, since the other methods rely
// on its geometry, characters and colours.
bool ScrollBar::Init(bool vertical, int fixed, int first, int last, std::int32_t minValue, std::int32_t maxValue,
                     const ScrollBarChars& chars, ColorPair sliderColors, ColorPair trackColors,
                     ColorPair arrowColors) noexcept {
  Flags = vertical ? sbVertical : 0;
  Fixed = fixed;
  First = first;
  Last = last;
  MinValue = minValue;
  MaxValue = maxValue;
  Value = minValue;
  Chars = chars;
  SliderColors = sliderColors;
  TrackColors = trackColors;
  ArrowColors = arrowColors;
  Slider = SliderCell(Value);
  ConstructionStatus = 0;
  return true;
}

// Rounds down, so only the maximum reaches the last cell: on track 11..20 with range 0..100, 99
// gives 99 * 9 / 100 = 8, cell 19.
int ScrollBar::SliderCell(std::int32_t v) const noexcept {
  const int lo = First + 1;
  const int hi = Last - 1;
  // An empty or reversed range would make the divisor zero or negative.
  if (MaxValue <= MinValue) return lo;
  if (v < MinValue) v = MinValue;
  if (v > MaxValue) v = MaxValue;
  const std::int64_t span = static_cast<std::int64_t>(MaxValue) - MinValue;
  const std::int64_t off = (static_cast<std::int64_t>(v) - MinValue) * (hi - lo) / span;
  return lo + static_cast<int>(off);
}

// Also rounds down, so it is no exact inverse: cell 15 gives 100 * 4 / 9 = 44, which SliderCell
// puts at 14.
std::int32_t ScrollBar::ValueAtCell(int k) const noexcept {
  const int lo = First + 1;
  const int hi = Last - 1;
  if (hi <= lo) return MinValue;
  if (k < lo) k = lo;
  if (k > hi) k = hi;
  const std::int64_t span = static_cast<std::int64_t>(MaxValue) - MinValue;
  return static_cast<std::int32_t>(MinValue + span * (k - lo) / (hi - lo));
}

void ScrollBar::PutAt(int k, std::uint8_t ch, ColorPair colors) const noexcept {
  const std::uint8_t attr = ChooseAttr(colors);
  // RepeatAt takes the row before the column, so k is the row on a vertical bar.
  if (Vertical())
    RepeatAt(1, ch, k, Fixed, attr);
  else
    RepeatAt(1, ch, Fixed, k, attr);
}

void ScrollBar::Draw() noexcept {
  const bool wasShown = MouseHideSaving();
  if (Last > First) {
    for (int k = First + 1; k < Last; ++k) PutAt(k, Chars.Track, TrackColors);
    PutAt(First, Chars.FirstArrow, ArrowColors);
    PutAt(Last, Chars.LastArrow, ArrowColors);
  }
  // The track has just covered any slider; the flag returns only if one is written below.
  ForgetSlider();
  if (ValueSet()) {
    Slider = SliderCell(Value);
    // A bar without track cells has nowhere to show its slider; writing it
    // there would overwrite an arrow.
    if (InTrack(Slider)) {
      PutAt(Slider, Chars.Slider, SliderColors);
      Flags |= sbSliderShown;
    }
  }
  MouseRestore(wasShown);
}

void ScrollBar::SetSlider(std::int32_t v) noexcept {
  const int cell = SliderCell(v);
  if (!(cell == Slider && SliderShown())) {
    const bool wasShown = MouseHideSaving();
    // Uses the old Slider, so this must precede its update. A slider not shown leaves its old cell
    // alone.
    if (SliderShown() && InTrack(Slider)) PutAt(Slider, Chars.Track, TrackColors);
    if (InTrack(cell)) PutAt(cell, Chars.Slider, SliderColors);
    MouseRestore(wasShown);
  }
  Slider = cell;
  // Stored unclamped, so a later, wider range can still place it.
  Value = v;
  Flags |= sbValueSet;
  if (InTrack(cell))
    Flags |= sbSliderShown;
  else
    ForgetSlider();
}

void ScrollBar::SetSliderQuiet(std::int32_t v) noexcept {
  Value = v;
  Slider = SliderCell(v);
  Flags |= sbValueSet;
}

void ScrollBar::SetBarRange(std::int32_t low, std::int32_t high, bool redraw) noexcept {
  const bool changed = low != MinValue || high != MaxValue;
  // The slider is erased while Slider still names its cell under the old range.
  if (redraw && changed && SliderShown()) {
    const bool wasShown = MouseHideSaving();
    if (InTrack(Slider)) PutAt(Slider, Chars.Track, TrackColors);
    MouseRestore(wasShown);
    ForgetSlider();
  }
  MinValue = low;
  MaxValue = high;
  Slider = SliderCell(Value);
}

void ScrollBar::MoveBy(int dFixed, int dFirst, int dLast) noexcept {
  Fixed += dFixed;
  First += dFirst;
  Last += dLast;
  // Needs the new ends: moving 6..11 to 4..13 takes a slider at the maximum from 10 to 12.
  Slider = SliderCell(Value);
}
