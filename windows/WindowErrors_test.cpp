#include "windows/WindowErrors.hpp"

#include <gtest/gtest.h>

TEST(ErrorClassOf, ClassesByValue) {
  struct Case {
    ErrorCode code;
    int cls;
  };
  const Case cases[] = {{0, 4},     {8, 0},     {8100, 0},  {10008, 1}, {18104, 1}, {27110, 2},
                        {39999, 3}, {40000, 4}, {40001, 0}, {65535, 0}, {20000, 4}, {28105, 2}};
  for (const Case& c : cases) EXPECT_EQ(ErrorClassOf(c.code), c.cls) << "code " << c.code;
}
