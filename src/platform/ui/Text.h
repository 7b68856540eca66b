#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> entries[] = {
      {"Left", TextAlignment::Left},
      {"Center", TextAlignment::Center},
      {"Right", TextAlignment::Right}};
};

/// A one-line text label drawn inside its rectangle, centred vertically.
class Text final : public Behaviour {
  RL_BEHAVIOUR(Text, Behaviour)
 public:
  static void Describe(FieldList<Text>& f);

  std::string text;
  float fontSize = 48.0f;  ///< canvas units, the height of a line
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool raycastTarget = false;
  /// A copy of the text drawn beneath it, moved by `shadowOffset`, keeps it readable over any
  /// background; an alpha of 0 draws none.
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vec2 shadowOffset{0.0f, -4.0f};  ///< canvas units, y up

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace rl
