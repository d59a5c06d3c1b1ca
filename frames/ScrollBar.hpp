// A scroll bar on one side of a frame.
//
// A bar lies on a fixed row (a horizontal bar, on the top or bottom side) or
// a fixed column (a vertical bar, on the left or right side). Along the bar,
// cells First and Last hold the two arrow characters and the cells strictly
// between them form the track, in which the slider stands at the cell that
// corresponds to Value within MinValue..MaxValue. Positions are 1-based
// absolute screen columns (horizontal bar) or rows (vertical bar).
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"

// Flag bits of a ScrollBar.
inline constexpr std::uint16_t sbVertical = 0x0001;
inline constexpr std::uint16_t sbSliderShown = 0x0002;
inline constexpr std::uint16_t sbValueSet = 0x0004;

// The four characters of a bar: slider, track, first arrow, last arrow.
struct ScrollBarChars {
  std::uint8_t Slider = 0xFE;
  std::uint8_t Track = 0xB1;
  std::uint8_t FirstArrow = 0x1E;
  std::uint8_t LastArrow = 0x1F;
};

class ScrollBar : public BaseObject {
 public:
  ScrollBar() noexcept = default;

  // Sets up the bar; no value is set and the slider is not shown. Never
  // fails (allocation is New's).
  bool Init(bool vertical, int fixed, int first, int last, std::int32_t minValue, std::int32_t maxValue,
            const ScrollBarChars& chars, ColorPair sliderColors, ColorPair trackColors, ColorPair arrowColors) noexcept;

  bool Vertical() const noexcept { return (Flags & sbVertical) != 0; }
  bool SliderShown() const noexcept { return (Flags & sbSliderShown) != 0; }
  bool ValueSet() const noexcept { return (Flags & sbValueSet) != 0; }

  // The track cell at which the slider stands for value v.
  int SliderCell(std::int32_t v) const noexcept;
  // The value that track cell k stands for.
  std::int32_t ValueAtCell(int k) const noexcept;
  // True when cell k lies strictly between the two arrows.
  bool InTrack(int k) const noexcept { return k > First && k < Last; }

  // Draws arrows and track, then the slider when a value is set.
  void Draw() noexcept;
  // Moves the slider to value v, rewriting only the cells that change.
  void SetSlider(std::int32_t v) noexcept;
  // Stores v and its cell without writing anything.
  void SetSliderQuiet(std::int32_t v) noexcept;
  // Marks the slider not shown (the bar was overwritten).
  void ForgetSlider() noexcept { Flags &= static_cast<std::uint16_t>(~sbSliderShown); }
  // Stores a new range; with `redraw`, a shown slider is first replaced by
  // the track when the range changes.
  void SetBarRange(std::int32_t low, std::int32_t high, bool redraw) noexcept;
  // Moves the bar by the given changes of its frame's edges: the fixed line
  // by dFixed, First by dFirst and Last by dLast; recomputes the slider cell.
  void MoveBy(int dFixed, int dFirst, int dLast) noexcept;

  std::uint16_t Flags = 0;
  int Fixed = 0;
  int First = 0;
  int Last = 0;
  int Slider = 0;
  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 0;
  std::int32_t Value = 0;
  ScrollBarChars Chars{};
  ColorPair SliderColors{};
  ColorPair TrackColors{};
  ColorPair ArrowColors{};

 private:
  // Writes ch in attr at position k along the bar.
  void PutAt(int k, std::uint8_t ch, ColorPair colors) const noexcept;
};
