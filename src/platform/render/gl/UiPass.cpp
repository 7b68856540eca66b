#include "platform/render/gl/UiPass.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/Shaders.h"
#include "platform/ui/UiSystem.h"

namespace rl::gl {
namespace {

struct UiInstance {
  Vec4 rect;
  Vec4 color;
  Vec4 uv;
  Vec4 params;
};

}  // namespace

UiPass::UiPass(const std::filesystem::path& fontFile, const std::string& header)
    : font_(fontFile), program_(header, kUiVertex, kUiFragment, "ui") {
  // The user interface's quads use corners 0..1.
  const float unit[] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
  GLuint unitBuffer = 0;
  glGenBuffers(1, &unitBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, unitBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint i = 0; i < 4; ++i) {
    InstanceAttribute(1 + i, 4, sizeof(UiInstance), static_cast<int>(i) * 4);
  }
  glBindVertexArray(0);
  // The vertex array keeps the buffer alive; the name is no longer needed here.
  glDeleteBuffers(1, &unitBuffer);

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.AtlasWidth(), font_.AtlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, font_.AtlasPixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &fontTexture_);
}

void UiPass::Draw(Scene& scene, int width, int height, RenderStats& stats) {
  const UiSystem* ui = scene.FindSystem<UiSystem>();
  if (!ui) return;
  const std::vector<UiDrawItem> items = ui->CollectDrawList();
  if (items.empty()) return;
  std::vector<UiInstance> quads;
  quads.reserve(items.size() * 2);
  const auto shape = [&](const Rect& r, const Color& c, float radius) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y || c.a <= 0.0f) return;
    quads.push_back(UiInstance{Vec4(r.min, r.max), ToVec4(c), Vec4(0.0f), Vec4(radius, 0, 0, 0)});
  };
  for (const UiDrawItem& item : items) {
    switch (item.kind) {
      case UiDrawItem::Kind::Image:
        shape(item.rect, item.color, item.cornerRadius);
        break;
      case UiDrawItem::Kind::ProgressBar: {
        shape(item.rect, item.color, item.cornerRadius);
        Rect fill = item.rect;
        fill.max.x = item.rect.min.x + item.rect.Size().x * std::clamp(item.fill, 0.0f, 1.0f);
        shape(fill, item.fillColor, item.cornerRadius);
        break;
      }
      case UiDrawItem::Kind::Text: {
        if (item.text.empty() || item.fontSize <= 0.0f) break;
        const float textWidth = font_.MeasureWidth(item.text, item.fontSize);
        float x = item.rect.min.x;
        if (item.alignment == TextAlignment::Center) x = item.rect.Center().x - textWidth * 0.5f;
        if (item.alignment == TextAlignment::Right) x = item.rect.max.x - textWidth;
        // Capitals and lower case centred on the rectangle's middle line.
        const float baseline =
            item.rect.Center().y - (font_.Ascent() - font_.Descent()) * 0.5f * item.fontSize;
        for (const Font::Quad& q : font_.Layout(item.text, item.fontSize, Vec2(x, baseline))) {
          quads.push_back(UiInstance{Vec4(q.min, q.max), ToVec4(item.color), Vec4(q.uvMin, q.uvMax),
                                     Vec4(0, 1, 0, 0)});
        }
        break;
      }
    }
  }
  stats.uiItems = static_cast<int>(items.size());
  if (quads.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  glUniform2f(program_.At("u_screen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.At("u_atlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(UiInstance)),
               quads.data(), GL_STREAM_DRAW);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(quads.size()));
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
