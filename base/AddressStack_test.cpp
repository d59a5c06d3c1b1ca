/*
 * Checks the stack's growth, limits and failure paths against exact capacities and error codes.
 * Each test begins with Init on the fixture's stack, and TearDown runs Done on it even where that
 * Init failed. Allocation failures are forced through alloc_control, whose request count starts
 * anew at each FailAfter.
 */
#include "base/AddressStack.hpp"

#include <gtest/gtest.h>

#include "base/Allocator.hpp"
#include "tests/support/ResetForTests.hpp"

namespace {
int a, b, c;

class AddressStackTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllForTests(); }
  void TearDown() override {
    s.Done();
    ResetAllForTests();
  }
  AddressStack s;
};

TEST_F(AddressStackTest, GrowsFromZeroTo8ThenTo16) {
  ASSERT_TRUE(s.Init(0));
  EXPECT_EQ(s.GetCapacity(), 0);
  s.Push(&a);
  EXPECT_EQ(s.GetCapacity(), 8);
  // With the first push these seven fill the 8 slots exactly, so there is no growth yet.
  for (int i = 0; i < 7; ++i) s.Push(&b);
  EXPECT_EQ(s.GetCapacity(), 8);
  s.Push(&c);  // the ninth
  EXPECT_EQ(s.GetCapacity(), 16);
  EXPECT_EQ(s.GetCount(), 9);
  EXPECT_EQ(s.ItemAt(1), &a);
  EXPECT_EQ(s.Top(), &c);
  // Growth copied the Count references; the slots above them are null.
  EXPECT_EQ(s.ItemAt(10), nullptr);
  EXPECT_EQ(s.ItemAt(16), nullptr);
}

TEST_F(AddressStackTest, PopKeepsTheSlotReadableAboveCount) {
  ASSERT_TRUE(s.Init(4));
  s.Push(&a);
  s.Push(&b);
  EXPECT_EQ(s.Pop(), &b);
  EXPECT_EQ(s.GetCount(), 1);
  EXPECT_EQ(s.Top(), &a);
  // Slot 2 is above Count but within Capacity 4, so the popped reference still reads back; slot 5
  // is outside.
  EXPECT_EQ(s.ItemAt(2), &b);
  EXPECT_EQ(s.ItemAt(0), nullptr);
  EXPECT_EQ(s.ItemAt(5), nullptr);
  s.Pop();
  EXPECT_EQ(s.Pop(), nullptr);
  EXPECT_EQ(s.Top(), nullptr);
}

TEST_F(AddressStackTest, CapacityLimitAndConstructionFailures) {
  EXPECT_FALSE(s.Init(16381));
  EXPECT_EQ(ConstructionStatus, 8501);
  AddressStack big;
  EXPECT_TRUE(big.Init(16380));
  EXPECT_EQ(ConstructionStatus, 0);
  big.Done();
  // The next request fails, which is the slot array that starved.Init asks for.
  alloc_control::FailAfter(1);
  AddressStack starved;
  EXPECT_FALSE(starved.Init(8));
  EXPECT_EQ(ConstructionStatus, 8);
  EXPECT_EQ(starved.Items, nullptr);
  starved.Done();
}

TEST_F(AddressStackTest, GrowthSequenceEndsAt16380AndAFullStackDropsPushes) {
  ASSERT_TRUE(s.Init(0));
  std::vector<int> seen;
  for (int i = 0; i < 16380; ++i) {
    const int before = s.GetCapacity();
    s.Push(&a);
    if (s.GetCapacity() != before) seen.push_back(s.GetCapacity());
  }
  EXPECT_EQ(seen, (std::vector<int>{8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16380}));
  // Capacity is at MaxCapacity here, so Push returns before it asks for memory and the top stays
  // &a.
  s.Push(&b);
  EXPECT_EQ(s.GetCount(), 16380);
  EXPECT_EQ(s.Top(), &a);
  EXPECT_EQ(s.GetError(), 8);
}

TEST_F(AddressStackTest, FailedGrowthDropsThePushAndRecordsTheError) {
  ASSERT_TRUE(s.Init(1));
  s.Push(&a);
  alloc_control::FailAfter(1);
  // Growing from 1 to 2 slots needs a new block; its failure leaves the old one, holding &a, in
  // place.
  s.Push(&b);
  EXPECT_EQ(s.GetCount(), 1);
  EXPECT_EQ(s.Top(), &a);
  EXPECT_EQ(s.GetError(), 8);
  EXPECT_EQ(s.GetCapacity(), 1);
}

TEST_F(AddressStackTest, ResizeSmallerCutsCount) {
  ASSERT_TRUE(s.Init(4));
  s.Push(&a);
  s.Push(&b);
  s.Push(&c);
  ASSERT_TRUE(s.Resize(2));
  EXPECT_EQ(s.GetCount(), 2);
  EXPECT_EQ(s.Top(), &b);
  // Size 0 allocates nothing: a null block replaces the old one and Count drops from 2 to 0.
  ASSERT_TRUE(s.Resize(0));
  EXPECT_EQ(s.Items, nullptr);
  EXPECT_EQ(s.GetCount(), 0);
}

TEST_F(AddressStackTest, SuccessfulConstructionAfterAFailedOneLeavesStatusZero) {
  EXPECT_FALSE(s.Init(20000));
  EXPECT_EQ(ConstructionStatus, 8501);
  AddressStack other;
  EXPECT_TRUE(other.Init(2));
  EXPECT_EQ(ConstructionStatus, 0);
  other.Done();
}
}  // namespace
