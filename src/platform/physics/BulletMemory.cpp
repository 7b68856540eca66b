#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <mutex>

namespace rl {

namespace {

constexpr int kSmallestClass = 4;  // 16 bytes: room for the link of a kept block
constexpr int kLargestClass = std::bit_width(BulletMemory::kLargestKept) - 1;

struct KeptBlock {
  KeptBlock* next;
};

struct Kept {
  std::mutex lock;
  KeptBlock* blocks[kLargestClass + 1] = {};
  std::size_t counts[kLargestClass + 1] = {};
  std::size_t bytes = 0;
};

/// The class of blocks that hold `size` bytes: their size is 2 to its power.
int ClassFor(std::size_t size) {
  return std::max(kSmallestClass, int(std::bit_width(std::max<std::size_t>(size, 1) - 1)));
}

/// Keeps `block` in `sizeClass` (the lock held); false when the kept bytes are at their cap.
bool KeepBlock(Kept& kept, void* block, int sizeClass) {
  const std::size_t bytes = std::size_t{1} << sizeClass;
  if (kept.bytes + bytes > BulletMemory::kKeptBytes) return false;
  auto* link = static_cast<KeptBlock*>(block);
  link->next = kept.blocks[sizeClass];
  kept.blocks[sizeClass] = link;
  ++kept.counts[sizeClass];
  kept.bytes += bytes;
  return true;
}

Kept& TheKept() {
  // Never destroyed: Bullet's objects that outlive main still free their memory through it.
  static Kept* kept = new Kept;
  return *kept;
}

std::atomic<long> heapAllocations{0};

}  // namespace

void BulletMemory::Install() {
  static std::once_flag installed;
  std::call_once(installed, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

void* BulletMemory::Allocate(std::size_t size) {
  if (size > kLargestKept) {
    ++heapAllocations;
    return std::malloc(size);
  }
  const int sizeClass = ClassFor(size);
  {
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    if (KeptBlock* block = kept.blocks[sizeClass]) {
      kept.blocks[sizeClass] = block->next;
      --kept.counts[sizeClass];
      kept.bytes -= std::size_t{1} << sizeClass;
      return block;
    }
  }
  ++heapAllocations;
  return std::malloc(std::size_t{1} << sizeClass);
}

void BulletMemory::Free(void* memory) {
  if (memory == nullptr) return;
  // The block holds at least this much, whoever took it from the heap.
  const int sizeClass = int(std::bit_width(malloc_usable_size(memory))) - 1;
  if (sizeClass >= kSmallestClass && sizeClass <= kLargestClass) {
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    if (KeepBlock(kept, memory, sizeClass)) return;
  }
  std::free(memory);
}

void BulletMemory::Keep(std::size_t size, std::size_t count) {
  if (size > kLargestKept) return;
  const int sizeClass = ClassFor(size);
  Kept& kept = TheKept();
  std::lock_guard guard(kept.lock);
  while (kept.counts[sizeClass] < count) {
    void* block = std::malloc(std::size_t{1} << sizeClass);
    if (block == nullptr) return;
    ++heapAllocations;
    if (!KeepBlock(kept, block, sizeClass)) {
      std::free(block);
      return;
    }
  }
}

long BulletMemory::HeapAllocations() {
  return heapAllocations.load();
}

}  // namespace rl
