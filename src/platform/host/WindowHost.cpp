/*
 * Opens an SDL2 window with a GL context and turns SDL's event queue into script events. The
 * constructor loads SDL, tries up to four context settings and then loads the GL functions, each
 * step calling through what the one before set up. PollEvents filters events through the hold
 * flags before translating them, with FingerIndex numbering touches and ToPixels placing the
 * mouse. Present swaps the buffers and paces the loop where vertical sync is off.
 */
#include "platform/host/WindowHost.h"

#include <stdexcept>

#include "platform/host/SdlApi.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Renderer.h"

namespace rl {

namespace {

// The lookup handed to gl::Load. It goes through the run-time SDL table, so sdl::Load must have
// succeeded first.
void* SdlProc(const char* name) {
  return sdl::SDL_GL_GetProcAddress(name);
}

// Returns false and leaves `key` untouched for any other key, and PollEvents then reports nothing.
// Both Enter keys map to the same Key.
bool ToKey(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_SPACE:
      key = Key::Space;
      return true;
    case SDLK_ESCAPE:
      key = Key::Escape;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = Key::Enter;
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowHost::WindowHost(const WindowConfig& config) {
  if (const std::string problem = sdl::Load(); !problem.empty()) {
    throw std::runtime_error("cannot open a window: " + problem);
  }
  if (sdl::SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + sdl::SDL_GetError());
  }
  // Touches arrive as finger events; the mouse events SDL makes from them would count twice.
  sdl::SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The first try that succeeds ends the chain: ES with 4 samples, ES without multisampling, then
  // core with 4 and without. Giving up smooth edges thus comes before giving up ES.
  const bool made = (config.allowGles && CreateWindowAndContext(config, true, 4)) ||
                    (config.allowGles && CreateWindowAndContext(config, true, 0)) ||
                    CreateWindowAndContext(config, false, 4) ||
                    CreateWindowAndContext(config, false, 0);
  if (!made) {
    // Copied into a string before SDL_Quit shuts down the library that owns the text.
    const std::string error = sdl::SDL_GetError();
    sdl::SDL_Quit();
    throw std::runtime_error("cannot open a window with OpenGL ES 3.0 or OpenGL 3.3: " + error);
  }
  sdl::SDL_GL_SetSwapInterval(1);
  // Needs the current context that SDL_GL_CreateContext left behind.
  if (const char* missing = gl::Load(SdlProc)) {
    throw std::runtime_error(std::string("the GL function ") + missing + " is missing");
  }
}

// Makes one attempt and leaves window_ null when it fails, so the next attempt starts afresh. SDL
// reads the attributes when it creates the window and context, so they must all be set before
// that; the reset clears those of the previous attempt.
bool WindowHost::CreateWindowAndContext(const WindowConfig& config, bool gles, int samples) {
  sdl::SDL_GL_ResetAttributes();
  sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                           gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  sdl::SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl::SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl::SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  sdl::SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
  window_ = sdl::SDL_CreateWindow(
      config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
      config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  context_ = sdl::SDL_GL_CreateContext(window_);
  if (!context_) {
    sdl::SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  return true;
}

// The context goes before its window, and both before SDL_Quit ends the library they belong to.
WindowHost::~WindowHost() {
  if (context_) sdl::SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) sdl::SDL_DestroyWindow(window_);
  sdl::SDL_Quit();
}

Vec2 WindowHost::DrawableSize() const {
  int w = 0, h = 0;
  sdl::SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// On a high-DPI screen a window of 540 x 960 points may have 1080 x 1920 pixels: the ratio is 2,
// and a click at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vec2 WindowHost::ToPixels(float x, float y) const {
  int ww = 1, wh = 1;
  sdl::SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 drawable = DrawableSize();
  // The floor of 1 keeps a window of zero size from dividing by zero.
  const Vec2 ratio = drawable / Vec2(std::max(ww, 1), std::max(wh, 1));
  return Vec2(x * ratio.x, drawable.y - y * ratio.y);
}

// Only a finger going down may allocate. Moves and releases of an unknown finger, such as one
// whose press was swallowed, get -1 and are dropped. With fingers 0 and 1 down, lifting 0 frees it
// for the next finger while the other stays 1.
int WindowHost::FingerIndex(std::int64_t sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest number not in use, so the first finger down is always touch 0.
  int index = 0;
  for (bool used = true; used; ++index) {
    used = false;
    for (const auto& [id, n] : fingers_) used = used || n == index;
    if (!used) break;
  }
  fingers_[sdlFinger] = index;
  return index;
}

// Drains the whole queue and appends to `out`; a quit or close request makes the result false but
// does not cut the draining short. Events keep the default frame number.
bool WindowHost::PollEvents(std::vector<ScriptEvent>& out) {
  bool keepGoing = true;
  // Losing focus only changes the hold state and reports no event, unlike pausing.
  const auto setFocused = [&](bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (focused) waitingForPress_ = true;
  };
  const auto setPaused = [&](bool paused) {
    // Several SDL events lead here, so a repeated state is ignored and Pause and Resume strictly
    // alternate.
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) waitingForPress_ = true;
    ScriptEvent e;
    e.type = paused ? ScriptEvent::Type::Pause : ScriptEvent::Type::Resume;
    out.push_back(e);
  };
  SDL_Event event;
  while (sdl::SDL_PollEvent(&event)) {
    ScriptEvent e;
    const bool press =
        (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) ||
        event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN;
    const bool release =
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP || event.type == SDL_KEYUP;
    if (press && (waitingForPress_ || paused_ || !focused_)) {
      // Back from away, the first press lets the game go on and is not the game's.
      if (!paused_ && focused_) waitingForPress_ = false;
      // After focus returns, the first press clears waitingForPress_ and its release is dropped
      // here below; the second press reaches the game. A press made while still paused or
      // unfocused is dropped without clearing the wait.
      swallowRelease_ = true;
      continue;
    }
    if (release && swallowRelease_) {
      swallowRelease_ = false;
      continue;
    }
    switch (event.type) {
      case SDL_QUIT:
        keepGoing = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        e.type = event.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::Type::PointerDown
                                                   : ScriptEvent::Type::PointerUp;
        e.position =
            ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        out.push_back(e);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        e.type = ScriptEvent::Type::PointerMove;
        e.position =
            ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        out.push_back(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int finger = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        e.device = ScriptEvent::Device::Touch;
        e.finger = finger;
        e.type = event.type == SDL_FINGERDOWN ? ScriptEvent::Type::PointerDown
                 : event.type == SDL_FINGERUP ? ScriptEvent::Type::PointerUp
                                              : ScriptEvent::Type::PointerMove;
        const Vec2 drawable = DrawableSize();
        // SDL gives touches as fractions of the window with y down, so y = 0.25 on 1920 pixels
        // becomes 1440.
        e.position = Vec2(event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y);
        // Forgets the finger only after its number has been put in the event.
        if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
        out.push_back(e);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key makes SDL repeat its key-down; only the first is reported.
        if (event.key.repeat) break;
        if (ToKey(event.key.keysym.sym, e.key)) {
          e.type =
              event.type == SDL_KEYDOWN ? ScriptEvent::Type::KeyDown : ScriptEvent::Type::KeyUp;
          out.push_back(e);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocused(true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            setPaused(false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            frameLost_ = true;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            keepGoing = false;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Held, the loop draws nothing: no need to spin through events.
  if (keepGoing && Held()) sdl::SDL_Delay(20);
  return keepGoing;
}

// Reading clears the flag, so any number of exposures and resizes between two calls count as one.
bool WindowHost::TakeFrameLost() {
  const bool lost = frameLost_;
  frameLost_ = false;
  return lost;
}

void WindowHost::Present() {
  sdl::SDL_GL_SwapWindow(window_);
  // Without vertical sync (virtual displays, some drivers) the loop would spin as fast as it can
  // draw: hold it near 60 frames a second of real time instead.
  if (sdl::SDL_GL_GetSwapInterval() == 0) {
    const Uint64 frequency = sdl::SDL_GetPerformanceFrequency();
    const Uint64 now = sdl::SDL_GetPerformanceCounter();
    // The first call has no earlier time and takes a full second as elapsed, so it never waits.
    // Later, 10 ms elapsed leaves 6.67 ms, cut to a 6 ms delay.
    const double elapsed = lastPresent_ ? static_cast<double>(now - lastPresent_) / frequency : 1.0;
    if (elapsed < 1.0 / 60.0) sdl::SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - elapsed) * 1000.0));
    // Read again after the delay, so the wait is not counted as part of the next frame.
    lastPresent_ = sdl::SDL_GetPerformanceCounter();
  }
}

RgbaImage WindowHost::Screenshot(Renderer& renderer) {
  return renderer.ReadPixels();
}

std::string WindowHost::Description() const {
  // A null from glGetString becomes "?", since building a string from null is undefined.
  const auto text = [](GLenum name) {
    const GLubyte* s = gl::glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return std::string("SDL window (") + sdl::SDL_GetCurrentVideoDriver() + "), " + text(GL_VERSION) +
         ", " + text(GL_RENDERER);
}

}  // namespace rl
