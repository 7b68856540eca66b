#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/gl/CornerQuad.h"
#include "platform/render/gl/LazyShaderProgram.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/ScreenTint.h"
#include "platform/ui/UiSystem.h"

namespace rl {
class Scene;
}

namespace rl::gl {

class FrameVertexBuffer;

/// Draws a scene's user interface over whatever is in the bound framebuffer: panels with round
/// corners, progress bars and text, all in one instanced draw, in the interface's own order.
class UiPass {
 public:
  /// Reads the font first, so a missing or broken font file fails before any GL object exists.
  UiPass(const std::filesystem::path& fontFile, const std::string& header);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Gathers the interface of `scene` (none without a UI system), then the items of `over` on
  /// top of it (the host's own, such as its hold cover), and adds their quads to `buffer`,
  /// before the buffer's upload; `width` x `height`: the target in pixels. Full-screen tints
  /// are not drawn: each quad before one takes it into its colour, and what they leave for the
  /// scene and the clear colour is the frame's Tint.
  void Stage(Scene& scene, std::span<const UiDrawItem> over, FrameVertexBuffer& buffer,
             RenderStats& stats, int width, int height);
  /// Draws what Stage gathered from the uploaded `buffer`; `width` x `height`: the target in
  /// pixels, which the interface's rectangles are in.
  void Draw(int width, int height, const FrameVertexBuffer& buffer, RenderStats& stats);

  /// When what Stage gathered begins with an opaque, square-cornered panel over the whole
  /// `width` x `height` target (a loading screen, a full-screen menu), takes that panel out of
  /// the draw and gives its colour, for the target to be cleared to: nothing drawn before the
  /// interface would show. Else nothing.
  std::optional<Vec4> TakeBackdrop(int width, int height);

  /// What the interface's full-screen tints do to everything drawn before the interface.
  const ScreenTint& Tint() const { return tint_; }

  /// Builds the program if no frame has drawn with it yet; false when it is built.
  bool BuildNextProgram();
  /// Rasterises a few of the glyphs no text has shown yet, for the next draw to upload; false
  /// once the font has them all.
  bool BakeNextGlyphs();

 private:
  /// One quad as the shader reads it.
  struct Instance {
    Vec4 rect;  ///< min x, min y, max x, max y in pixels, y up
    Vec4 color;
    Vec4 uv;      ///< atlas min u, min v, max u, max v
    Vec4 params;  ///< corner radius in pixels, mode (0 shape, 1 glyph)
  };
  /// One text of the frame's list, measured and laid out when it last changed.
  struct TextLayout {
    std::string text;
    float fontSize = 0.0f;
    Rect rect;
    TextAlignment alignment = TextAlignment::Center;
    std::vector<Font::Quad> glyphs;
  };
  /// The glyphs of `item`, a text, kept in the `slot`-th layout.
  const std::vector<Font::Quad>& GlyphsOf(std::size_t slot, const UiDrawItem& item);
  /// A shape with square corners over the whole target.
  static bool CoversTarget(const Instance& q, int width, int height);
  /// Takes the full-screen tints out of the frame's quads into the colours of the quads before
  /// them and into tint_; returns how many it took.
  int FoldTints(int width, int height);
  /// Brings the bound font texture up to date with the glyphs rasterised since the last draw.
  void UploadAtlas();

  Font font_;
  LazyShaderProgram program_;  ///< built when first drawn with, or by BuildNextProgram
  CornerQuad quad_;            ///< corners 0..1
  unsigned fontTexture_ = 0;
  bool atlasUploaded_ = false;  ///< the texture has storage: the first draw gives it the atlas
  // Kept from frame to frame for their capacity; the n-th text of a frame reuses the n-th
  // layout, so an unchanged interface lays out nothing.
  std::vector<UiDrawItem> items_;
  std::vector<Instance> quads_;
  std::vector<TextLayout> layouts_;
  std::size_t offset_ = 0;  ///< the quads' bytes into the frame's buffer
  std::size_t first_ = 0;   ///< the first quad drawn: 1 once the backdrop is taken
  ScreenTint tint_;
};

}  // namespace rl::gl
