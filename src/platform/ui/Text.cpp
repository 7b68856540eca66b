/*
 * Lists the label's fields under fixed names: its text, font size, alignment, colours, shadow
 * offset and whether it catches the pointer.
 */
#include "platform/ui/Text.h"

#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Text)

void Text::Describe(FieldList<Text>& f) {
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset);
}

}  // namespace rl
