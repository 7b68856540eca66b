#pragma once

namespace rl::test {

/// Allocations made through operator new since the program started. A program counts them by
/// linking rl_counting_allocator, which replaces the global operator new and delete.
long AllocationCount();

}  // namespace rl::test
