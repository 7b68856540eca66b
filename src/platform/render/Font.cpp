#include "platform/render/Font.h"

#include <fstream>
#include <iterator>

#include "platform/core/AssetError.h"
#include "stb_rect_pack.h"
#include "stb_truetype.h"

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

}  // namespace

Font::Font(const std::filesystem::path& file, float bakedPixelHeight)
    : bakedHeight_(bakedPixelHeight) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file.string(), "", "", "cannot open the font file");
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || stbtt_GetNumberOfFonts(data.data()) < 1 ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    throw AssetError(file.string(), "", "", "not a TrueType font");
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(-descent) * scale;

  atlas_.assign(static_cast<std::size_t>(atlasWidth_ * atlasHeight_), 0);
  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas_.data(), atlasWidth_, atlasHeight_, 0, 2, nullptr)) {
    throw AssetError(file.string(), "", "", "cannot prepare the glyph atlas");
  }
  // Oversampling keeps glyphs smooth when they are drawn smaller than they were baked.
  stbtt_PackSetOversampling(&pack, 2, 1);
  const int ok = stbtt_PackFontRange(&pack, data.data(), 0, bakedHeight_, static_cast<int>(kFirst),
                                     static_cast<int>(kCount), packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) throw AssetError(file.string(), "", "", "the glyphs do not fit the atlas");
  glyphs_.reserve(kCount);
  for (const stbtt_packedchar& p : packed) {
    glyphs_.push_back(Glyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
  }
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
