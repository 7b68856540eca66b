#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/AssetError.h"
#include "platform/core/RegularFile.h"
#include "stb_rect_pack.h"

namespace rl {

namespace {

/// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes decode as '?'.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return '?';
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    i = s.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = byte(i + static_cast<std::size_t>(k));
    if ((d & 0xC0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

/// FreeType's own words for an error (Debian builds it without FT_Error_String's table).
const char* FreeTypeProblem(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (FT_ERROR_BASE(error)) {
#define FT_ERRORDEF(e, v, s) \
  case v:                    \
    return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
  return "unknown error";
}

/// Glyphs are drawn this many times as wide as they are baked, then box-filtered back: text
/// stays smooth when it is drawn smaller than it was baked.
constexpr int kOversampleX = 2;
/// Empty texels around each glyph, so that filtering never reaches a neighbour.
constexpr int kPadding = 2;
/// The tallest atlas: the least every GL ES 3 device can hold; the whole Latin-1 set of the
/// shipped font at its baked size needs a fraction of it.
constexpr int kMaxAtlasHeight = 2048;  // texels

/// Averages each texel of a `width` x `height` block with the kOversampleX - 1 texels before it
/// in its row (the block's last column starts empty and takes the spill).
void BoxFilterRows(std::uint8_t* pixels, int width, int height, int pitch) {
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
    int window[kOversampleX] = {};
    int total = 0;
    for (int i = 0; i < width; ++i) {
      total += line[i] - window[i % kOversampleX];
      window[i % kOversampleX] = line[i];
      line[i] = static_cast<std::uint8_t>(total / kOversampleX);
    }
  }
}

}  // namespace

/// Everything FreeType needs to rasterise a glyph later: the face is read from `bytes` for as
/// long as it is open, and closed before its library.
struct Font::Reader {
  struct LibraryCloser {
    void operator()(FT_Library open) const { FT_Done_FreeType(open); }
  };
  struct FaceCloser {
    void operator()(FT_Face open) const { FT_Done_Face(open); }
  };

  std::string file;
  std::vector<unsigned char> bytes;
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;

  [[noreturn]] void Fail(const std::string& what) const { throw AssetError(file, "", "", what); }

  /// The unscaled, unhinted outline of glyph `index`, in the face's glyph slot until the next
  /// load: the atlas scales outlines itself, to a fraction of a pixel.
  FT_Outline& Load(FT_UInt index, std::uint32_t codepoint) const {
    if (const FT_Error e = FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE)) {
      Fail(GlyphName(codepoint) + ": " + FreeTypeProblem(e));
    }
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      Fail(GlyphName(codepoint) + " is not an outline");
    }
    return face->glyph->outline;
  }

