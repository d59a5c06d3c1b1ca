#include "windows/WindowErrors.hpp"

#include <gtest/gtest.h>

#include "tests/support/ScreenTestSupport.hpp"

TEST(ErrorClassOf, ClassesByValue) {
  struct Case {
    ErrorCode code;
    int cls;
  };
  const Case cases[] = {{0, 4},     {8, 0},     {8100, 0},  {10008, 1}, {18104, 1}, {27110, 2},
                        {39999, 3}, {40000, 4}, {40001, 0}, {65535, 0}, {20000, 4}, {28105, 2}};
  for (const Case& c : cases) EXPECT_EQ(ErrorClassOf(c.code), c.cls) << "code " << c.code;
}

// The default routine only beeps, and only for an error: no message is
// shown and the code stays as it was.
class DefaultErrorRoutineTest : public ScreenTest {};

TEST_F(DefaultErrorRoutineTest, BeepsForAnErrorAndKeepsTheCode) {
  ErrorCode none = 0;
  DefaultErrorRoutine(1, none, "ignored");
  EXPECT_EQ(host.beeps, 0u);
  ErrorCode some = errNotAChild;
  DefaultErrorRoutine(1, some, "ignored");
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_EQ(some, errNotAChild);
  EXPECT_EQ(RowText(25), std::string(80, ' '));
}
