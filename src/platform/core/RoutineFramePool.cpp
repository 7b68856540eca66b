#include "platform/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace rl {

namespace {

/// Block sizes in bytes; a frame takes the smallest that holds it.
constexpr std::array<std::size_t, 4> kBlockBytes = {128, 256, 512, 1024};
/// Each size's chunk: 64 frames of the smallest size, 8 of the largest. More chunks are added
/// only when more routines of a size are alive at once than ever before.
constexpr std::size_t kChunkBytes = 8 * 1024;

struct FreeBlock {
  FreeBlock* next = nullptr;
};

struct Chunk {
  Chunk* next = nullptr;
};

class Pool {
 public:
  Pool() {
    // Every size at once, so that the first routine of a size in play finds its block ready.
    for (std::size_t i = 0; i < kBlockBytes.size(); ++i) AddChunk(i);
  }
  ~Pool() {
    while (chunks_ != nullptr) {
      Chunk* next = chunks_->next;
      ::operator delete(chunks_);
      chunks_ = next;
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void* Take(std::size_t sizeIndex) {
    if (free_[sizeIndex] == nullptr) AddChunk(sizeIndex);
    FreeBlock* block = free_[sizeIndex];
    free_[sizeIndex] = block->next;
    return block;
  }
  void Give(void* frame, std::size_t sizeIndex) {
    free_[sizeIndex] = new (frame) FreeBlock{free_[sizeIndex]};
  }

 private:
  void AddChunk(std::size_t sizeIndex) {
    // The chunk's header takes the first block, so blocks stay aligned as operator new's are.
    const std::size_t block = kBlockBytes[sizeIndex];
    auto* bytes = static_cast<std::byte*>(::operator new(kChunkBytes));
    chunks_ = new (bytes) Chunk{chunks_};
    for (std::size_t offset = block; offset + block <= kChunkBytes; offset += block) {
      Give(bytes + offset, sizeIndex);
    }
  }

  std::array<FreeBlock*, kBlockBytes.size()> free_{};
  Chunk* chunks_ = nullptr;
};

/// The thread's pool, or null once the thread's pool has gone (at the thread's end, after which
/// no frame is pooled and the blocks handed out went with their chunks).
thread_local Pool* threadPool = nullptr;

struct PoolOwner {
  Pool pool;
  PoolOwner() { threadPool = &pool; }
  ~PoolOwner() { threadPool = nullptr; }
};

Pool* ThreadPool() {
  thread_local PoolOwner owner;
  return threadPool;
}

/// The block size's index for a frame, or the count of sizes when none holds it.
std::size_t SizeIndex(std::size_t size) {
  std::size_t i = 0;
  while (i < kBlockBytes.size() && kBlockBytes[i] < size) ++i;
  return i;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  if (!kPooled) return ::operator new(size);
  const std::size_t index = SizeIndex(size);
  Pool* pool = index < kBlockBytes.size() ? ThreadPool() : nullptr;
  return pool != nullptr ? pool->Take(index) : ::operator new(size);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t index = SizeIndex(size);
  if (!kPooled || index >= kBlockBytes.size()) {
    ::operator delete(frame);
    return;
  }
  // Once the thread's pool has gone, its blocks went with their chunks.
  if (threadPool != nullptr) threadPool->Give(frame, index);
}

}  // namespace rl