  static std::string GlyphName(std::uint32_t codepoint) {
    char text[32];
    std::snprintf(text, sizeof text, "the glyph of U+%04X", static_cast<unsigned>(codepoint));
    return text;
  }
};

Font::Font(const std::filesystem::path& file, float bakedPixelHeight)
    : reader_(std::make_unique<Reader>()), bakedHeight_(bakedPixelHeight) {
  Reader& reader = *reader_;
  reader.file = file.string();
  {
    const std::string bytes =
        ReadWholeFile(file, reader.file, kMaxFileBytes, "cannot open the font file");
    if (bytes.empty()) reader.Fail("the font file is empty");
    reader.bytes.assign(bytes.begin(), bytes.end());
  }
  FT_Library rawLibrary = nullptr;
  if (const FT_Error e = FT_Init_FreeType(&rawLibrary)) {
    reader.Fail(std::string("cannot start the font reader: ") + FreeTypeProblem(e));
  }
  reader.library.reset(rawLibrary);
  FT_Face rawFace = nullptr;
  if (const FT_Error e =
          FT_New_Memory_Face(reader.library.get(), reader.bytes.data(),
                             static_cast<FT_Long>(reader.bytes.size()), 0, &rawFace)) {
    reader.Fail(std::string("not a readable font: ") + FreeTypeProblem(e));
  }
  reader.face.reset(rawFace);
  FT_Face face = rawFace;
  // Every build reads TrueType alone (the browser's FreeType has no other driver).
  const std::string format = FT_Get_Font_Format(face);
  if (format != "TrueType") reader.Fail("not a TrueType font (" + format + ")");

  // A pixel height spans the ascender to the descender, not the em square.
  const int unitHeight = face->ascender - face->descender;  // font units
  if (unitHeight <= 0) reader.Fail("the font's ascender and descender give it no height");
  const float unitsToHeights = 1.0f / static_cast<float>(unitHeight);
  ascent_ = static_cast<float>(face->ascender) * unitsToHeights;
  descent_ = static_cast<float>(-face->descender) * unitsToHeights;
  scale_ = bakedHeight_ * unitsToHeights;
  const float scaleX = scale_ * static_cast<float>(kOversampleX);

  // Each distinct glyph once (characters the font lacks share its missing-glyph box), measured
  // and checked now, so that a broken glyph is an error when the font is read, not when a text
  // first shows it.
  glyphOfChar_.resize(kCount);
  for (std::uint32_t c = kFirst; c < kFirst + kCount; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    const auto same = std::find_if(glyphs_.begin(), glyphs_.end(),
                                   [&](const Glyph& g) { return g.index == index; });
    glyphOfChar_[c - kFirst] = static_cast<std::uint16_t>(same - glyphs_.begin());
    if (same != glyphs_.end()) continue;
    Glyph g;
    g.index = index;
    g.codepoint = c;
    const FT_Outline& outline = reader.Load(index, c);
    g.xadvance = scale_ * static_cast<float>(face->glyph->metrics.horiAdvance);
    if (outline.n_points > 0) {
      if (const FT_Error e = FT_Outline_Check(&face->glyph->outline)) {
        reader.Fail(Reader::GlyphName(c) + ": " + FreeTypeProblem(e));
      }
      FT_BBox box;
      FT_Outline_Get_CBox(&outline, &box);
      // Far past any real glyph, and small enough for FreeType's 26.6 coordinates even where
      // they are 32 bits wide (the browser build).
      constexpr double kFarthest = 1e6;  // atlas pixels from the glyph's origin
      const double reach = std::max({std::abs(static_cast<double>(box.xMin) * scaleX),
                                     std::abs(static_cast<double>(box.xMax) * scaleX),
                                     std::abs(static_cast<double>(box.yMin) * scale_),
                                     std::abs(static_cast<double>(box.yMax) * scale_)});
      if (reach > kFarthest) reader.Fail(Reader::GlyphName(c) + " reaches too far from its origin");
      const double width = std::ceil(static_cast<double>(box.xMax) * scaleX) -
                           std::floor(static_cast<double>(box.xMin) * scaleX);
      const double height = std::ceil(static_cast<double>(box.yMax) * scale_) -
                            std::floor(static_cast<double>(box.yMin) * scale_);
      if (width + kPadding + kOversampleX > atlasWidth_ || height + kPadding > kMaxAtlasHeight) {
        reader.Fail("the glyphs do not fit the atlas");
      }
      const int x0 = static_cast<int>(std::floor(static_cast<float>(box.xMin) * scaleX));
      const int x1 = static_cast<int>(std::ceil(static_cast<float>(box.xMax) * scaleX));
      const int y0 = static_cast<int>(std::floor(static_cast<float>(-box.yMax) * scale_));
      const int y1 = static_cast<int>(std::ceil(static_cast<float>(-box.yMin) * scale_));
      if (x1 > x0 && y1 > y0) {
        g.outlineX0 = x0;
        g.outlineY0 = y0;
        // Until the glyph's place is known, x1 and y1 hold its size in texels: the outline's
        // box and the box filter's extra column.
        g.x1 = static_cast<std::uint16_t>(x1 - x0 + kOversampleX - 1);
        g.y1 = static_cast<std::uint16_t>(y1 - y0);
        // The box filter blurs by half an oversampled pixel; the offsets move it back.
        constexpr float kFilterShift = -0.5f * (kOversampleX - 1) / kOversampleX;  // atlas px
        g.xoff = static_cast<float>(x0) / kOversampleX + kFilterShift;
        g.xoff2 = static_cast<float>(x0 + g.x1) / kOversampleX + kFilterShift;
        g.yoff = static_cast<float>(y0);
        g.yoff2 = static_cast<float>(y1);
      }
    }
    glyphs_.push_back(g);
  }

  // Every glyph's place, packed now (rectangles only, no pixels) so that the atlas is only as
  // tall as the whole set needs and a glyph rasterised later never moves one laid out before:
  // one rectangle per drawn glyph, with a border of kPadding empty texels.
  std::vector<stbrp_rect> rects;
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const Glyph& g = glyphs_[i];
    if (g.x1 == 0 || g.y1 == 0) continue;
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    r.w = g.x1 + kPadding;
    r.h = g.y1 + kPadding;
    rects.push_back(r);
  }
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(atlasWidth_ - kPadding));
  stbrp_context packer;
  stbrp_init_target(&packer, atlasWidth_ - kPadding, kMaxAtlasHeight - kPadding, nodes.data(),
                    static_cast<int>(nodes.size()));
  if (!rects.empty() && !stbrp_pack_rects(&packer, rects.data(), static_cast<int>(rects.size()))) {
    reader.Fail("the glyphs do not fit the atlas");
  }
  atlasHeight_ = 1;
  for (const stbrp_rect& r : rects) {
    Glyph& g = glyphs_[static_cast<std::size_t>(r.id)];
    g.x0 = static_cast<std::uint16_t>(r.x + kPadding);
    g.y0 = static_cast<std::uint16_t>(r.y + kPadding);
    g.x1 = static_cast<std::uint16_t>(g.x0 + g.x1);
    g.y1 = static_cast<std::uint16_t>(g.y0 + g.y1);
    atlasHeight_ = std::max(atlasHeight_, g.y1 + kPadding);
  }
  atlas_.assign(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_), 0);
  changed_ = RowSpan{0, atlasHeight_};
}

Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

