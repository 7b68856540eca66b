/*
 * Finds a level's three accident cameras by tag and switches between them by priority. InitCameras
 * fills the camera fields and aims the two point cameras at the current rescue line's points;
 * SwitchToCameraView then works from those fields alone, so a field still empty is passed over.
 */
#include "game/levels/CameraController.h"

#include <stdexcept>
#include <string>

#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CameraController)

void CameraController::Describe(FieldList<CameraController>& f) {
  f.Field("cameraMain", &CameraController::cameraMain)
      .Field("cameraPoint1", &CameraController::cameraPoint1)
      .Field("cameraPoint3", &CameraController::cameraPoint3);
}

void CameraController::InitCameras() {
  // Without a level manager or a current line the cameras are still stored, but their look-at
  // targets stay as they were.
  CurvePathController* path =
      LevelManager::Instance ? LevelManager::Instance->CurrentCurvePathController() : nullptr;
  for (VirtualCamera* camera : Owner().GetComponentsInChildren<VirtualCamera>()) {
    const SceneObject& object = camera->Owner();
    if (object.CompareTag("CameraAccidentMain")) {
      // A field changes only when its tag is found; if several cameras share a tag, the last one
      // visited is kept.
      cameraMain = camera;
    } else if (object.CompareTag("CameraAccidentPoint1")) {
      cameraPoint1 = camera;
      if (path) camera->SetLookAt(path->Point1());
    } else if (object.CompareTag("CameraAccidentPoint3")) {
      cameraPoint3 = camera;
      if (path) camera->SetLookAt(path->Point3());
    }
  }
}

void CameraController::SwitchToCameraView(CameraView cameraView) {
  // All three start idle and the switch raises one, so the previous view is lowered without being
  // remembered.
  int main = kIdlePriority;
  int point1 = kIdlePriority;
  int point3 = kIdlePriority;
  switch (cameraView) {
    case CameraView::Main:
      main = kLivePriority;
      break;
    case CameraView::Point1:
      point1 = kLivePriority;
      break;
    case CameraView::Point3:
      point3 = kLivePriority;
      break;
    default:
      // Thrown before any priority is set, so a bad value leaves the current view unchanged.
      throw std::out_of_range("cameraView: " + std::to_string(static_cast<int>(cameraView)) +
                              " is not a camera view");
  }
  // A level that lacks one of the three cameras still switches the ones it has.
  if (VirtualCamera* c = cameraMain.Get()) c->SetPriority(main);
  if (VirtualCamera* c = cameraPoint1.Get()) c->SetPriority(point1);
  if (VirtualCamera* c = cameraPoint3.Get()) c->SetPriority(point3);
}

}  // namespace rl::game
