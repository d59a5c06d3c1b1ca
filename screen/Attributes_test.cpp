/*
 * Pins the attribute setters and choosers to worked bytes; the first two tests run tables of
 * cases, and the setters are judged through the global CurrentTextAttr they change.
 */
#include "screen/Attributes.hpp"

#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
class AttributesTest : public ScreenTest {};

TEST_F(AttributesTest, ForegroundAndBackgroundArithmetic) {
  struct Case {
    std::uint8_t start;
    bool fore;
    std::uint8_t n;
    // For example, background 11 on 0x0E keeps 0x0E, and 11 AND 7 = 3 adds 0x30, giving 0x3E.
    std::uint8_t expect;
  } cases[] = {
      {0x07, true, 14, 0x0E}, {0x47, true, 1, 0x41},   {0xC7, true, 3, 0x43},   // blink bit dropped
      {0x07, true, 17, 0x81}, {0x07, true, 31, 0x8F},                           // 16+: blink plus colour
      {0x07, false, 4, 0x47}, {0x0E, false, 11, 0x3E}, {0x8E, false, 0, 0x8E},  // blink kept
      {0x3E, false, 8, 0x0E},
  };
  for (const Case& c : cases) {
    // Set afresh for each case, so no row depends on the one before.
    CurrentTextAttr = c.start;
    if (c.fore)
      SetForeground(c.n);
    else
      SetBackground(c.n);
    // The casts to int make the bytes print as numbers, not characters.
    EXPECT_EQ(CurrentTextAttr, c.expect) << std::hex << int(c.start) << (c.fore ? " fg " : " bg ") << std::dec
                                         << int(c.n);
  }
}

TEST_F(AttributesTest, MonoForDerivesFromColourOnlyFor0xFF) {
  struct Case {
    // The blink bit outlives the derivation: 0x9B expects 0x87.
    std::uint8_t color, mono, expect;
  } cases[] = {
      {0x1E, 0x07, 0x07}, {0x1E, 0xFF, 0x0F}, {0x2F, 0xFF, 0x70}, {0x00, 0xFF, 0x00},
      {0x10, 0xFF, 0x70}, {0x01, 0xFF, 0x01}, {0x02, 0xFF, 0x07}, {0x0D, 0xFF, 0x07},
      {0x0E, 0xFF, 0x0F}, {0x9B, 0xFF, 0x87}, {0xF0, 0xFF, 0xF0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MonoFor(c.color, c.mono), c.expect) << std::hex << int(c.color) << "/" << int(c.mono);
}

TEST_F(AttributesTest, ChooseAttrFollowsTheDisplay) {
  UseColorAttrs = true;
  EXPECT_EQ(CellAttr(ChooseAttr({0x31, 0x07})), 0x31);
  // Same pair as before, so only this flag can change the result.
  UseColorAttrs = false;
  EXPECT_EQ(CellAttr(ChooseAttr({0x31, 0x07})), 0x07);
}
}  // namespace
