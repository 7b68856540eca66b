#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rl::gl {

/// Every vertex and instance record a frame draws that changes from frame to frame, gathered in
/// memory and sent to the GPU in one upload before the first draw. The GPU buffers persist and
/// are written in place: a ring of three, one per frame the GPU may still be reading, each grown
/// only when a frame needs more than it ever did. Neither the gathering nor the upload
/// allocates once the frame's size has been reached.
class FrameVertexBuffer {
 public:
  FrameVertexBuffer();
  ~FrameVertexBuffer();
  FrameVertexBuffer(const FrameVertexBuffer&) = delete;
  FrameVertexBuffer& operator=(const FrameVertexBuffer&) = delete;

  /// Starts a frame: the next buffer of the ring, nothing gathered yet.
  void Begin();
  /// Adds `count` records; returns their byte offset in the buffer, a multiple of 16.
  template <class T>
  std::size_t Append(const T* records, std::size_t count) {
    return AppendBytes(records, count * sizeof(T));
  }
  /// Sends what was gathered; leaves the buffer bound to GL_ARRAY_BUFFER.
  void Upload();
  /// The GPU buffer this frame's offsets point into.
  unsigned Id() const { return buffers_[current_]; }

 private:
  std::size_t AppendBytes(const void* bytes, std::size_t size);

  static constexpr std::size_t kRing = 3;
  std::array<unsigned, kRing> buffers_{};
  std::array<std::size_t, kRing> capacity_{};  ///< bytes each GPU buffer holds
  std::size_t current_ = 0;
  std::vector<std::uint8_t> staging_;
};

}  // namespace rl::gl
