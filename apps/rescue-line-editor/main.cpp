// The level editor in the browser: the game's own engine and renderer on the page's canvas,
// showing the level being edited from straight above, and playing it as the game would. The
// level lives in the page (web/editor/) as the JSON text of an asset file; every change is
// handed here whole, read like any asset and shown. The editor keeps no progress of the
// player's: its data folder is in memory only and starts empty at every play, and it never
// asks for the storage the game's tabs share.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "EditorView.h"
#include "GameIdentity.h"
#include "GameSetup.h"
#include "game/levels/AssetChecker.h"
#include "game/levels/GameFields.h"
#include "game/levels/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Time.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/FrameLoop.h"
#include "platform/render/gl/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/rescue-line-editor-data";
/// What messages call the level being edited (the page names it in its own words).
constexpr const char* kEditedName = "the edited level";

enum class Mode { Edit, Play };

struct Editor {
  std::unique_ptr<rl::BrowserHost> host;  // owns the GL context: made first, goes last
  std::unique_ptr<rl::Engine> engine;
  std::unique_ptr<rl::FrameLoop> loop;
  Mode mode = Mode::Edit;
  bool running = false;
  std::string levelText;  ///< the level being edited, as the page last handed it
  rl::editor::TopDownView view;
  std::string previewTag;  ///< the level camera the view looks through; empty: from above
};

Editor* editor = nullptr;

/// A string handed back to the page; valid until the next call that returns one.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

void Fail(const char* what) {
  std::fprintf(stderr, "rescue-line-editor: %s\n", what);
  EM_ASM(
      {
        if (Module.editorFailed) Module.editorFailed(UTF8ToString($0));
      },
      what);
}

rl::Scene* ActiveScene() {
  return editor && editor->engine ? editor->engine->ActiveScene() : nullptr;
}

/// The level's live copy in the edit view: the scene's object that is not the camera.
const rl::SceneObject* LiveLevel() {
  const rl::Scene* scene = ActiveScene();
  if (!scene || editor->mode != Mode::Edit) return nullptr;
  for (const auto& root : scene->Roots()) {
    if (root->GetComponent<rl::Camera>() == nullptr) return root.get();
  }
  return nullptr;
}

rl::SceneObject* FindLive(const std::string& path) {
  const rl::SceneObject* level = LiveLevel();
  if (!level) return nullptr;
  if (path.empty()) return const_cast<rl::SceneObject*>(level);
  return level->FindChild(path);
}

rl::editor::CanvasMapping Mapping() {
  double width = 1.0;
  double height = 1.0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  const rl::Scene* scene = ActiveScene();
  const rl::Camera* camera = scene ? rl::Camera::Main(*scene) : nullptr;
  if (!camera) return rl::editor::CanvasMapping{};
  return rl::editor::CanvasMapping::Of(*camera, static_cast<float>(width),
                                       static_cast<float>(height));
}

/// The level's virtual camera tagged `tag` in the edit view, or null.
rl::VirtualCamera* LevelCamera(const std::string& tag) {
  const rl::SceneObject* level = LiveLevel();
  if (!level) return nullptr;
  for (rl::VirtualCamera* camera : level->GetComponentsInChildren<rl::VirtualCamera>()) {
    if (camera->Owner().Tag() == tag) return camera;
  }
  return nullptr;
}

void PlaceEditCamera() {
  rl::Scene* scene = ActiveScene();
  if (!scene || editor->mode != Mode::Edit) return;
  rl::Camera* camera = rl::Camera::Main(*scene);
  if (!camera) return;
  rl::VirtualCamera* preview =
      editor->previewTag.empty() ? nullptr : LevelCamera(editor->previewTag);
  if (!preview) {
    editor->view.Place(*camera);
    return;
  }
  // The level camera's own pipeline, on the canvas's shape (the page frames it at 9:16 or
  // 9:21), as the camera brain would show it when it goes live: no noise, no blend.
  double width = 1.0;
  double height = 1.0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  const rl::CameraState state =
      preview->Evaluate(0.0f, static_cast<float>(width / std::max(height, 1.0)));
  camera->GetTransform().SetPositionAndRotation(state.position, state.rotation);
  camera->fieldOfView = state.fieldOfView;
}

