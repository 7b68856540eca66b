/*
 * Turns browser callbacks into a queue of input events and keeps a WebGL2 canvas sized to its
 * place on the page. The callbacks find the host through their user-data pointer and call an On...
 * method, which converts positions to y-up drawing-buffer pixels and appends to `pending_`.
 * PollEvents refits the canvas and hands that queue over once per frame. Visibility changes skip
 * the queue and call the pause handler at once. The constructor needs its order: context, GL
 * functions, canvas size, then callbacks, because the handlers rely on the size.
 */
#include "platform/host/BrowserHost.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Renderer.h"

namespace rl {

namespace {

void* WebGlProc(const char* name) {
  return emscripten_webgl_get_proc_address(name);
}

// `userData` is the `this` that BindCallbacks registered, so a host must stay at one address for
// as long as its callbacks are bound.
BrowserHost& HostOf(void* userData) {
  return *static_cast<BrowserHost*>(userData);
}

// Start and move map to their own types; end and cancel both become PointerUp, so a touch the
// browser takes away still ends its press.
EM_BOOL TouchCallback(int eventType, const EmscriptenTouchEvent* event, void* userData) {
  const ScriptEvent::Type type =
      eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? ScriptEvent::Type::PointerDown
      : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? ScriptEvent::Type::PointerMove
                                                : ScriptEvent::Type::PointerUp;
  // The browser lists the other touches too, not just those the event is about. With two fingers
  // down and one moving, both are listed but only the moving one has `isChanged`, so one
  // PointerMove goes out.
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    HostOf(userData).OnTouch(type, t.identifier, static_cast<float>(t.targetX),
                             static_cast<float>(t.targetY));
  }
  // Handled here, so the browser neither scrolls nor zooms the page nor makes mouse events of
  // the touch, which would press twice.
  return EM_TRUE;
}

EM_BOOL MouseCallback(int eventType, const EmscriptenMouseEvent* event, void* userData) {
  const bool moveOrLeave =
      eventType == EMSCRIPTEN_EVENT_MOUSEMOVE || eventType == EMSCRIPTEN_EVENT_MOUSELEAVE;
  // Only the primary button plays. The test skips moves and leaves, for which `button` names no
  // pressed button. Returning false leaves the other buttons to the browser, such as the right
  // click's menu.
  if (!moveOrLeave && event->button != 0) return EM_FALSE;
  const ScriptEvent::Type type =
      eventType == EMSCRIPTEN_EVENT_MOUSEDOWN   ? ScriptEvent::Type::PointerDown
      : eventType == EMSCRIPTEN_EVENT_MOUSEMOVE ? ScriptEvent::Type::PointerMove
                                                : ScriptEvent::Type::PointerUp;
  HostOf(userData).OnMouse(type, static_cast<float>(event->targetX),
                           static_cast<float>(event->targetY));
  return EM_TRUE;
}

// Compares the physical key code, which does not depend on the keyboard layout. On false `key` is
// left untouched, and KeyCallback lets the browser have the event.
bool ToKey(const char* code, Key& key) {
  if (std::strcmp(code, "Space") == 0) {
    key = Key::Space;
  } else if (std::strcmp(code, "Escape") == 0) {
    key = Key::Escape;
  } else if (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0) {
    key = Key::Enter;
  } else {
    return false;
  }
  return true;
}

EM_BOOL KeyCallback(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
  Key key = Key::Space;
  if (!ToKey(event->code, key)) return EM_FALSE;
  // Auto-repeat is still consumed but not queued, so holding Space gives one KeyDown however long
  // it lasts.
  if (!event->repeat) {
    HostOf(userData).OnKey(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? ScriptEvent::Type::KeyDown
                                                                 : ScriptEvent::Type::KeyUp,
                           key);
  }
  // Space would otherwise scroll the page.
  return EM_TRUE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
  HostOf(userData).OnVisibility(event->hidden);
  return EM_FALSE;
}

}  // namespace

