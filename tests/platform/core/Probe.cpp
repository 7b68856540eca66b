#include "Probe.h"

#include "platform/core/FieldTraits.h"

namespace rl::test {

RL_DEFINE_BEHAVIOUR(Probe)
RL_DEFINE_BEHAVIOUR(DerivedProbe)
RL_DEFINE_BEHAVIOUR(AllFields)

void AllFields::Describe(FieldList<AllFields>& f) {
  f.Field("count", &AllFields::count)
      .Field("flag", &AllFields::flag)
      .Field("text", &AllFields::text)
      .Field("offset", &AllFields::offset)
      .Field("turn", &AllFields::turn)
      .Field("tint", &AllFields::tint)
      .Field("mode", &AllFields::mode)
      .Field("points", &AllFields::points)
      .Field("probe", &AllFields::probe)
      .Field("effect", &AllFields::effect);
}

}  // namespace rl::test