void Frame() {
  try {
    PlaceEditCamera();
    if (!editor->loop->Tick()) {
      editor->loop->Finish();
      emscripten_cancel_main_loop();
      editor->running = false;
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

/// The edit view: the level's copy and a camera above it, nothing of the game's flow, so
/// nothing in it starts or moves until the level is played.
void BuildView() {
  rl::Engine& engine = *editor->engine;
  const auto level = engine.GetResources().Load(rl::game::LevelManager::kLevelAloneName);
  rl::Scene& scene = engine.CreateScene("EditorView");
  rl::SceneObject& camera = scene.CreateObject("Editor Camera");
  camera.AddComponent<rl::Camera>().isMain = true;
  scene.Instantiate(level->Root());
  PlaceEditCamera();
}

/// A new engine on the edited level, the one level it knows: its view from above, or the game
/// from its main scene on an empty data folder of the editor's own.
void StartEngine(Mode mode) {
  editor->loop.reset();
  editor->engine.reset();
  editor->mode = mode;
  std::error_code ignored;
  fs::remove_all(kDataDir, ignored);
  fs::create_directories(kDataDir);

  rl::EngineConfig config;
  config.assetsDir = kAssetsDir;
  config.dataDir = kDataDir;
  const auto seed = static_cast<std::uint64_t>(emscripten_get_now());
  config.seed = seed;
  config.clock = std::make_unique<rl::SystemClock>();
  editor->engine = std::make_unique<rl::Engine>(std::move(config));
  rl::Engine& engine = *editor->engine;
  engine.GetLog().AddStandardOutput();
  rl::app::GameSetup setup;
  setup.seed = seed;
  const rl::app::GameSystems systems = rl::app::SetUpGame(engine, *editor->host, setup, nullptr);
  rl::game::LevelManager::UseLevelAlone(engine.GetResources(),
                                        rl::AssetText{kEditedName, editor->levelText});
  editor->loop = std::make_unique<rl::FrameLoop>(engine, *editor->host, systems.renderer,
                                                 rl::FrameLoopConfig{});
  if (mode == Mode::Edit) {
    BuildView();
  } else {
    engine.LoadScene("MainScene");
  }
  if (!editor->running) {
    emscripten_set_main_loop(Frame, 0, false);
    editor->running = true;
  }
}

}  // namespace

/// Starts the editor on the level `json` (an asset file's text). "" once shown; otherwise why
/// the level cannot be read, and nothing changes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorSetLevel(const char* json) {
  if (!editor) return Answer("the editor has not started");
  const std::string previous = editor->levelText;
  const auto use = [](const std::string& text) {
    rl::game::LevelManager::UseLevelAlone(editor->engine->GetResources(),
                                          rl::AssetText{kEditedName, text});
  };
  try {
    editor->levelText = json;
    if (!editor->engine) {
      StartEngine(Mode::Edit);
      return Answer("");
    }
    use(editor->levelText);
    editor->engine->GetResources().Load(rl::game::LevelManager::kLevelAloneName);
    if (editor->mode == Mode::Edit) BuildView();
    return Answer("");
  } catch (const rl::AssetError& e) {
    editor->levelText = previous;
    if (editor->engine) use(previous);
    // The page names the level itself; a prefab it includes is named, though.
    std::string where = e.file == kEditedName ? "" : e.file + ": ";
    if (!e.objectPath.empty()) where += "object \"" + e.objectPath + "\": ";
    if (!e.field.empty()) where += "field \"" + e.field + "\": ";
    return Answer(where + e.problem);
  } catch (const std::exception& e) {
    editor->levelText = previous;
    Fail(e.what());
    return Answer(e.what());
  }
}

/// The problems of the edited level, by the asset checker's rules for a level, as a JSON array
/// of {object, field, problem}; empty when it can be played.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorCheck() {
  nlohmann::json problems = nlohmann::json::array();
  if (!editor) return Answer(problems.dump());
  rl::game::AssetChecker checker(kAssetsDir);
  for (const rl::game::AssetProblem& p : checker.CheckLevel(editor->levelText, kEditedName)) {
    problems.push_back({{"object", p.object}, {"field", p.field}, {"problem", p.problem}});
  }
  return Answer(problems.dump());
}

/// What levels are made of, for the palette and the field panel: every type the game registers
/// with its fields (kind, unit, range, choices, what a reference points to) and every prefab, from
/// the game's own registry and assets; and how many levels the game ships.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorDescribe() {
  nlohmann::json out = nlohmann::json::parse(rl::game::DescribeGameFields(kAssetsDir));
  int levels = 0;
  while (fs::exists(fs::path(kAssetsDir) / "levels" /
                    ("AccidentLevel" + std::to_string(levels + 1) + ".json"))) {
    ++levels;
  }
  out["shippedLevels"] = levels;
  return Answer(out.dump());
}

/// The text of shipped level `number` as it lies in the assets, or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorShippedLevel(int number) {
  const std::string file = "AccidentLevel" + std::to_string(number) + ".json";
  try {
    return Answer(rl::ReadWholeFile(fs::path(kAssetsDir) / "levels" / file, "levels/" + file,
                                    rl::Resources::kMaxFileBytes, "no such level"));
  } catch (const std::exception&) {
    return Answer("");
  }
}