BrowserHost::BrowserHost(const BrowserConfig& config) : canvas_(config.canvas) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Without an alpha channel the canvas is opaque, so alpha values the renderer writes cannot let
  // the page show through.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  // Emscripten reports failure as zero or a negative code, hence the test and the code in the
  // message. The destructor uses the same rule.
  if (context <= 0) {
    throw std::runtime_error("the browser gives no WebGL2 context on " + canvas_ + " (error " +
                             std::to_string(static_cast<long long>(context)) + ")");
  }
  context_ = static_cast<std::intptr_t>(context);
  emscripten_webgl_make_context_current(context);
  // Looking up the functions needs a current context, so this follows make_context_current. Load
  // returns the name of a missing function, or null when it has them all.
  if (const char* missing = gl::Load(WebGlProc)) {
    throw std::runtime_error(std::string("the WebGL2 function ") + missing + " is missing");
  }
  FitCanvas();

  BindCallbacks(true);
}

void BrowserHost::BindCallbacks(bool bind) {
  // Unbinding passes null for both, so no event reaches a host that is gone.
  void* self = bind ? this : nullptr;
  const auto touch = bind ? TouchCallback : nullptr;
  const auto mouse = bind ? MouseCallback : nullptr;
  const auto key = bind ? KeyCallback : nullptr;
  const char* target = canvas_.c_str();
  emscripten_set_touchstart_callback(target, self, EM_FALSE, touch);
  emscripten_set_touchmove_callback(target, self, EM_FALSE, touch);
  emscripten_set_touchend_callback(target, self, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(target, self, EM_FALSE, touch);
  // The canvas fills the page, so a press that leaves it has left the window: it ends there.
  emscripten_set_mousedown_callback(target, self, EM_FALSE, mouse);
  emscripten_set_mousemove_callback(target, self, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(target, self, EM_FALSE, mouse);
  emscripten_set_mouseleave_callback(target, self, EM_FALSE, mouse);
  // Keys are bound on the window because a canvas gets key events only while it has the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, key);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, bind ? VisibilityCallback : nullptr);
}

BrowserHost::~BrowserHost() {
  // Unbinds first, so that no callback can arrive while the context and the members are being torn
  // down.
  BindCallbacks(false);
  if (context_ > 0) {
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  }
}

// The page's safe-area insets (top, right, bottom, left) in CSS pixels into `sides`, read in one
// look at a hidden element padded by them: the browser gives env() values to style sheets only.
EM_JS(void, RescueLineCssSafeAreaInsets, (double* sides), {
  let probe = Module.rlSafeAreaProbe;
  if (!probe) {
    // Made on the first call and kept on Module: FitCanvas runs at every PollEvents and would
    // otherwise add another element to the page each frame.
    probe = document.createElement("div");
    probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                          "pointer-events:none;padding:env(safe-area-inset-top) " +
                          "env(safe-area-inset-right) env(safe-area-inset-bottom) " +
                          "env(safe-area-inset-left)";
    document.body.appendChild(probe);
    Module.rlSafeAreaProbe = probe;
  }
  const style = getComputedStyle(probe);
  const padding = [ style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft ];
  for (let i = 0; i < 4; i++) HEAPF64[(sides >> 3) + i] = parseFloat(padding[i]) || 0;
});

void BrowserHost::SetResolutionScale(float scale) {
  // Clamping a NaN would give NaN back, and that never compares equal to the kept scale, so values
  // that are not finite become 1 first. A scale of 0 becomes 0.01 and 2 becomes 1.
  const float kept = std::isfinite(scale) ? std::clamp(scale, 0.01f, 1.0f) : 1.0f;
  if (kept == resolutionScale_) return;
  resolutionScale_ = kept;
  FitCanvas();
}

void BrowserHost::FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio() * resolutionScale_;
  // At least one pixel, so a canvas with no layout size still has a valid buffer.
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  // Setting a canvas's size clears it even when the size is the same, so it is set only on a
  // change.
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    width_ = width;
    height_ = height;
  }
  // Read on every call, since the insets can change while the size does not. They take the same
  // ratio as the buffer: 47 CSS pixels at ratio 1.5 are 70.5.
  double css[4] = {};
  RescueLineCssSafeAreaInsets(css);
  const auto pixels = [&](int side) { return static_cast<float>(css[side] * ratio); };
  insets_ = ScreenInsets{pixels(0), pixels(1), pixels(2), pixels(3)};
}

