#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/Rect.h"

namespace rl {

/// The root of a user-interface tree, covering the whole screen. Its elements are laid out in
/// reference-resolution pixels and scaled to the screen: with match 0 the width decides the
/// scale, with 1 the height, in between a blend of the two (in log space).
class Canvas final : public Behaviour {
  RL_BEHAVIOUR(Canvas, Behaviour)
 public:
  static void Describe(FieldList<Canvas>& f);

  Vec2 referenceResolution{1080.0f, 1920.0f};  ///< pixels
  float matchWidthOrHeight = 0.5f;             ///< 0 width .. 1 height
  int sortingOrder = 0;                        ///< higher canvases draw above lower ones

  /// Screen pixels per canvas unit on a screen of `screenSize` pixels.
  float ScaleFactorFor(Vec2 screenSize) const;
  /// Screen pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  /// Screen pixels per reference pixel along the shorter sides of the screen and of the
  /// reference resolution: the measure for a finger's movement, since a hand spans about the
  /// same width on every phone however tall its screen.
  float ShorterSideScale() const;
  /// The current screen's size in pixels.
  Vec2 ScreenSize() const;
  /// The canvas's own rectangle in canvas units (the screen divided by the scale).
  Rect CanvasRect() const;
  /// The part of it clear of the screen's safe-area insets, canvas units: the rectangle its
  /// elements are laid out in, unless they ignore the safe area.
  Rect SafeRect() const;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace rl
