#include "base/ByteSet.hpp"

#include <gtest/gtest.h>

// Membership at the edges of the 256 values, adds and removes, and values
// above 255 that are never members whatever is done with them.
TEST(ByteSet, HoldsTheValuesZeroTo255Only) {
  constexpr ByteSet built = [] {
    ByteSet s;
    s.Add(0u);
    s.Add(255u);
    s.Add("aZ");
    return s;
  }();
  static_assert(built.Contains(0) && built.Contains(255) && built.Contains('a') && built.Contains('Z'));

  ByteSet s = built;
  for (unsigned v : {1u, 7u, 8u, 'b' + 0u, 254u}) EXPECT_FALSE(s.Contains(v)) << v;
  s.Add(256u);
  s.Add(0x1FFu);
  EXPECT_FALSE(s.Contains(256));
  EXPECT_FALSE(s.Contains(0x1FF));
  EXPECT_TRUE(s.Contains(255)) << "an add above 255 wrapped into the set";
  s.Remove(0x100u);
  EXPECT_TRUE(s.Contains(0)) << "a remove above 255 wrapped into the set";
  s.Remove(255u);
  s.Remove('a');
  EXPECT_FALSE(s.Contains(255));
  EXPECT_FALSE(s.Contains('a'));
  EXPECT_TRUE(s.Contains('Z'));
  EXPECT_TRUE(s.Contains(0));
}
