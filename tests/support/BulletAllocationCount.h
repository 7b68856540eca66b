#pragma once

namespace rl::test {

/// While one lives, Bullet allocates through a counter, by its allocator hook. Both the hook and
/// Bullet's default use malloc, so memory allocated before or after may be freed either way. A
/// program counts them by linking rl_bullet_allocation_count.
class CountBulletAllocations {
 public:
  CountBulletAllocations();
  ~CountBulletAllocations();
  CountBulletAllocations(const CountBulletAllocations&) = delete;
  CountBulletAllocations& operator=(const CountBulletAllocations&) = delete;
};

/// Bullet's allocations counted since the program started.
long BulletAllocationCount();

}  // namespace rl::test
