#pragma once

// How well a thing on the screen stands out from what surrounds it: the luminance contrast, as
// the web's accessibility guidelines define it, between the median of its pixels and the median
// of a ring of pixels round it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace rl::test {

/// One flag a pixel of an image, rows from the top.
using PixelMask = std::vector<bool>;

/// The relative luminance (0 black to 1 white) of an sRGB pixel.
inline double RelativeLuminance(const std::uint8_t* rgb) {
  const auto linear = [](std::uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

/// The contrast ratio of two luminances: 1 (none) to 21 (black on white).
inline double ContrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// The pixels whose largest channel difference between `a` and `b` exceeds `tolerance`.
inline PixelMask ChangedPixels(const RgbaImage& a, const RgbaImage& b, int tolerance = 8) {
  PixelMask changed(static_cast<std::size_t>(a.width) * a.height, false);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])) > tolerance) {
        changed[i] = true;
      }
    }
  }
  return changed;
}

inline int CountPixels(const PixelMask& mask) {
  return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

/// Each pixel's distance, in pixels along rows, columns and diagonals alike, to the nearest pixel
/// of `mask` (0 on it); a large number with no such pixel.
inline std::vector<int> DistanceTo(const PixelMask& mask, int width, int height) {
  const int far = width + height;
  std::vector<int> d(mask.size());
  for (std::size_t i = 0; i < mask.size(); ++i) d[i] = mask[i] ? 0 : far;
  const auto at = [&](int x, int y) -> int& { return d[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int& v = at(x, y);
      if (x > 0) v = std::min(v, at(x - 1, y) + 1);
      if (y > 0) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (x + dx >= 0 && x + dx < width) v = std::min(v, at(x + dx, y - 1) + 1);
        }
      }
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = width - 1; x >= 0; --x) {
      int& v = at(x, y);
      if (x + 1 < width) v = std::min(v, at(x + 1, y) + 1);
      if (y + 1 < height) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (x + dx >= 0 && x + dx < width) v = std::min(v, at(x + dx, y + 1) + 1);
        }
      }
    }
  }
  return d;
}

struct Contrast {
  int pixels = 0;      ///< of the thing
  int ringPixels = 0;  ///< round it
  double luminance = 0.0;
  double ringLuminance = 0.0;
  double ratio = 1.0;
};

/// The contrast in `frame` between the pixels of `thing` and those from `near` to `far` pixels
/// round it that `aside` leaves out (other things, or the thing's own surroundings that are not
/// its ground).
inline Contrast MeasureContrast(const RgbaImage& frame, const PixelMask& thing,
                                const PixelMask& aside, int near = 4, int far = 12) {
  const auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const std::vector<int> distance = DistanceTo(thing, frame.width, frame.height);
  std::vector<double> inside, ring;
  for (std::size_t i = 0; i < thing.size(); ++i) {
    const double l = RelativeLuminance(&frame.pixels[i * 4]);
    if (thing[i]) {
      inside.push_back(l);
    } else if (distance[i] >= near && distance[i] <= far && !aside[i]) {
      ring.push_back(l);
    }
  }
  Contrast c;
  c.pixels = static_cast<int>(inside.size());
  c.ringPixels = static_cast<int>(ring.size());
  c.luminance = median(inside);
  c.ringLuminance = median(ring);
  c.ratio = ContrastRatio(c.luminance, c.ringLuminance);
  return c;
}

}  // namespace rl::test
