/*
 * Moves 8-bit RGBA pixels between memory and PNG files through stb, and measures how far two
 * images differ. ReadPng delivers four channels whatever the file holds, the layout WritePng and
 * CompareImages work on. WritePng reports failure by its return value, ReadPng by an exception.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/AssetError.h"
#include "platform/core/ReplaceFile.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace rl {

bool RgbaImage::WritePng(const std::filesystem::path& file, std::string* error) const {
  // Both sides are widened before multiplying, so large dimensions do not overflow int; a 2 by 2
  // image must hold exactly 16 bytes.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (error) *error = "the image is empty";
    return false;
  }
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  return ReplaceFile(
      file,
      [&](const std::filesystem::path& partial) {
        return stbi_write_png(partial.string().c_str(), width, height, 4, pixels.data(),
                              width * 4) != 0;
      },
      error);
}

RgbaImage RgbaImage::ReadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to four channels; `channels` receives the file's own count, so
  // sizes below use 4 instead.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    throw AssetError(file.string(), "", "",
                     std::string("cannot read the image: ") + stbi_failure_reason());
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int tolerance) {
  ImageDifference d;
  // On a mismatch the defaults stand: not the same size, a share of 1.0 and a difference of 255.
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return d;
  d.sameSize = true;
  d.largestDifference = 0;
  std::size_t differing = 0;
  const std::size_t count = a.pixels.size() / 4;
  for (std::size_t i = 0; i < count; ++i) {
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      worst = std::max(worst, std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])));
    }
    d.largestDifference = std::max(d.largestDifference, worst);
    // With tolerance 2, channel differences of 0, 2, 3 and 1 give a worst of 3, so the pixel
    // counts once.
    if (worst > tolerance) ++differing;
  }
  d.differingShare = count ? static_cast<double>(differing) / static_cast<double>(count) : 0.0;
  return d;
}

}  // namespace rl
