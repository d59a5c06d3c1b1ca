/*
 * Counts how often a clean-up runs when a block ends, first with the guard armed or the object
 * held, then after Dismiss or Release.
 */
#include "ScopeGuard.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ScopeExitTest, RunsOnLeavingUnlessDismissed) {
  int runs = 0;
  {
    ScopeExit guard([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  {
    ScopeExit guard([&] { ++runs; });
    guard.Dismiss();
  }
  EXPECT_EQ(runs, 1);
}

struct Tracked {
  // Points outside the object, so the count can be read once the object is gone.
  int* dones = nullptr;
  void Done() noexcept { ++*dones; }
};

TEST(ScopedTest, CallsDoneOnLeavingUnlessReleased) {
  int dones = 0;
  {
    Scoped<Tracked> t;
    t->dones = &dones;
  }
  EXPECT_EQ(dones, 1);
  {
    Scoped<Tracked> t;
    t->dones = &dones;
    // The reference is valid only inside this block, as t still stores the object.
    Tracked& kept = t.Release();
    EXPECT_EQ(kept.dones, &dones);
  }
  EXPECT_EQ(dones, 1);
}

}  // namespace
