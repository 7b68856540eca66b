// The floor under the game's start-up: only what any headless run of it must do before its first
// picture exists. The same EGL surfaceless context and framebuffer as `rescue-line --headless`
// (through the same host), one shader program compiled and linked, the target cleared and one
// pixel read back. Nothing is drawn: the game's first draw is part of what it costs over this.
// bench/support/startup-ratio runs it and the game in turn.
#include <cstdio>
#include <exception>

#include "platform/host/HeadlessHost.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Shaders.h"

int main() {
  try {
    rl::HeadlessHost host(540, 960, 1);
    const rl::gl::ShaderProgram program(rl::Renderer::ShaderHeader(true), rl::gl::kUiVertex,
                                        rl::gl::kUiFragment, "ui");
    rl::gl::glBindFramebuffer(GL_FRAMEBUFFER, host.Framebuffer());
    rl::gl::glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    rl::gl::glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    rl::gl::glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[2] > 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup floor: %s\n", e.what());
    return 1;
  }
}
