/*
 * Defines the test behaviours declared in the header and spells out the field lists of the two
 * that do not describe themselves there.
 */
#include "Probe.h"

#include "platform/core/FieldTraits.h"

namespace rl::test {

RL_DEFINE_BEHAVIOUR(Probe)
RL_DEFINE_BEHAVIOUR(DerivedProbe)
RL_DEFINE_BEHAVIOUR(AllFields)
RL_DEFINE_BEHAVIOUR(RuledFields)

void AllFields::Describe(FieldList<AllFields>& f) {
  // The chain depends on order: Unit applies to the field named just before it, here offset.
  f.Field("count", &AllFields::count)
      .Field("flag", &AllFields::flag)
      .Field("text", &AllFields::text)
      .Field("offset", &AllFields::offset)
      .Unit(FieldUnit::SceneUnits)
      .Field("turn", &AllFields::turn)
      .Field("tint", &AllFields::tint)
      .Field("mode", &AllFields::mode)
      .Field("points", &AllFields::points)
      .Field("probe", &AllFields::probe)
      .Field("effect", &AllFields::effect);
}

void RuledFields::Describe(FieldList<RuledFields>& f) {
  // Each rule likewise belongs to the preceding field: count may equal 1, speed must exceed 0, and
  // probe must be set.
  f.Field("count", &RuledFields::count)
      .AtLeast(1)
      .Field("speed", &RuledFields::speed)
      .Above(0)
      .Field("probe", &RuledFields::probe)
      .Required();
}

}  // namespace rl::test
