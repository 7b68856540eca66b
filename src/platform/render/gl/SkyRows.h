#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace rl::gl {

/// Which rows of the sky's strip a frame's ground may leave showing. The sky is drawn behind
/// everything, and where an opaque plane spans a row of the screen from edge to edge every pixel
/// of that row fails the depth test; a software rasteriser spends about as much on a pixel that
/// fails as on one it draws, so those rows are not drawn at all. The pixels come out the same.
class SkyRows {
 public:
  /// The rows from `first` up, `count` of them; none when the ground covers every row.
  struct Range {
    int first = 0;
    int count = 0;
  };

  /// Forgets the last frame's planes, keeping the list's capacity.
  void Begin();
  /// An opaque plane of this frame (ten units square, facing up before `model`) that may cover
  /// rows: one whose front the eye sees.
  void AddCover(const Mat4& model);
  /// The rows of `rows`, from the bottom of the screen, that no single plane covers whole, seen
  /// through `viewProj`: from the lowest such row to the highest.
  Range Visible(const Mat4& viewProj, int rows) const;

 private:
  std::vector<Mat4> toLocal_;  ///< world to each plane's own space
};

}  // namespace rl::gl
