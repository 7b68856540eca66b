#pragma once

#include <cstddef>

namespace rl {

/// Where Bullet's memory comes from, for the whole process (Bullet has one allocator hook). Blocks
/// that Bullet frees are kept by size, rounded up to a power of two, and handed out again, so the
/// contact algorithms, broadphase entries and constraints that come and go as bodies touch,
/// part, go limp and get up take nothing new from the heap once the world has held as many.
/// Kept blocks are ordinary heap blocks: memory taken before the hook was set, or by another
/// hook, may be freed through it and the other way round. At most kKeptBytes stay kept.
class BulletMemory {
 public:
  /// Blocks larger than this are Bullet's pools, made once: they come and go straight from the
  /// heap (bytes).
  static constexpr std::size_t kLargestKept = 256 * 1024;
  /// What the kept blocks may add up to (bytes).
  static constexpr std::size_t kKeptBytes = 8 * 1024 * 1024;

  /// Sets Bullet's allocator hook to this one; later calls do nothing.
  static void Install();
  /// Bullet's hook itself: a kept block of at least `size` bytes, or a new one from the heap.
  static void* Allocate(std::size_t size);
  static void Free(void* memory);
  /// Makes sure at least `count` blocks that hold `size` bytes are kept, taking the missing ones
  /// from the heap now (as far as kKeptBytes allows), so that Bullet's first need for them later
  /// does not.
  static void Keep(std::size_t size, std::size_t count);
  /// Blocks taken from the heap through the hook since the process started.
  static long HeapAllocations();
};

}  // namespace rl
