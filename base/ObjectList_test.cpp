/*
 * Checks the list's order of destruction, its unlinking, and how New and NewNode clean up after a
 * failure. Recorded nodes log their ids in a shared vector as they are destroyed, and the
 * allocator's Outstanding count, compared with its value at the start, shows whether a block was
 * kept.
 */
#include "base/ObjectList.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> destroyed;

class Recorded : public ListNode {
 public:
  bool Init(int id) noexcept {
    this->id = id;
    return ListNode::Init();
  }
  void Done(bool dispose = false) noexcept override {
    // Logged first, since ListNode::Done may delete this object and its id with it.
    destroyed.push_back(id);
    ListNode::Done(dispose);
  }
  int id = 0;
};

TEST(ObjectListTest, DestroysNodesLastToFirstAndReleasesOnlyAllocatedOnes) {
  alloc_control::Reset();
  destroyed.clear();
  const long before = alloc_control::Outstanding();
  Recorded placed;
  placed.Init(2);
  ObjectList list;
  list.Init();
  list.Append(NewNode<Recorded>(1));
  list.Append(&placed);
  // The null is skipped, so four calls to Append give a Count of 3.
  list.Append(nullptr);
  list.Append(NewNode<Recorded>(3));
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(static_cast<Recorded*>(list.First())->id, 1);
  EXPECT_EQ(list.Next(list.First()), &placed);
  EXPECT_EQ(list.Prev(&placed), list.First());
  // Only nodes 1 and 3 came from the allocator; the placed node adds no block.
  EXPECT_EQ(alloc_control::Outstanding(), before + 2);
  list.Done();
  EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(alloc_control::Outstanding(), before);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Count, 0);
}

TEST(ObjectListTest, RemoveUnlinksFromAnyPlace) {
  Recorded n1, n2, n3;
  n1.Init(1);
  n2.Init(2);
  n3.Init(3);
  ObjectList list;
  list.Init();
  list.Append(&n1);
  list.Append(&n2);
  list.Append(&n3);
  list.Remove(&n2);
  EXPECT_EQ(n1.Next, &n3);
  EXPECT_EQ(n3.Prev, &n1);
  list.Remove(&n1);
  list.Remove(&n3);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Head, nullptr);
  EXPECT_EQ(list.Tail, nullptr);
}

TEST(ObjectListTest, NewYieldsNullAndStatus8WhenMemoryIsShort) {
  alloc_control::Reset();
  const long before = alloc_control::Outstanding();
  alloc_control::FailAfter(1);
  // The request for the node itself fails, so neither its constructor nor its Init runs.
  EXPECT_EQ(NewNode<Recorded>(7), nullptr);
  EXPECT_EQ(ConstructionStatus, 8);
  EXPECT_EQ(alloc_control::Outstanding(), before);
  alloc_control::Reset();
}

class FailsInit : public BaseObject {
 public:
  bool Init() noexcept {
    ConstructionStatus = 4242;
    return false;
  }
};

TEST(BaseObjectTest, FailedInitReleasesTheObjectAndKeepsItsStatus) {
  alloc_control::Reset();
  const long before = alloc_control::Outstanding();
  EXPECT_EQ(New<FailsInit>(), nullptr);
  // New saves the status across Done(true), so the code set by Init reaches the caller.
  EXPECT_EQ(ConstructionStatus, 4242);
  EXPECT_EQ(alloc_control::Outstanding(), before);
}
}  // namespace
