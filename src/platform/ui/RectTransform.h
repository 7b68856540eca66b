#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/Rect.h"

namespace rl {

class Canvas;

/// Where a user-interface element sits inside its parent element. Anchors are fractions of the
/// parent's rectangle (min and max corner); the element's rectangle is the anchored area grown
/// by `size` and moved by `anchoredPosition`, measured from the anchor point to the element's
/// pivot. Lengths are canvas units (reference-resolution pixels). The object's local scale
/// scales the element about its pivot.
class RectTransform final : public Behaviour {
  RL_BEHAVIOUR(RectTransform, Behaviour)
 public:
  static void Describe(FieldList<RectTransform>& f);

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};  ///< canvas units
  Vec2 size{100.0f};            ///< canvas units, added to the anchored area
  /// Laid out against the whole screen rather than inside its parent, ignoring the safe area and
  /// its ancestors' rectangles and scales: for dims, flashes and touch areas that reach behind a
  /// notch. Elements without it that sit directly on the canvas stay inside the safe area.
  bool ignoreSafeArea = false;

  Vec2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }

  /// The nearest RectTransform among the object's ancestors, or null.
  RectTransform* ParentRect() const;
  /// The canvas this element belongs to (the nearest one among the object and its ancestors).
  Canvas* GetCanvas() const;

  /// The rectangle in its parent's space (canvas units, before scale), given the parent's.
  Rect LocalRect(const Rect& parentRect) const;
  /// The rectangle on the screen in pixels (y up), local scales applied.
  Rect ScreenRect() const;
  /// The anchoredPosition that would put this element's pivot on `screenPixel`.
  Vec2 ScreenPointToAnchoredPosition(Vec2 screenPixel) const;
  /// Pixels per canvas unit of the owning canvas on the current screen (1 without a canvas).
  float ScaleFactor() const;

  /// Maps a point of an element's layout space to its canvas's space: the local scales of the
  /// element and its ancestors, each about its own pivot.
  struct Placement {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    Vec2 Apply(Vec2 p) const { return offset + p * scale; }
    Vec2 Invert(Vec2 p) const;
    Placement Then(const Placement& inner) const {
      return Placement{offset + inner.offset * scale, scale * inner.scale};
    }
  };
  /// The element's rectangle in layout space (before any scale) and the map from layout space to
  /// canvas space. The canvas's own element covers the canvas rectangle.
  void Layout(Rect& layoutRect, Placement& toCanvas) const;

 private:
  /// The rectangle this element is laid out in and its map to canvas space: its parent's
  /// (the safe part of it for a parent that is the canvas), or the whole canvas when it ignores
  /// the safe area.
  void ParentSpace(Rect& parentRect, Placement& parentToCanvas) const;
};

}  // namespace rl