Vec2 BrowserHost::DrawableSize() const {
  return Vec2(static_cast<float>(width_), static_cast<float>(height_));
}

// Scales by the buffer's real size over the page size, then flips y. With a 585 x 1266 buffer on a
// 390 x 844 canvas, the CSS point (100, 844) on the bottom edge becomes (150, 0).
Vec2 BrowserHost::ToPixels(float cssX, float cssY) const {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const float sx = static_cast<float>(width_ / std::max(cssWidth, 1.0));
  const float sy = static_cast<float>(height_ / std::max(cssHeight, 1.0));
  return Vec2(cssX * sx, static_cast<float>(height_) - cssY * sy);
}

// Returns the number already given to this touch. A new touch gets one only when `allocate` is
// set; otherwise the result is -1 and the caller drops the event.
int BrowserHost::FingerIndex(long identifier, bool allocate) {
  if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest number not in use, so the first finger down is always touch 0.
  int index = 0;
  // Tries 0, 1, 2 and so on, scanning the whole map for each. With fingers 0 and 1 down, lifting 0
  // frees it: the next touch becomes 0 while the other stays 1.
  for (bool used = true; used;) {
    used = false;
    for (const auto& [id, n] : fingers_) used = used || n == index;
    if (used) ++index;
  }
  fingers_[identifier] = index;
  return index;
}

void BrowserHost::OnTouch(ScriptEvent::Type type, long identifier, float cssX, float cssY) {
  // Only a press may allocate, so a move or release whose press never came here is ignored.
  const int finger = FingerIndex(identifier, type == ScriptEvent::Type::PointerDown);
  if (finger < 0) return;
  ScriptEvent e;
  e.type = type;
  e.device = ScriptEvent::Device::Touch;
  e.finger = finger;
  e.position = ToPixels(cssX, cssY);
  // Erased after the number has been copied into the event, so the release carries the right
  // finger and the number is free for the next press.
  if (type == ScriptEvent::Type::PointerUp) fingers_.erase(identifier);
  pending_.push_back(e);
}

void BrowserHost::OnMouse(ScriptEvent::Type type, float cssX, float cssY) {
  // A release without a press (a leave with no button held, a press that began off the canvas)
  // is not the player's.
  if (type == ScriptEvent::Type::PointerDown) mouseDown_ = true;
  if (type == ScriptEvent::Type::PointerUp) {
    if (!mouseDown_) return;
    mouseDown_ = false;
  }
  ScriptEvent e;
  e.type = type;
  e.position = ToPixels(cssX, cssY);
  pending_.push_back(e);
}

void BrowserHost::OnKey(ScriptEvent::Type type, Key key) {
  ScriptEvent e;
  e.type = type;
  e.key = key;
  pending_.push_back(e);
}

void BrowserHost::OnVisibility(bool hidden) {
  // A repeated report is dropped, so the handler is called only on a change. `hidden_` starts
  // false, so a first report of "shown" does nothing.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (onPause_) onPause_(hidden);
}

bool BrowserHost::PollEvents(std::vector<ScriptEvent>& out) {
  // Fits before the frame reads DrawableSize and SafeAreaInsets, so both describe the page as it
  // is now.
  FitCanvas();
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // A page has no window-closed request to report, so this host never ends the loop by itself.
  return true;
}

RgbaImage BrowserHost::Screenshot(Renderer& renderer) {
  // WebGL may discard the drawing buffer once control returns to the browser, as
  // preserveDrawingBuffer keeps its default of false; read it in the same callback as the draw.
  return renderer.ReadPixels();
}

std::string BrowserHost::Description() const {
  const auto text = [](GLenum name) {
    const GLubyte* s = gl::glGetString(name);
    // glGetString may return null, for example on a lost context, and a std::string must not be
    // built from null.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "browser canvas " + canvas_ + ", " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace rl
