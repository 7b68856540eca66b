#include "support/BulletAllocationCount.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace rl::test {
namespace {

std::atomic<long> allocations{0};

void* CountedAlloc(std::size_t size) {
  ++allocations;
  return std::malloc(size);
}
void Free(void* memory) {
  std::free(memory);
}

}  // namespace

CountBulletAllocations::CountBulletAllocations() {
  btAlignedAllocSetCustom(CountedAlloc, Free);
}

CountBulletAllocations::~CountBulletAllocations() {
  btAlignedAllocSetCustom(nullptr, nullptr);
}

long BulletAllocationCount() {
  return allocations.load();
}

}  // namespace rl::test
