/*
 * Checks the string services at their edges: widths met or exceeded, counts outside 0 to 255,
 * bytes just outside the case ranges, and empty views.
 */
#include "screen/Strings.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(StringsTest, CenterPadAndRepeat) {
  EXPECT_EQ(std::string(CenterText("abc", 8).View()), "  abc   ");
  EXPECT_EQ(std::string(CenterText("abcd", 4).View()), "abcd");
  EXPECT_EQ(std::string(CenterText("abcde", 4).View()), "abcde");
  EXPECT_EQ(std::string(CenterText("", 3).View()), "   ");
  EXPECT_EQ(std::string(PadRight("ab", 4).View()), "ab  ");
  EXPECT_EQ(std::string(PadRight("abcdef", 4).View()), "abcdef");
  EXPECT_EQ(std::string(CharString('-', 3).View()), "---");
  // Without the clamp, 300 would wrap to 44 in the one-byte length.
  EXPECT_EQ(CharString('x', 300).Len, 255);
  EXPECT_EQ(CharString('x', -1).Len, 0);
  EXPECT_EQ(PString(std::string(300, 'a')).Len, 255);
}

TEST(StringsTest, CaseMapsOfTheAccentedLetters) {
  // A second copy of the table local to Strings.cpp, so a change to the map must be made in both.
  const std::uint8_t upper[0x26] = {0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49,
                                    0x49, 0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99,
                                    0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5};
  for (int c = 0x80; c <= 0xA5; ++c) EXPECT_EQ(ToUpper(static_cast<std::uint8_t>(c)), upper[c - 0x80]) << std::hex << c;
  EXPECT_EQ(ToUpper('a'), 'A');
  EXPECT_EQ(ToUpper('z'), 'Z');
  EXPECT_EQ(ToUpper('{'), '{');
  EXPECT_EQ(ToUpper(0xA6), 0xA6);
  const std::uint8_t from[8] = {0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5};
  const std::uint8_t to[8] = {0x87, 0x84, 0x86, 0x82, 0x91, 0x94, 0x81, 0xA4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ToLower(from[i]), to[i]);
  EXPECT_EQ(ToLower('Q'), 'q');
  // Already lower case, so it is missing from the list searched and comes back unchanged.
  EXPECT_EQ(ToLower(0x81), 0x81);
  EXPECT_EQ(ToLower('@'), '@');
}
}  // namespace

namespace {
TEST(StringsTest, EmptyViewsAreSafeToAssignAndAppend) {
  // A default view's data pointer is null, which memcpy must not get even for zero bytes; the
  // length checks skip the copy.
  PString s{std::string_view()};
  EXPECT_EQ(s.Len, 0);
  s.Append(std::string_view());
  EXPECT_EQ(s.Len, 0);
  s.Append("ab");
  s.Assign(std::string_view());
  EXPECT_EQ(s.Len, 0);
}
}  // namespace
