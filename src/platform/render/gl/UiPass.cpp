/*
 * Turns the scene's UI items, and the extra ones laid over them, into a flat list of quads drawn
 * with one instanced call, in list order, so later quads cover earlier ones. Stage rebuilds the
 * list, reuses the glyph layouts of unchanged texts, folds translucent full-screen quads into a
 * tint and appends the rest to the frame's buffer. TakeBackdrop may then claim an opaque
 * full-screen first quad, which Draw skips. The buffer must be uploaded between Stage and Draw.
 */
#include "platform/render/gl/UiPass.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/gl/FrameVertexBuffer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/Shaders.h"

namespace rl::gl {

UiPass::UiPass(const std::filesystem::path& fontFile, const std::string& header)
    : font_(fontFile),
      program_(header, kUiVertex, kUiFragment, "ui"),
      quad_({0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1}) {
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Only level 0 is ever uploaded, and GL's default minifying filter expects mipmaps: without this
  // the texture would be incomplete. Its storage waits for the first UploadAtlas.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Room for an overlay's texts with every panel shown, so the first showing of a panel does
  // not allocate in its frame.
  constexpr std::size_t kTexts = 32, kCharacters = 48;
  layouts_.resize(kTexts);
  for (TextLayout& layout : layouts_) {
    layout.text.reserve(kCharacters);
    layout.glyphs.reserve(kCharacters);
  }
  items_.reserve(128);
  quads_.reserve(256);
}

UiPass::~UiPass() {
  glDeleteTextures(1, &fontTexture_);
}

// `slot` is the text's place among the texts drawn this frame, so when an earlier one appears or
// vanishes the later ones shift, miss and are laid out again. Colour is not compared: a fading
// text keeps its layout. The reference holds until a call that grows layouts_ or refills the slot.
const std::vector<Font::Quad>& UiPass::GlyphsOf(std::size_t slot, const UiDrawItem& item) {
  if (slot >= layouts_.size()) layouts_.resize(slot + 1);
  TextLayout& layout = layouts_[slot];
  if (layout.text == item.text && layout.fontSize == item.fontSize && layout.rect == item.rect &&
      layout.alignment == item.alignment) {
    return layout.glyphs;
  }
  layout.text.assign(item.text);
  layout.fontSize = item.fontSize;
  layout.rect = item.rect;
  layout.alignment = item.alignment;
  const Rect& r = item.rect;
  // In a rectangle from x = 100 to 200, a text 40 wide starts at 100 (left), 130 (centred) or 160
  // (right).
  float x = r.min.x;
  if (item.alignment != TextAlignment::Left) {
    const float width = font_.MeasureWidth(item.text, item.fontSize);
    x = item.alignment == TextAlignment::Center ? r.Center().x - width * 0.5f : r.max.x - width;
  }
  // Capitals and lower case centred on the rectangle's middle line.
  const float baseline = r.Center().y - (font_.Ascent() - font_.Descent()) * 0.5f * item.fontSize;
  font_.Layout(item.text, item.fontSize, Vec2(x, baseline), layout.glyphs);
  return layout.glyphs;
}

void UiPass::Stage(Scene& scene, std::span<const UiDrawItem> over, FrameVertexBuffer& buffer,
                   RenderStats& stats, int width, int height) {
  items_.clear();
  quads_.clear();
  first_ = 0;
  tint_ = ScreenTint{};
  if (const UiSystem* ui = scene.FindSystem<UiSystem>()) ui->CollectDrawList(items_);
  items_.insert(items_.end(), over.begin(), over.end());
  if (items_.empty()) return;
  // Together with the text checks below, this keeps every staged alpha above zero, which leaves
  // negative values free for FoldTints to mark removals.
  const auto shape = [&](const Rect& r, const Color& c, float radius) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y || c.a <= 0.0f) return;
    quads_.push_back(Instance{Vec4(r.min, r.max), ToVec4(c), Vec4(0.0f), Vec4(radius, 0, 0, 0)});
  };
  std::size_t texts = 0;
  for (const UiDrawItem& item : items_) {
    switch (item.kind) {
      case UiDrawItem::Kind::Image:
        shape(item.rect, item.color, item.cornerRadius);
        break;
      case UiDrawItem::Kind::ProgressBar: {
        shape(item.rect, item.color, item.cornerRadius);
        Rect fill = item.rect;
        // A bar from 100 to 300 at 0.25 is filled up to 150; at 0 the fill has no width and
        // `shape` drops it.
        fill.max.x = item.rect.min.x + item.rect.Size().x * std::clamp(item.fill, 0.0f, 1.0f);
        shape(fill, item.fillColor, item.cornerRadius);
        break;
      }
      case UiDrawItem::Kind::Text: {
        if (item.text.empty() || item.fontSize <= 0.0f || item.color.a <= 0.0f) break;
        const auto& glyphs = GlyphsOf(texts++, item);
        // The shadow is the same glyphs, moved and in its own colour, beneath the text; it fades
        // with the text, so a text faded out leaves no shadow behind.
        Vec4 shadow = ToVec4(item.shadowColor);
        shadow.a *= item.color.a;
        if (shadow.a > 0.0f) {
          const Vec2 d = item.shadowOffset;
          for (const Font::Quad& q : glyphs) {
            quads_.push_back(Instance{Vec4(q.min + d, q.max + d), shadow, Vec4(q.uvMin, q.uvMax),
                                      Vec4(0, 1, 0, 0)});
          }
        }
        for (const Font::Quad& q : glyphs) {
          quads_.push_back(Instance{Vec4(q.min, q.max), ToVec4(item.color), Vec4(q.uvMin, q.uvMax),
                                    Vec4(0, 1, 0, 0)});
        }
        break;
      }
    }
  }
  stats.uiItems = static_cast<int>(items_.size());
  // Must come before the Append: folding recolours and removes quads, and Draw's instance count is
  // taken from the shortened list.
  stats.screenTints = FoldTints(width, height);
  offset_ = buffer.Append(quads_.data(), quads_.size());
}

