// A preloadable counter of every heap allocation in the process, the GL driver's included:
//   LD_PRELOAD=build/release/bench/support/librl_counting_malloc.so <benchmark>
// Each call goes on to glibc's own allocator; a benchmark finds the counters with
// dlsym(RTLD_DEFAULT, "rl_malloc_count") and counts nothing when the library is not loaded.
#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<long> calls{0};
std::atomic<long long> bytes{0};

void Count(std::size_t size) {
  calls.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

/// Allocations (malloc, calloc, realloc, the aligned forms) since the process started.
__attribute__((visibility("default"))) long rl_malloc_count() {
  return calls.load(std::memory_order_relaxed);
}
/// Bytes those allocations asked for.
__attribute__((visibility("default"))) long long rl_malloc_bytes() {
  return bytes.load(std::memory_order_relaxed);
}

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}

__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}

__attribute__((visibility("default"))) void* realloc(void* pointer, std::size_t size) {
  Count(size);
  return __libc_realloc(pointer, size);
}

__attribute__((visibility("default"))) void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

__attribute__((visibility("default"))) void* aligned_alloc(std::size_t alignment,
                                                           std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void** out, std::size_t alignment,
                                                          std::size_t size) {
  Count(size);
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

}  // extern "C"
