#pragma once

#include <algorithm>
#include <vector>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTwoObjects.h"
#include "game/accidents/NewAccidentObject.h"
#include "platform/core/SceneObject.h"

namespace rl::test {

/// What can hit someone in a level and is drawn: the accident's object (both of a two-object
/// accident) and the moving halves of a split accident. A bomb's blast has no body of its own.
inline std::vector<SceneObject*> AccidentObjects(const SceneObject& level) {
  std::vector<SceneObject*> objects;
  if (auto* accident = level.GetComponentInChildren<game::AccidentController>()) {
    objects.push_back(accident->accidentObject.Get());
    if (auto* two = dynamic_cast<game::AccidentTwoObjects*>(accident)) {
      objects.push_back(two->accidentObjectSecondary.Get());
    }
  }
  for (auto* half : level.GetComponentsInChildren<game::NewAccidentObject>()) {
    objects.push_back(&half->Owner());
  }
  std::erase(objects, nullptr);
  return objects;
}

}  // namespace rl::test
