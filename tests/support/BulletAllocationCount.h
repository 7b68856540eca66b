#pragma once

namespace rl::test {

/// Makes Bullet's memory come through the physics module's allocator (BulletMemory) from now on,
/// as a physics world would, so that every block Bullet takes from the heap is counted, even
/// before the first world is made. A program counts them by linking rl_bullet_allocation_count.
class CountBulletAllocations {
 public:
  CountBulletAllocations();
  CountBulletAllocations(const CountBulletAllocations&) = delete;
  CountBulletAllocations& operator=(const CountBulletAllocations&) = delete;
};

/// Blocks Bullet's allocations took from the heap since the program started (blocks it freed and
/// was handed again are not new ones).
long BulletAllocationCount();

}  // namespace rl::test
