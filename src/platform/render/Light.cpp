/*
 * Ties the names of the light's and the scene look's fields to their members, so code that works
 * through a field list can reach them by name.
 */
#include "platform/render/Light.h"

#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Light)
RL_DEFINE_BEHAVIOUR(RenderSettings)

void Light::Describe(FieldList<Light>& f) {
  f.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

void RenderSettings::Describe(FieldList<RenderSettings>& f) {
  // Each Unit call follows the field it qualifies, so a new field must not go between a Field and
  // its Unit.
  f.Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("ambientColor", &RenderSettings::ambientColor)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Unit(FieldUnit::SceneUnits)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Unit(FieldUnit::SceneUnits)
      .Field("groundHeight", &RenderSettings::groundHeight)
      .Unit(FieldUnit::SceneUnits)
      .Field("shadowStrength", &RenderSettings::shadowStrength);
}

}  // namespace rl
