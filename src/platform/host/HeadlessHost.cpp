/*
 * Opens an OpenGL or OpenGL ES context through EGL without a window or surface, and draws into an
 * offscreen target the host owns. The constructor's steps build on each other: display, API,
 * context, making it current, loading the GL functions, and last the target, which needs them all.
 * Framebuffer and Screenshot then go to that target, while Present holds the simulation back with
 * a fence carried from one call to the next.
 */
#include "platform/host/HeadlessHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>
#include <string>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/Renderer.h"

namespace rl {

namespace {

void* EglProc(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// eglGetError reports the latest EGL call on this thread and resets the error, so Fail must come
// right after the call that failed. A bad display, for example, ends in 0x3008.
[[noreturn]] void Fail(const std::string& step) {
  throw std::runtime_error("headless rendering: " + step + " failed (EGL error 0x" + [] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(eglGetError()));
    return std::string(hex);
  }() + ")");
}

}  // namespace

HeadlessHost::HeadlessHost(int width, int height, int samples, bool gles)
    : width_(width), height_(height), gles_(gles) {
  // This is an extension function, so it is looked up at run time instead of being linked.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) Fail("finding eglGetPlatformDisplayEXT");
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) Fail("opening the surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) Fail("initialising EGL");
  display_ = display;
  // The bound API decides which kind of context eglCreateContext makes, so it has to be chosen
  // first.
  if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    Fail(gles ? "choosing OpenGL ES" : "choosing OpenGL");
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The context never gets a surface, so a display without configs can still give one.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    config = nullptr;
  }
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
  const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  // A null config asks for a context tied to no config, which EGL offers as an extension. Where
  // that is not supported the call fails and is reported below.
  EGLContext context =
      eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? esAttributes : coreAttributes);
  if (context == EGL_NO_CONTEXT) {
    Fail(gles ? "creating an OpenGL ES 3.0 context" : "creating an OpenGL 3.3 core context");
  }
  context_ = context;
  // With no surface there is no default framebuffer to draw into, which is why target_ is needed.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    Fail("making the context current");
  }
  // GL functions can only be used with a context current, so loading waits until here. The result
  // is the name of a missing function, or null when all were found.
  if (const char* missing = gl::Load(EglProc)) {
    throw std::runtime_error(std::string("headless rendering: the GL function ") + missing +
                             " is missing");
  }
  target_ = std::make_unique<OffscreenTarget>(width_, height_, samples);
}

HeadlessHost::~HeadlessHost() {
  // The fence and the target are GL objects, so they go while the context still exists. Left to
  // the member's own destructor, target_ would be released after the context.
  if (previousFrame_) gl::glDeleteSync(static_cast<GLsync>(previousFrame_));
  target_.reset();
  if (display_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // No eglTerminate: the surfaceless display is one per process and shared by every host in
    // it, so terminating it here would pull the contexts out from under the others.
  }
}

unsigned HeadlessHost::Framebuffer() const {
  return target_->Framebuffer();
}

// The wait is always one frame behind: the third call sets fence 3, waits for fence 2, deletes it
// and keeps 3. The first call has nothing to wait for.
void HeadlessHost::Present() {
  GLsync drawn = gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl::glFlush();  // the driver starts on this frame now
  if (previousFrame_) {
    auto previous = static_cast<GLsync>(previousFrame_);
    gl::glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    gl::glDeleteSync(previous);
  }
  previousFrame_ = drawn;
}

RgbaImage HeadlessHost::Screenshot(Renderer&) {
  return target_->ReadPixels();
}

std::string HeadlessHost::Description() const {
  const auto text = [](GLenum name) {
    // glGetString can return null, and a std::string must not be built from that.
    const GLubyte* s = gl::glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "headless EGL surfaceless, " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace rl
