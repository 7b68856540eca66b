#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// A TrueType font read by FreeType, from which text is laid out as textured quads at any size.
/// Its Latin-1 characters are measured and given their places in a single-channel atlas when the
/// font is read; each is rasterised into its place when text first needs it (or when
/// BakeNextGlyphs gets to it), so a program's start pays only for the characters it shows.
class Font {
 public:
  /// Reads the font file and checks every glyph; throws AssetError naming the file when it cannot.
  explicit Font(const std::filesystem::path& file, float bakedPixelHeight = 56.0f);
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;

  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// One byte of coverage per texel, rows from the top; a glyph not yet rasterised is empty.
  const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
  /// Atlas rows [first, end) (end == first: none).
  struct RowSpan {
    int first = 0;
    int end = 0;
    bool Empty() const { return end <= first; }
  };
  /// The rows glyphs were rasterised into since the last call, for a copy of the atlas (a
  /// texture) to take up; the next call returns only what changed after this one.
  RowSpan TakeChangedRows();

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
  /// which keeps its capacity. Rasterises the line's glyphs the atlas lacks; throws AssetError
  /// naming the file if FreeType cannot.
  void Layout(std::string_view utf8, float pixelHeight, Vec2 origin, std::vector<Quad>& out);
  /// Rasterises up to `count` glyphs that no text has needed yet; false once every glyph is in
  /// the atlas.
  bool BakeNextGlyphs(int count);
  /// Distance from the baseline up to the top of capitals and down to the bottom of descenders,
  /// as fractions of the pixel height.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }

 private:
  struct Glyph {
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< atlas texels; empty for a blank glyph
    float xoff = 0.0f, yoff = 0.0f, xoff2 = 0.0f, yoff2 = 0.0f;  ///< quad from the pen, baked
                                                                 ///< pixels, y down
    float xadvance = 0.0f;                                       ///< baked pixels
    int outlineX0 = 0, outlineY0 = 0;  ///< outline box's top left corner, oversampled pixels
    std::uint32_t index = 0;           ///< FreeType's glyph index
    std::uint32_t codepoint = 0;       ///< the first character drawn with it, for errors
    bool baked = false;                ///< rasterised into the atlas
  };
  std::size_t GlyphOf(std::uint32_t codepoint) const;
  void Bake(Glyph& glyph);

  /// A font file larger than this is refused unread; the game's own takes 700 KiB.
  static constexpr std::uintmax_t kMaxFileBytes = 32 * 1024 * 1024;
  static constexpr std::uint32_t kFirst = 32;
  static constexpr std::uint32_t kCount = 224;  ///< through U+00FF
  /// FreeType's library and the open face, which rasterise glyphs when they are first needed.
  struct Reader;
  std::unique_ptr<Reader> reader_;
  float bakedHeight_;
  float scale_ = 0.0f;  ///< atlas pixels per font unit, vertically
  int atlasWidth_ = 1024;
  int atlasHeight_ = 0;
  float ascent_ = 0.75f;
  float descent_ = 0.2f;
  std::vector<std::uint8_t> atlas_;
  std::vector<Glyph> glyphs_;               ///< each distinct glyph once
  std::vector<std::uint16_t> glyphOfChar_;  ///< kCount entries into glyphs_
  std::size_t nextToBake_ = 0;              ///< glyphs_ before it are all baked
  RowSpan changed_;
};

}  // namespace rl
