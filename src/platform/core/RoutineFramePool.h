#pragma once

#include <cstddef>

namespace rl {

/// Where routines' coroutine frames live: blocks of a few fixed sizes, carved from chunks made
/// the first time a thread runs a routine and handed back to a free list when the routine ends,
/// so that starting a routine in a running game (a camera shake, a timed removal) allocates
/// nothing. Frames larger than the largest block come from the heap. One pool per thread, kept
/// until the thread ends: a routine is made and ended on the engine's thread.
class RoutineFramePool {
 public:
#if defined(__SANITIZE_ADDRESS__)
  /// Under AddressSanitizer every frame comes from the heap, so that a routine touched after its
  /// end is still caught.
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace rl
