// The program's allocation operators (AllocationOperators.cpp), which every
// executable over the libraries uses: the aligned forms give the alignment
// asked for, the nothrow forms give usable blocks, a block of no bytes is a
// block of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

struct alignas(256) Wide {
  unsigned char bytes[300];
};

bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(AllocationOperators, OverAlignedObjectsGetTheirAlignment) {
  // The plain, the array and the nothrow forms, each a few times, so that a
  // block that happened to be aligned does not hide the fault.
  for (int i = 0; i < 8; ++i) {
    Wide* one = new Wide;
    Wide* many = new Wide[3];
    Wide* maybe = new (std::nothrow) Wide;
    Wide* maybeMany = new (std::nothrow) Wide[2];
    ASSERT_NE(maybe, nullptr);
    ASSERT_NE(maybeMany, nullptr);
    EXPECT_TRUE(AlignedTo(one, alignof(Wide)));
    EXPECT_TRUE(AlignedTo(many, alignof(Wide)));
    EXPECT_TRUE(AlignedTo(&many[2], alignof(Wide)));
    EXPECT_TRUE(AlignedTo(maybe, alignof(Wide)));
    EXPECT_TRUE(AlignedTo(maybeMany, alignof(Wide)));
    // The whole block is there (the sanitizers see a write past it).
    std::memset(many, 0xA5, 3 * sizeof(Wide));
    delete one;
    delete[] many;
    delete maybe;
    delete[] maybeMany;
  }
}

TEST(AllocationOperators, AnEmptyBlockIsABlockOfItsOwn) {
  void* a = ::operator new(0);
  void* b = ::operator new(0, std::nothrow);
  void* c = ::operator new (0, std::align_val_t{64});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(AlignedTo(c, 64));
  ::operator delete(a);
  ::operator delete(b, std::nothrow);
  ::operator delete (c, std::align_val_t{64});
}

}  // namespace
