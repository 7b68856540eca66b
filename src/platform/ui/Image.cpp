/*
 * Lists the image's colour, corner radius and raycast flag as fields under fixed names.
 */
#include "platform/ui/Image.h"

#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Image)

void Image::Describe(FieldList<Image>& f) {
  f.Field("color", &Image::color)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace rl