bool UiPass::CoversTarget(const Instance& q, int width, int height) {
  // A shape covers a pixel fully when the pixel's centre lies at least half a pixel inside its
  // edges; the slack allows for the rounding of a rectangle worked out from its anchors.
  constexpr float kSlack = 1e-3f;  // pixels
  return q.params.y == 0.0f && q.params.x == 0.0f && q.rect.x <= kSlack && q.rect.y <= kSlack &&
         q.rect.z >= static_cast<float>(width) - kSlack &&
         q.rect.w >= static_cast<float>(height) - kSlack;
}

// A quad that does not cover the target keeps its alpha and only its colour is tinted: tinting
// both a quad and what lies beneath it gives the same pixels as tinting their blend.
int UiPass::FoldTints(int width, int height) {
  // From the last quad back: each quad takes the tints drawn after it.
  ScreenTint later;
  std::size_t tints = 0;
  for (std::size_t i = quads_.size(); i-- > 0;) {
    Instance& q = quads_[i];
    if (q.color.a < 1.0f && CoversTarget(q, width, height)) {
      // Half-opaque black drawn last gives keep 0.5, add 0; half-opaque white beneath it then
      // makes keep 0.25, add 0.25, the same as blending white first and black second.
      later = later.After(Vec3(q.color), q.color.a);
      q.color.a = -1.0f;  // taken out below
      ++tints;
    } else if (!later.None()) {
      q.color = Vec4(later.Apply(Vec3(q.color)), q.color.a);
    }
  }
  if (tints > 0) {
    quads_.erase(std::remove_if(quads_.begin(), quads_.end(),
                                [](const Instance& q) { return q.color.a < 0.0f; }),
                 quads_.end());
  }
  tint_ = later;
  return static_cast<int>(tints);
}

// Call between Stage and Draw. The colour already includes the tints drawn over it, and a second
// call in the same frame returns nothing because first_ has moved on.
std::optional<Vec4> UiPass::TakeBackdrop(int width, int height) {
  if (quads_.empty() || first_ > 0) return std::nullopt;
  const Instance& q = quads_.front();
  if (q.color.a < 1.0f || !CoversTarget(q, width, height)) return std::nullopt;
  first_ = 1;
  return Vec4(Vec3(q.color), 1.0f);
}

// Expects the font texture to be bound to the active unit, as Draw leaves it.
void UiPass::UploadAtlas() {
  const Font::RowSpan rows = font_.TakeChangedRows();
  if (rows.Empty()) return;
  // Rows are packed one byte a pixel; the default alignment of 4 would skew widths that are not
  // multiples of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int width = font_.AtlasWidth();
  if (!atlasUploaded_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, font_.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.AtlasPixels().data());
    atlasUploaded_ = true;
    return;
  }
  const std::uint8_t* first =
      font_.AtlasPixels().data() + static_cast<std::size_t>(rows.first) * width;
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, width, rows.end - rows.first, GL_RED,
                  GL_UNSIGNED_BYTE, first);
}

bool UiPass::BakeNextGlyphs() {
  // About a millisecond of a frame on one core.
  constexpr int kGlyphsPerFrame = 32;
  return font_.BakeNextGlyphs(kGlyphsPerFrame);
}

bool UiPass::BuildNextProgram() {
  if (program_.Built()) return false;
  program_.Build();
  return true;
}

void UiPass::Draw(int width, int height, const FrameVertexBuffer& buffer, RenderStats& stats) {
  if (quads_.size() <= first_) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The separate alpha factors keep an opaque target opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
  // the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  glUniform2f(program_.At("u_screen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.At("u_atlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  UploadAtlas();
  glBindVertexArray(quad_.VertexArray());
  glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
  InstanceAttributes(1, 4, sizeof(Instance), offset_ + first_ * sizeof(Instance));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(quads_.size() - first_));
  ++stats.drawCalls;
  // Depth clears obey this mask too, so leaving it off would make a later clear do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
