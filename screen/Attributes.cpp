/*
 * Edits the shared CurrentTextAttr one field at a time, and picks or derives the attribute byte
 * that suits a colour or monochrome display.
 */
#include "screen/Attributes.hpp"

#include "screen/Screen.hpp"

void SetForeground(std::uint8_t n) noexcept {
  if (n >= 16) n = static_cast<std::uint8_t>((n & 0x0F) | 0x80);
  // Mask 0x70 also clears the old blink bit, so only n >= 16 leaves blink on: 17 gives 0x81.
  CurrentTextAttr = static_cast<std::uint8_t>((CurrentTextAttr & 0x70) | n);
}

void SetBackground(std::uint8_t n) noexcept {
  CurrentTextAttr = static_cast<std::uint8_t>((CurrentTextAttr & 0x8F) | ((n & 7) << 4));
}

std::uint8_t MonoFor(std::uint8_t color, std::uint8_t mono) noexcept {
  if (mono != 0xFF) return mono;
  // Blink is put back last: 0x9B (background 1, foreground 11) gives 0x07, then 0x87.
  const std::uint8_t blink = color & 0x80;
  const int bg = (color >> 4) & 7;
  const int fg = color & 0x0F;
  std::uint8_t m;
  if (bg >= 2)
    m = 0x70;
  else if (fg == 0)
    m = bg == 0 ? 0x00 : 0x70;
  else if (fg == 1)
    m = 0x01;
  else if (fg <= 13)
    m = 0x07;
  else
    m = 0x0F;
  return static_cast<std::uint8_t>(m | blink);
}

std::uint8_t ChooseAttr(ColorPair pair) noexcept { return UseColorAttrs ? pair.Color : pair.Mono; }
