#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

namespace rl {

/// The cover a host shows over its held game until the player's press: the browser page draws
/// it in its own markup, a desktop window with the game's renderer. Both lay it out alike: a dim
/// over the whole screen and the words in its middle, sized in units of the game's 1080 x 1920
/// canvas.
struct HoldCover {
  static constexpr std::string_view kText = "Tap to go on";
  /// The page's rgba(20, 40, 70, 0.6).
  static constexpr Color kDim{20.0f / 255.0f, 40.0f / 255.0f, 70.0f / 255.0f, 0.6f};
  /// The page's 80 units of font size: the game's sizes span the font's ascender to its
  /// descender, 1.164 em.
  static constexpr float kFontSize = 80.0f * 1.164f;

  /// Adds the cover's dim and words, in draw order, for a screen of `pixels`.
  static void AppendTo(Vec2 pixels, std::vector<UiDrawItem>& items);
};

}  // namespace rl
