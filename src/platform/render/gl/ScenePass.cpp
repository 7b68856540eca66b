#include "platform/render/gl/ScenePass.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/FrameVertexBuffer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/Shaders.h"

namespace rl::gl {
namespace {

const void* ByteOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

void SetTint(LazyShaderProgram& program, const ScreenTint& tint) {
  glUniform4f(program.At("u_tint"), tint.add.r, tint.add.g, tint.add.b, tint.keep);
}

}  // namespace

ScenePass::ScenePass(const std::string& header)
    : lit_(header, kLitVertex, kLitFragment, "lit"),
      sky_(header, kSkyVertex, kSkyFragment, "sky"),
      ribbon_(header, kRibbonVertex, kRibbonFragment, "ribbon"),
      sprite_(header, kSpriteVertex, kSpriteFragment, "sprite"),
      spriteQuad_({-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1}) {
  glGenVertexArrays(1, &emptyVao_);

  // The ribbons' and sprites' records come from the frame's buffer, pointed at per draw.
  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  GLuint arrays[] = {ribbonVao_, emptyVao_};
  glDeleteVertexArrays(2, arrays);
}

void ScenePass::Stage(SceneFrame& frame, MeshCache& meshCache, FrameVertexBuffer& buffer) {
  meshCache.DrawOrder(meshes_);
  opaque_.clear();
  transparent_.clear();
  const Vec3 eye = frame.eye;
  // Squared distances order the same as distances, without a square root per comparison.
  const auto nearer = [&eye](const MeshInstance& a, const MeshInstance& b) {
    const Vec3 da = Vec3(a.model[3]) - eye, db = Vec3(b.model[3]) - eye;
    return glm::dot(da, da) < glm::dot(db, db);
  };
  for (GpuMesh* mesh : meshes_) {
    if (mesh->opaque.empty()) continue;
    std::sort(mesh->opaque.begin(), mesh->opaque.end(), nearer);
    opaque_.push_back(
        Batch{mesh, buffer.Append(mesh->opaque.data(), mesh->opaque.size()), mesh->opaque.size()});
    mesh->opaque.clear();
  }
  for (GpuMesh* mesh : meshes_) {
    if (mesh->transparent.empty()) continue;
    std::sort(mesh->transparent.begin(), mesh->transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Records of 96 bytes follow each other without padding.
    Batch batch{mesh, 0, mesh->transparent.size()};
    batch.offset = buffer.Append(&mesh->transparent.front().second, 1);
    for (std::size_t i = 1; i < mesh->transparent.size(); ++i) {
      buffer.Append(&mesh->transparent[i].second, 1);
    }
    transparent_.push_back(batch);
    mesh->transparent.clear();
  }
  skyRows_ = frame.skyRows.Visible(frame.viewProj, kSkyRows);
  shadows_ = Range{buffer.Append(frame.shadows.data(), frame.shadows.size()), frame.shadows.size()};
  ribbons_ = Range{buffer.Append(frame.ribbons.data(), frame.ribbons.size()), frame.ribbons.size()};
  particles_ =
      Range{buffer.Append(frame.particles.data(), frame.particles.size()), frame.particles.size()};
}

bool ScenePass::BuildNextProgram() {
  // In the order a level's first frame needs them.
  for (LazyShaderProgram* program : {&lit_, &sky_, &sprite_, &ribbon_}) {
    if (!program->Built()) {
      program->Build();
      return true;
    }
  }
  return false;
}

void ScenePass::DrawBatches(const std::vector<Batch>& batches, unsigned buffer,
                            RenderStats& stats) const {
  for (const Batch& batch : batches) {
    batch.mesh->BindInstances(buffer, batch.offset);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(batch.count);
    stats.triangles += static_cast<int>(batch.count) * batch.mesh->indexCount / 3;
  }
}

void ScenePass::DrawSprites(const SceneFrame& frame, Range sprites, unsigned buffer, Vec3 right,
                            Vec3 up, float hardness, RenderStats& stats) {
  if (sprites.count == 0) return;
  glUseProgram(sprite_.Id());
  glUniformMatrix4fv(sprite_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  glUniform3f(sprite_.At("u_right"), right.x, right.y, right.z);
  glUniform3f(sprite_.At("u_up"), up.x, up.y, up.z);
  glUniform1f(sprite_.At("u_hardness"), hardness);
  SetTint(sprite_, frame.tint);
  glBindVertexArray(spriteQuad_.VertexArray());
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  InstanceAttributes(1, 2, sizeof(Sprite), sprites.offset);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.count));
  ++stats.drawCalls;
}

void ScenePass::Draw(const SceneFrame& frame, const FrameVertexBuffer& frameBuffer,
                     RenderStats& stats) {
  const auto& s = frame.settings;
  // Fog as a ramp over the distance from the eye: 0 at its start, 1 at its end, none when the
  // end is not beyond the start.
  const Vec2 fogRamp =
      s.fogEnd > s.fogStart ? Vec2(1.0f, -s.fogStart) / (s.fogEnd - s.fogStart) : Vec2(0.0f);
  const unsigned buffer = frameBuffer.Id();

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
  const bool meshes = !opaque_.empty() || !transparent_.empty();
  if (meshes) {
    glUseProgram(lit_.Id());
    glUniformMatrix4fv(lit_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(lit_.At("u_lightDir"), frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
    glUniform3f(lit_.At("u_lightColor"), frame.lightColor.x, frame.lightColor.y,
                frame.lightColor.z);
    glUniform3f(lit_.At("u_ambient"), s.ambientColor.r, s.ambientColor.g, s.ambientColor.b);
    glUniform3f(lit_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(lit_.At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform2f(lit_.At("u_fogRamp"), fogRamp.x, fogRamp.y);
    SetTint(lit_, frame.tint);
    DrawBatches(opaque_, buffer, stats);
  }

  // The sky after the opaque meshes, at the far plane: only the pixels they left uncovered are
  // shaded, and its colour comes from its vertices. A software rasteriser still spends about as
  // much on a pixel that fails the depth test as on one it draws, so the rows of the strip that
  // the ground covers from edge to edge are not drawn at all (when the view looks down on a
  // level, none is).
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (skyRows_.count > 0) {
    glUseProgram(sky_.Id());
    const Mat4 inverse = glm::inverse(frame.viewProj);
    glUniformMatrix4fv(sky_.At("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(sky_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(sky_.At("u_top"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
    glUniform3f(sky_.At("u_horizon"), s.skyHorizonColor.r, s.skyHorizonColor.g,
                s.skyHorizonColor.b);
    glUniform1f(sky_.At("u_rows"), static_cast<float>(kSkyRows));
    SetTint(sky_, frame.tint);
    glBindVertexArray(emptyVao_);
    // Two vertices a line; gl_VertexID counts from the first one, so each row keeps its place.
    glDrawArrays(GL_TRIANGLE_STRIP, 2 * skyRows_.first, 2 * (skyRows_.count + 1));
    ++stats.drawCalls;
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  // Blob shadows on the ground, over the opaque scene but hidden by what stands in front.
  DrawSprites(frame, shadows_, buffer, Vec3(1, 0, 0), Vec3(0, 0, 1), 0.0f, stats);

  // Transparent meshes, far to near within each shape.
  if (meshes) {
    glUseProgram(lit_.Id());
    DrawBatches(transparent_, buffer, stats);
  }

  if (ribbons_.count > 0) {
    glUseProgram(ribbon_.Id());
    glUniformMatrix4fv(ribbon_.At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(ribbon_.At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(ribbon_.At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform2f(ribbon_.At("u_fogRamp"), fogRamp.x, fogRamp.y);
    SetTint(ribbon_, frame.tint);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          ByteOffset(ribbons_.offset));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          ByteOffset(ribbons_.offset + sizeof(Vec3)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons_.count));
    ++stats.drawCalls;
  }

  stats.particles = static_cast<int>(particles_.count);
  DrawSprites(frame, particles_, buffer, frame.cameraRight, frame.cameraUp, 1.0f, stats);
  glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
