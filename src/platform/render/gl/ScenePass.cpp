#include "platform/render/gl/ScenePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/Shaders.h"

namespace rl::gl {

ScenePass::ScenePass(const std::string& header)
    : lit_(header, kLitVertex, kLitFragment, "lit"),
      sky_(header, kSkyVertex, kSkyFragment, "sky"),
      ribbon_(header, kRibbonVertex, kRibbonFragment, "ribbon"),
      sprite_(header, kSpriteVertex, kSpriteFragment, "sprite") {
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glGenBuffers(1, &ribbonBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        reinterpret_cast<const void*>(sizeof(Vec3)));

  const float quad[] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &spriteInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
  InstanceAttribute(1, 4, sizeof(Sprite), 0);
  InstanceAttribute(2, 4, sizeof(Sprite), 4);
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  GLuint buffers[] = {ribbonBuffer_, quadBuffer_, spriteInstances_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {ribbonVao_, spriteVao_, emptyVao_};
  glDeleteVertexArrays(3, arrays);
}

void ScenePass::Draw(SceneFrame& frame, MeshCache& meshCache, RenderStats& stats) {
  const auto& s = frame.settings;
  const Vec2 fog(s.fogStart, s.fogEnd);

  // Opaque meshes, one instanced draw per shape.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // Meshes wind counter-clockwise seen from outside in a right-handed frame; the left-handed
  // projection mirrors that on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(lit_.Id());
  glUniformMatrix4fv(lit_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  glUniform3f(lit_.At("u_lightDir"), frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
  glUniform3f(lit_.At("u_lightColor"), frame.lightColor.x, frame.lightColor.y, frame.lightColor.z);
  glUniform3f(lit_.At("u_ambient"), s.ambientColor.r, s.ambientColor.g, s.ambientColor.b);
  glUniform3f(lit_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
  glUniform3f(lit_.At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform2f(lit_.At("u_fog"), fog.x, fog.y);

  const std::vector<GpuMesh*> meshes = meshCache.DrawOrder();
  const Vec3 eye = frame.eye;
  const auto nearer = [&eye](const MeshInstance& a, const MeshInstance& b) {
    return glm::length(Vec3(a.model[3]) - eye) < glm::length(Vec3(b.model[3]) - eye);
  };
  const auto drawInstances = [&](GpuMesh& mesh, const MeshInstance* data, std::size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, meshCache.InstanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), data,
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(count);
    stats.triangles += static_cast<int>(count) * mesh.indexCount / 3;
  };
  for (GpuMesh* mesh : meshes) {
    std::sort(mesh->opaque.begin(), mesh->opaque.end(), nearer);
    drawInstances(*mesh, mesh->opaque.data(), mesh->opaque.size());
    mesh->opaque.clear();
  }

  // The sky after the opaque meshes, at the far plane: only the pixels they left uncovered are
  // shaded, which matters on a software rasteriser where the ground covers half the screen.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.Id());
  const Mat4 inverse = glm::inverse(frame.viewProj);
  glUniformMatrix4fv(sky_.At("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(sky_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
  glUniform3f(sky_.At("u_top"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
  glUniform3f(sky_.At("u_horizon"), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  // Blob shadows on the ground, over the opaque scene but hidden by what stands in front.
  const auto drawSprites = [&](const std::vector<Sprite>& sprites, Vec3 right, Vec3 up,
                               float hardness) {
    if (sprites.empty()) return;
    glUseProgram(sprite_.Id());
    glUniformMatrix4fv(sprite_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(sprite_.At("u_right"), right.x, right.y, right.z);
    glUniform3f(sprite_.At("u_up"), up.x, up.y, up.z);
    glUniform1f(sprite_.At("u_hardness"), hardness);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(Sprite)),
                 sprites.data(), GL_STREAM_DRAW);
    glBindVertexArray(spriteVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    ++stats.drawCalls;
  };
  drawSprites(frame.shadows, Vec3(1, 0, 0), Vec3(0, 0, 1), 0.0f);

  // Transparent meshes, far to near within each shape.
  glUseProgram(lit_.Id());
  for (GpuMesh* mesh : meshes) {
    if (mesh->transparent.empty()) continue;
    std::sort(mesh->transparent.begin(), mesh->transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<MeshInstance> sorted;
    sorted.reserve(mesh->transparent.size());
    for (const auto& [distance, instance] : mesh->transparent) sorted.push_back(instance);
    drawInstances(*mesh, sorted.data(), sorted.size());
    mesh->transparent.clear();
  }

  if (!frame.ribbons.empty()) {
    glUseProgram(ribbon_.Id());
    glUniformMatrix4fv(ribbon_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(ribbon_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(ribbon_.At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform2f(ribbon_.At("u_fog"), fog.x, fog.y);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.ribbons.size() * sizeof(RibbonVertex)),
                 frame.ribbons.data(), GL_STREAM_DRAW);
    glBindVertexArray(ribbonVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.ribbons.size()));
    ++stats.drawCalls;
  }

  stats.particles = static_cast<int>(frame.particles.size());
  drawSprites(frame.particles, frame.cameraRight, frame.cameraUp, 1.0f);
  glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
