#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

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

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace rl
