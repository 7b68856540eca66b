#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rl {

/// Pixels of four 8-bit channels, rows from the top.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

  /// Writes a PNG file; false (and `error` says why) when it cannot.
  bool WritePng(const std::filesystem::path& file, std::string* error = nullptr) const;
  /// Reads a PNG file; throws AssetError naming the file when it cannot.
  static RgbaImage ReadPng(const std::filesystem::path& file);
};

/// How two images of the same size differ: the share of pixels whose largest channel difference
/// exceeds `tolerance` (0-255), and the largest difference found.
struct ImageDifference {
  bool sameSize = false;
  double differingShare = 1.0;
  int largestDifference = 255;
};
ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int tolerance);

}  // namespace rl