/// Where the edit view looks from: straight down from `height` above (`x`, `z`).
extern "C" EMSCRIPTEN_KEEPALIVE void EditorSetView(double x, double z, double height) {
  if (!editor) return;
  editor->view.centreX = static_cast<float>(x);
  editor->view.centreZ = static_cast<float>(z);
  editor->view.height = std::clamp(static_cast<float>(height), 5.0f, 300.0f);
  PlaceEditCamera();
}

/// Looks through the level's camera tagged `tag`; "" looks from above again. 1 when the level
/// has that camera (or for ""), else 0 and the view stays from above.
extern "C" EMSCRIPTEN_KEEPALIVE int EditorPreview(const char* tag) {
  if (!editor) return 0;
  editor->previewTag = tag;
  const bool found = editor->previewTag.empty() || LevelCamera(editor->previewTag) != nullptr;
  if (!found) editor->previewTag.clear();
  PlaceEditCamera();
  return found ? 1 : 0;
}

/// The live objects of the edit view with their world and canvas positions (JSON).
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorObjects() {
  const rl::SceneObject* level = LiveLevel();
  if (!level) return Answer("[]");
  PlaceEditCamera();
  return Answer(rl::editor::DescribeLiveObjects(*level, Mapping()));
}

/// The world point under canvas point (`x`, `y`) (page pixels) on the plane at height `planeY`,
/// as [x, y, z]; null when the view runs parallel to it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorPlanePoint(double x, double y, double planeY) {
  PlaceEditCamera();
  rl::Vec3 world;
  if (!Mapping().ToPlane(static_cast<float>(x), static_cast<float>(y), static_cast<float>(planeY),
                         world)) {
    return Answer("null");
  }
  return Answer(nlohmann::json{world.x, world.y, world.z}.dump());
}

/// World point (`x`, `y`, `z`) in the space of the parent of the live object at `path`: what its
/// stored position must be for it to stand there. [x, y, z], or null for no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorLocalPoint(const char* path, double x, double y,
                                                             double z) {
  rl::SceneObject* object = FindLive(path);
  if (!object) return Answer("null");
  rl::Vec3 local(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  if (const rl::SceneObject* parent = object->Parent()) {
    local = parent->GetTransform().InverseTransformPoint(local);
  }
  return Answer(nlohmann::json{local.x, local.y, local.z}.dump());
}

/// Moves and turns the live object at `path` while the page drags it (stored position and
/// Euler degrees), before the change is handed over whole.
extern "C" EMSCRIPTEN_KEEPALIVE void EditorPoseLive(const char* path, double x, double y, double z,
                                                    double rx, double ry, double rz) {
  rl::SceneObject* object = FindLive(path);
  if (!object) return;
  rl::Transform& t = object->GetTransform();
  t.SetLocalPosition(rl::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
  t.SetLocalEulerAngles(
      rl::Vec3(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)));
}

/// Plays the edited level as a player would: the game's main scene on an empty progress.
extern "C" EMSCRIPTEN_KEEPALIVE void EditorPlay() {
  if (!editor) return;
  try {
    StartEngine(Mode::Play);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

/// Back to the edit view of the same level, from a play.
extern "C" EMSCRIPTEN_KEEPALIVE void EditorStopPlay() {
  if (!editor) return;
  try {
    StartEngine(Mode::Edit);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

/// The texts on screen while playing, one a line (as the game's page gives its tests).
extern "C" EMSCRIPTEN_KEEPALIVE const char* EditorVisibleTexts() {
  std::string texts;
  const rl::Scene* scene = ActiveScene();
  const rl::UiSystem* ui = scene ? scene->FindSystem<rl::UiSystem>() : nullptr;
  if (ui) {
    for (const rl::UiDrawItem& item : ui->CollectDrawList()) {
      if (item.kind == rl::UiDrawItem::Kind::Text && !item.text.empty())
        texts.append(item.text).push_back('\n');
    }
  }
  return Answer(std::move(texts));
}

/// Frames run since the engine (re)started, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double EditorFrameCount() {
  return editor && editor->engine ? static_cast<double>(editor->engine->GetTime().FrameCount())
                                  : 0.0;
}

int main() {
  editor = new Editor;
  try {
    editor->host = std::make_unique<rl::BrowserHost>();
    // The map is drawn at one drawing-buffer pixel a page pixel: fine enough for marks, and a
    // software renderer keeps up.
    double ratio = emscripten_get_device_pixel_ratio();
    editor->host->SetResolutionScale(
        rl::Renderer::ClampRenderScale(static_cast<float>(1.0 / std::max(ratio, 1.0))));
  } catch (const std::exception& e) {
    Fail(e.what());
    return 0;
  }
  EM_ASM({
    if (Module.editorReady) Module.editorReady();
  });
  return 0;
}
