#pragma once

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rl::game {

/// A canvas like the game's overlay (1080 x 1920 reference pixels, half a screen pixel each on
/// the default 540 x 960 screen) holding one button of 200 x 200 reference pixels in its
/// lower-left corner: screen pixels (0, 0) to (100, 100).
struct ButtonOnCanvas {
  SceneObject* canvas = nullptr;
  Button* button = nullptr;

  explicit ButtonOnCanvas(Scene& scene) {
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>().referenceResolution = Vec2(1080, 1920);
    SceneObject& object = scene.CreateObject("Button", canvas);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
    rect.size = Vec2(200.0f);
    object.AddComponent<Image>();
    button = &object.AddComponent<Button>();
  }
  static Vec2 Centre() { return Vec2(50.0f); }
};

}  // namespace rl::game
