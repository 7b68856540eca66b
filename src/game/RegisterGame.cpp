/*
 * Passes one registry through the registration function of each engine module and then each game
 * module, so that a single call prepares everything a level file can name. Sound recipes and the
 * button action "Play" take no registry argument, as they are registered outside it. Callers make
 * this call before they load a scene.
 */
#include "game/RegisterGame.h"

#include "game/accidents/RegisterAccidents.h"
#include "game/flow/RegisterFlow.h"
#include "game/hero/RegisterHero.h"
#include "game/input/RegisterInput.h"
#include "game/levels/RegisterLevels.h"
#include "game/obstacles/RegisterObstacles.h"
#include "game/path/RegisterPath.h"
#include "game/people/RegisterPeople.h"
#include "game/progress/RegisterProgress.h"
#include "game/sounds/SoundRecipes.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/SoundSource.h"
#include "platform/camera/RegisterCamera.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

void RegisterGameBehaviours(BehaviourRegistry& registry) {
  // Sound fields are checked against the recipes as their files are read.
  RegisterSoundRecipes();
  // The engine's own behaviours go in first, from here to audio, and the game's follow from flow
  // onwards. A new game module needs its own call in the second group.
  RegisterUiBehaviours(registry);
  RegisterCameraBehaviours(registry);
  RegisterRenderBehaviours(registry);
  RegisterPhysicsBehaviours(registry);
  RegisterAnimationBehaviours(registry);
  RegisterAudioBehaviours(registry);
  // Buttons click through a sound source of their own.
  UiActions::Register<SoundSource>("Play", &SoundSource::Play);
  RegisterFlowBehaviours(registry);
  RegisterProgressBehaviours(registry);
  RegisterLevelsBehaviours(registry);
  RegisterInputBehaviours(registry);
  RegisterPathBehaviours(registry);
  RegisterHeroBehaviours(registry);
  RegisterAccidentBehaviours(registry);
  RegisterPeopleBehaviours(registry);
  RegisterObstacleBehaviours(registry);
}

}  // namespace rl::game
