#include "platform/physics/BulletMemory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rl {
namespace {

// Sizes around the edges of the kept classes, and past the largest kept one.
constexpr std::size_t kSizes[] = {
    1, 15, 16, 17, 100, 255, 256, 4097, BulletMemory::kLargestKept, BulletMemory::kLargestKept + 1};

TEST(BulletMemory, BlocksFreedAreHandedOutAgainAndHoldWhatWasAskedFor) {
  for (const std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    void* first = BulletMemory::Allocate(size);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(malloc_usable_size(first), size);
    std::memset(first, 0xab, size);
    BulletMemory::Free(first);
    const long heap = BulletMemory::HeapAllocations();
    void* again = BulletMemory::Allocate(size);
    if (size <= BulletMemory::kLargestKept) {
      EXPECT_EQ(BulletMemory::HeapAllocations(), heap);  // a kept block
    }
    std::memset(again, 0xcd, size);
    BulletMemory::Free(again);
  }
}

// Memory Bullet took before the hook was set (or through another) is freed through it, and
// kept blocks may reach the heap's own free: each is an ordinary heap block.
TEST(BulletMemory, HeapBlocksAndKeptBlocksMixFreely) {
  std::vector<void*> fromHeap;
  for (const std::size_t size : kSizes) fromHeap.push_back(std::malloc(size));
  for (void* block : fromHeap) BulletMemory::Free(block);
  for (const std::size_t size : kSizes) {
    void* block = BulletMemory::Allocate(size);
    ASSERT_GE(malloc_usable_size(block), size);
    std::memset(block, 0x5a, size);
    std::free(block);
  }
}

}  // namespace
}  // namespace rl
