#include "platform/ui/HoldCover.h"

#include <cmath>

namespace rl {

void HoldCover::AppendTo(Vec2 pixels, std::vector<UiDrawItem>& items) {
  // One unit of the canvas, as a canvas that matches width and height halfway scales it.
  const float unit = std::sqrt((pixels.x / 1080.0f) * (pixels.y / 1920.0f));
  UiDrawItem dim;
  dim.kind = UiDrawItem::Kind::Image;
  dim.name = "HoldCover";
  dim.rect = Rect{Vec2(0.0f), pixels};
  dim.color = kDim;
  dim.order = static_cast<int>(items.size());
  items.push_back(dim);
  UiDrawItem words = dim;
  words.kind = UiDrawItem::Kind::Text;
  words.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  words.text = kText;
  words.fontSize = kFontSize * unit;
  words.alignment = TextAlignment::Center;
  words.order = static_cast<int>(items.size());
  items.push_back(words);
}

}  // namespace rl
