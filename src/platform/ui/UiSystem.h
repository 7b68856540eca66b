#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace rl {

class Canvas;
class RectTransform;
class UiControl;

/// One thing to draw, in screen pixels (y up). Items come in draw order: later ones on top.
struct UiDrawItem {
  enum class Kind { Image, Text, ProgressBar };
  Kind kind = Kind::Image;
  const RectTransform* element = nullptr;
  std::string_view name;      ///< the element's object name
  Rect rect;                  ///< pixels
  Color color;                ///< image colour, text colour, or the bar's background
  Color fillColor;            ///< progress bar only
  float fill = 0.0f;          ///< progress bar only, 0..1
  float cornerRadius = 0.0f;  ///< pixels
  std::string_view text;      ///< text only
  float fontSize = 0.0f;      ///< pixels, text only
  TextAlignment alignment = TextAlignment::Center;
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< text only; alpha 0 for none
  Vec2 shadowOffset{0.0f};                    ///< pixels, text only
  int order = 0;                              ///< position in the draw order
};

/// The scene's user-interface stage. At the input stage it finds, from the Input system, the
/// topmost switched-on control under the pointer and delivers press, drag, release and click;
/// a press that a control captures is marked on the Input system as the control's (see
/// `Input::PointerCaptured`). It also yields what the renderer draws.
class UiSystem final : public FrameSystem {
 public:
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void OnInput(Scene* scene) override;

  /// Every visible element of every canvas, in draw order (canvases by sorting order).
  std::vector<UiDrawItem> CollectDrawList() const;
  /// The same into `items`, which keeps its capacity: the renderer calls this every frame.
  void CollectDrawList(std::vector<UiDrawItem>& items) const;
  /// The first visible element, in draw order, whose object has this name; null if none.
  RectTransform* FindElement(std::string_view name) const;
  /// The control that would take a press at `screenPixel`, or null.
  UiControl* HitTest(Vec2 screenPixel) const;
  /// The control the current press went to, while it lasts.
  UiControl* PressedControl() const;

 private:
  /// The live canvases by sorting order into `live`.
  void SortedCanvases(std::vector<Canvas*>& live) const;
  void Deliver(Scene& scene);

  std::vector<Ref<Canvas>> canvases_;
  /// The draw list's sorted canvases, kept for its capacity.
  mutable std::vector<Canvas*> drawCanvases_;
  Ref<UiControl> pressed_;
  bool pressing_ = false;
  Vec2 pressPosition_{0.0f};
  Vec2 lastPosition_{0.0f};
};

}  // namespace rl
