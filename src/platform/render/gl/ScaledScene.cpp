/*
 * Draws the scene into a smaller colour texture with a depth buffer, then stretches that texture
 * over the target. Begin must come before the scene's draws and End after them, since each binds
 * the framebuffer and viewport that later draws use.
 */
#include "platform/render/gl/ScaledScene.h"

#include <stdexcept>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Shaders.h"

namespace rl::gl {

ScaledScene::ScaledScene(const std::string& header)
    : upscale_(header, kUpscaleVertex, kUpscaleFragment, "upscale") {
  glGenFramebuffers(1, &framebuffer_);
  glGenTextures(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glGenVertexArrays(1, &emptyVao_);
}

ScaledScene::~ScaledScene() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// Gives the existing GL names new storage. The size starts at 0 x 0, so the first Begin with a
// real size comes through here.
void ScaledScene::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and the default minifying filter expects mipmaps, without
  // which it could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the scaled scene's framebuffer is incomplete");
  }
}

void ScaledScene::Begin(int width, int height, Vec4 clear) {
  if (width != width_ || height != height_) Resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width, height);
  // glClear leaves depth untouched while depth writes are masked.
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Depth test, blending and culling stay off on return, so later passes must enable what they need.
void ScaledScene::End(unsigned framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(upscale_.Id());
  glUniform1i(upscale_.At("u_scene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  // No attribute is set up in this vertex array, but a core profile refuses to draw without one
  // bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace rl::gl
