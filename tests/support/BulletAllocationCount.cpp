/*
 * Constructing the object installs BulletMemory, whose running heap count the free function
 * returns.
 */
#include "tests/support/BulletAllocationCount.h"

#include "platform/physics/BulletMemory.h"

namespace rl::test {

CountBulletAllocations::CountBulletAllocations() {
  BulletMemory::Install();
}

long BulletAllocationCount() {
  return BulletMemory::HeapAllocations();
}

}  // namespace rl::test
