#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A directional light, shining along its object's forward (+z) axis. The renderer uses the
/// first enabled one in the scene, or a light from above and behind the camera when there is
/// none.
class Light final : public Behaviour {
  RL_BEHAVIOUR(Light, Behaviour)
 public:
  static void Describe(FieldList<Light>& f);

  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
};

/// The scene's look: the sky gradient behind everything, the ambient light, distance fog and
/// the blob shadows' ground height and darkness. The first enabled one in the scene counts;
/// without one, the main camera's background colour makes the sky.
class RenderSettings final : public Behaviour {
  RL_BEHAVIOUR(RenderSettings, Behaviour)
 public:
  static void Describe(FieldList<RenderSettings>& f);

  Color skyTopColor{0.36f, 0.62f, 0.95f, 1.0f};
  Color skyHorizonColor{0.80f, 0.91f, 1.0f, 1.0f};
  Color ambientColor{0.55f, 0.60f, 0.70f, 1.0f};
  Color fogColor{0.80f, 0.91f, 1.0f, 1.0f};
  float fogStart = 40.0f;        ///< scene units from the camera
  float fogEnd = 140.0f;         ///< scene units; 0 or less switches fog off
  float groundHeight = 0.0f;     ///< y of the ground the blob shadows lie on, scene units
  float shadowStrength = 0.35f;  ///< opacity at a shadow's centre, 0 to 1
};

}  // namespace rl
