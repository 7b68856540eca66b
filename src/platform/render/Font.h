#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// A TrueType font, read and rasterised by FreeType once into a single-channel atlas (Latin-1
/// characters), from which text is laid out as textured quads at any size.
class Font {
 public:
  /// Reads and rasterises the font file; throws AssetError naming the file when it cannot.
  explicit Font(const std::filesystem::path& file, float bakedPixelHeight = 56.0f);

  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// One byte of coverage per texel, rows from the top.
  const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }

  /// One glyph: its screen rectangle (pixels, y up) and its atlas rectangle (0..1, v down).
  struct Quad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
  };
  /// Width in pixels of one line of UTF-8 text at `pixelHeight`.
  float MeasureWidth(std::string_view utf8, float pixelHeight) const;
  /// The glyph quads of one line whose baseline starts at `origin` (pixels, y up), into `out`,
  /// which keeps its capacity.
  void Layout(std::string_view utf8, float pixelHeight, Vec2 origin, std::vector<Quad>& out) const;
  /// Distance from the baseline up to the top of capitals and down to the bottom of descenders,
  /// as fractions of the pixel height.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }

 private:
  struct Glyph {
    std::uint16_t x0, y0, x1, y1;    ///< atlas texels
    float xoff, yoff, xoff2, yoff2;  ///< quad from the pen, baked pixels, y down
    float xadvance;                  ///< baked pixels
  };
  const Glyph& Find(std::uint32_t codepoint) const;

  static constexpr std::uint32_t kFirst = 32;
  static constexpr std::uint32_t kCount = 224;  ///< through U+00FF
  float bakedHeight_;
  int atlasWidth_ = 2048;
  int atlasHeight_ = 1024;
  float ascent_ = 0.75f;
  float descent_ = 0.2f;
  std::vector<std::uint8_t> atlas_;
  std::vector<Glyph> glyphs_;
};

}  // namespace rl
