#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/AssetError.h"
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

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

/// Glyphs are drawn this many times as wide as they are baked, then box-filtered back: text
/// stays smooth when it is drawn smaller than it was baked.
constexpr int kOversampleX = 2;
/// Empty texels around each glyph, so that filtering never reaches a neighbour.
constexpr int kPadding = 2;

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

Font::Font(const std::filesystem::path& file, float bakedPixelHeight)
    : bakedHeight_(bakedPixelHeight) {
  const std::string name = file.string();
  const auto fail = [&](const std::string& what) { throw AssetError(name, "", "", what); };
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot open the font file");
  // FreeType reads the face from these bytes for as long as the face is open.
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (data.empty()) fail("the font file is empty");
  FT_Library rawLibrary = nullptr;
  if (const FT_Error e = FT_Init_FreeType(&rawLibrary)) {
    fail(std::string("cannot start the font reader: ") + FreeTypeProblem(e));
  }
  const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (const FT_Error e = FT_New_Memory_Face(library.get(), data.data(),
                                            static_cast<FT_Long>(data.size()), 0, &rawFace)) {
    fail(std::string("not a readable font: ") + FreeTypeProblem(e));
  }
  const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
  // Every build reads TrueType alone (the browser's FreeType has no other driver).
  const std::string format = FT_Get_Font_Format(face.get());
  if (format != "TrueType") fail("not a TrueType font (" + format + ")");

  // A pixel height spans the ascender to the descender, not the em square.
  const int unitHeight = face->ascender - face->descender;  // font units
  if (unitHeight <= 0) fail("the font's ascender and descender give it no height");
  const float unitsToHeights = 1.0f / static_cast<float>(unitHeight);
  ascent_ = static_cast<float>(face->ascender) * unitsToHeights;
  descent_ = static_cast<float>(-face->descender) * unitsToHeights;
  const float scale = bakedHeight_ * unitsToHeights;  // atlas pixels per font unit
  const float scaleX = scale * static_cast<float>(kOversampleX);

  // Unscaled, unhinted outlines: the atlas scales them itself, to a fraction of a pixel.
  const auto glyphOf = [](std::uint32_t codepoint) {
    char text[32];
    std::snprintf(text, sizeof text, "the glyph of U+%04X", static_cast<unsigned>(codepoint));
    return std::string(text);
  };
  const auto load = [&](FT_UInt index, std::uint32_t codepoint) -> FT_Outline& {
    if (const FT_Error e = FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE)) {
      fail(glyphOf(codepoint) + ": " + FreeTypeProblem(e));
    }
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      fail(glyphOf(codepoint) + " is not an outline");
    }
    return face->glyph->outline;
  };

  // Each distinct glyph once (characters the font lacks share its missing-glyph box).
  struct Baked {
    FT_UInt index = 0;
    std::uint32_t codepoint = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< outline box, oversampled atlas pixels, y down
    float advance = 0.0f;                ///< atlas pixels
  };
  std::vector<Baked> baked;
  std::vector<std::size_t> bakedOf(kCount);
  for (std::uint32_t c = kFirst; c < kFirst + kCount; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), c);
    const auto same =
        std::find_if(baked.begin(), baked.end(), [&](const Baked& b) { return b.index == index; });
    bakedOf[c - kFirst] = static_cast<std::size_t>(same - baked.begin());
    if (same != baked.end()) continue;
    Baked b;
    b.index = index;
    b.codepoint = c;
    const FT_Outline& outline = load(index, c);
    b.advance = scale * static_cast<float>(face->glyph->metrics.horiAdvance);
    if (outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&outline, &box);
      // Far past any real glyph, and small enough for FreeType's 26.6 coordinates even where
      // they are 32 bits wide (the browser build).
      constexpr double kFarthest = 1e6;  // atlas pixels from the glyph's origin
      const double reach = std::max({std::abs(static_cast<double>(box.xMin) * scaleX),
                                     std::abs(static_cast<double>(box.xMax) * scaleX),
                                     std::abs(static_cast<double>(box.yMin) * scale),
                                     std::abs(static_cast<double>(box.yMax) * scale)});
      if (reach > kFarthest) fail(glyphOf(c) + " reaches too far from its origin");
      const double width = std::ceil(static_cast<double>(box.xMax) * scaleX) -
                           std::floor(static_cast<double>(box.xMin) * scaleX);
      const double height = std::ceil(static_cast<double>(box.yMax) * scale) -
                            std::floor(static_cast<double>(box.yMin) * scale);
      if (width + kPadding + kOversampleX > atlasWidth_ || height + kPadding > atlasHeight_) {
        fail("the glyphs do not fit the atlas");
      }
      b.x0 = static_cast<int>(std::floor(static_cast<float>(box.xMin) * scaleX));
      b.x1 = static_cast<int>(std::ceil(static_cast<float>(box.xMax) * scaleX));
      b.y0 = static_cast<int>(std::floor(static_cast<float>(-box.yMax) * scale));
      b.y1 = static_cast<int>(std::ceil(static_cast<float>(-box.yMin) * scale));
    }
    baked.push_back(b);
  }

  // One rectangle per drawn glyph, with a border of kPadding empty texels and the filter's
  // extra column.
  std::vector<stbrp_rect> rects;
  for (std::size_t i = 0; i < baked.size(); ++i) {
    const Baked& b = baked[i];
    if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    r.w = b.x1 - b.x0 + kPadding + kOversampleX - 1;
    r.h = b.y1 - b.y0 + kPadding;
    rects.push_back(r);
  }
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(atlasWidth_ - kPadding));
  stbrp_context packer;
  stbrp_init_target(&packer, atlasWidth_ - kPadding, atlasHeight_ - kPadding, nodes.data(),
                    static_cast<int>(nodes.size()));
  if (!rects.empty() && !stbrp_pack_rects(&packer, rects.data(), static_cast<int>(rects.size()))) {
    fail("the glyphs do not fit the atlas");
  }

  atlas_.assign(static_cast<std::size_t>(atlasWidth_ * atlasHeight_), 0);
  std::vector<Glyph> bakedGlyphs(baked.size(), Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (std::size_t i = 0; i < baked.size(); ++i) bakedGlyphs[i].xadvance = baked[i].advance;
  // The box filter below blurs by half an oversampled pixel; the offsets move it back.
  constexpr float kFilterShift = -0.5f * (kOversampleX - 1) / kOversampleX;  // atlas pixels
  for (const stbrp_rect& r : rects) {
    const Baked& b = baked[static_cast<std::size_t>(r.id)];
    const int x = r.x + kPadding, y = r.y + kPadding;
    const int w = r.w - kPadding, h = r.h - kPadding;
    FT_Outline& outline = load(b.index, b.codepoint);
    // Font units to 26.6 oversampled pixels, the box's top left corner at the bitmap's origin.
    FT_Matrix toPixels{std::lround(scaleX * 64.0f * 65536.0f), 0, 0,
                       std::lround(scale * 64.0f * 65536.0f)};
    FT_Outline_Transform(&outline, &toPixels);
    FT_Outline_Translate(&outline, -b.x0 * 64, b.y1 * 64);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(h);
    target.width = static_cast<unsigned>(b.x1 - b.x0);
    target.pitch = atlasWidth_;
    target.buffer = &atlas_[static_cast<std::size_t>(y * atlasWidth_ + x)];
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (const FT_Error e = FT_Outline_Get_Bitmap(library.get(), &outline, &target)) {
      fail(std::string("cannot draw a glyph: ") + FreeTypeProblem(e));
    }
    BoxFilterRows(target.buffer, w, h, atlasWidth_);
    Glyph& g = bakedGlyphs[static_cast<std::size_t>(r.id)];
    g.x0 = static_cast<std::uint16_t>(x);
    g.y0 = static_cast<std::uint16_t>(y);
    g.x1 = static_cast<std::uint16_t>(x + w);
    g.y1 = static_cast<std::uint16_t>(y + h);
    g.xoff = static_cast<float>(b.x0) / kOversampleX + kFilterShift;
    g.xoff2 = static_cast<float>(b.x0 + w) / kOversampleX + kFilterShift;
    g.yoff = static_cast<float>(b.y0);
    g.yoff2 = static_cast<float>(b.y0 + h);
  }
  glyphs_.reserve(kCount);
  for (std::size_t slot : bakedOf) glyphs_.push_back(bakedGlyphs[slot]);
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
  if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
  return glyphs_[codepoint - kFirst];
}

float Font::MeasureWidth(std::string_view utf8, float pixelHeight) const {
  const float scale = pixelHeight / bakedHeight_;
  float width = 0.0f;
  for (std::size_t i = 0; i < utf8.size();) width += Find(NextCodepoint(utf8, i)).xadvance;
  return width * scale;
}

void Font::Layout(std::string_view utf8, float pixelHeight, Vec2 origin,
                  std::vector<Quad>& quads) const {
  const float scale = pixelHeight / bakedHeight_;
  quads.clear();
  float pen = 0.0f;
  const float iw = 1.0f / static_cast<float>(atlasWidth_);
  const float ih = 1.0f / static_cast<float>(atlasHeight_);
  for (std::size_t i = 0; i < utf8.size();) {
    const Glyph& g = Find(NextCodepoint(utf8, i));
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