void Font::Bake(Glyph& g) {
  g.baked = true;
  if (g.x1 <= g.x0 || g.y1 <= g.y0) return;
  const Reader& reader = *reader_;
  FT_Outline& outline = reader.Load(g.index, g.codepoint);
  // Font units to 26.6 oversampled pixels, the box's top left corner at the bitmap's origin.
  const float scaleX = scale_ * static_cast<float>(kOversampleX);
  FT_Matrix toPixels{std::lround(scaleX * 64.0f * 65536.0f), 0, 0,
                     std::lround(scale_ * 64.0f * 65536.0f)};
  FT_Outline_Transform(&outline, &toPixels);
  const int w = g.x1 - g.x0, h = g.y1 - g.y0;
  FT_Outline_Translate(&outline, -g.outlineX0 * 64, (g.outlineY0 + h) * 64);
  FT_Bitmap target{};
  target.rows = static_cast<unsigned>(h);
  // The filter's extra column stays empty for the box filter to spill into.
  target.width = static_cast<unsigned>(w - (kOversampleX - 1));
  target.pitch = atlasWidth_;
  target.buffer =
      &atlas_[static_cast<std::size_t>(g.y0) * static_cast<std::size_t>(atlasWidth_) + g.x0];
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (const FT_Error e = FT_Outline_Get_Bitmap(reader.library.get(), &outline, &target)) {
    reader.Fail("cannot draw " + Reader::GlyphName(g.codepoint) + ": " + FreeTypeProblem(e));
  }
  BoxFilterRows(target.buffer, w, h, atlasWidth_);
  if (changed_.Empty()) {
    changed_ = RowSpan{g.y0, g.y1};
  } else {
    changed_.first = std::min<int>(changed_.first, g.y0);
    changed_.end = std::max<int>(changed_.end, g.y1);
  }
}

Font::RowSpan Font::TakeChangedRows() {
  const RowSpan span = changed_;
  changed_ = RowSpan{};
  return span;
}

bool Font::BakeNextGlyphs(int count) {
  for (; nextToBake_ < glyphs_.size() && count > 0; ++nextToBake_) {
    Glyph& g = glyphs_[nextToBake_];
    if (g.baked) continue;
    Bake(g);
    --count;
  }
  while (nextToBake_ < glyphs_.size() && glyphs_[nextToBake_].baked) ++nextToBake_;
  return nextToBake_ < glyphs_.size();
}

std::size_t Font::GlyphOf(std::uint32_t codepoint) const {
  if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
  return glyphOfChar_[codepoint - kFirst];
}

float Font::MeasureWidth(std::string_view utf8, float pixelHeight) const {
  const float scale = pixelHeight / bakedHeight_;
  float width = 0.0f;
  for (std::size_t i = 0; i < utf8.size();)
    width += glyphs_[GlyphOf(NextCodepoint(utf8, i))].xadvance;
  return width * scale;
}

void Font::Layout(std::string_view utf8, float pixelHeight, Vec2 origin, std::vector<Quad>& quads) {
  const float scale = pixelHeight / bakedHeight_;
  quads.clear();
  float pen = 0.0f;
  const float iw = 1.0f / static_cast<float>(atlasWidth_);
  const float ih = 1.0f / static_cast<float>(atlasHeight_);
  for (std::size_t i = 0; i < utf8.size();) {
    Glyph& g = glyphs_[GlyphOf(NextCodepoint(utf8, i))];
    if (!g.baked) Bake(g);
    if (g.x1 > g.x0 && g.y1 > g.y0) {
      Quad q;
      // The atlas offsets grow downwards; screen pixels grow upwards.
      q.min = origin + Vec2(pen + g.xoff, -g.yoff2) * scale;
      q.max = origin + Vec2(pen + g.xoff2, -g.yoff) * scale;
      q.uvMin = Vec2(static_cast<float>(g.x0) * iw, static_cast<float>(g.y1) * ih);
      q.uvMax = Vec2(static_cast<float>(g.x1) * iw, static_cast<float>(g.y0) * ih);
      quads.push_back(q);
    }
    pen += g.xadvance;
  }
}

}  // namespace rl
