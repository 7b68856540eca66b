// What can hit someone stands out from the ground it crosses, so a player sees it at a glance:
// on every shipped level, drawn headless at 390 x 844 by the real renderer, each accident object
// in sight has a luminance contrast of at least 3:1 with a ring of pixels round it, on the home
// screen and at the moment the line first becomes bendable; and in the bomb levels so has the
// blast's ring on the ground while it grows. The writing over the scene is left out of the
// picture: what is measured is the thing against its ground.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AccidentObjects.h"
#include "ScreenContrast.h"
#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentStaticBomb.h"
#include "platform/host/HeadlessHost.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/Renderer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

constexpr int kWidth = 390, kHeight = 844;
constexpr double kLeastContrast = 3.0;
// Fewer pixels than this is a sliver at the screen's edge or behind something: nothing to read.
constexpr int kFewestPixels = 40;

/// The shipped level's scene drawn as it stands, frozen: nothing is stepped between pictures.
class LevelPicture {
 public:
  explicit LevelPicture(ShippedLevel& level)
      : host_(kWidth, kHeight), scene_(level.t.CurrentScene()) {
    RendererConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    renderer_ = &level.t.engine->GetSystem<Renderer>(config);
    renderer_->SetTarget(host_.Framebuffer(), kWidth, kHeight);
    canvas_ = scene_.FindObjectOfType<Canvas>();
  }

  RgbaImage Draw() {
    const bool shown = canvas_ != nullptr && canvas_->Enabled();
    if (shown) canvas_->SetEnabled(false);
    renderer_->Render(&scene_);
    if (shown) canvas_->SetEnabled(true);
    return host_.Screenshot(*renderer_);
  }

  /// Where `object` and its children are drawn and not hidden: the pixels that change when
  /// their colours are swapped between two keys that differ in every channel.
  PixelMask PixelsOf(SceneObject& object) {
    std::vector<std::pair<MeshRenderer*, Material>> kept;
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
      kept.emplace_back(r, r->material);
    }
    const auto paint = [&](const Color& key) {
      for (auto& [r, material] : kept) {
        r->material.SetMainColor(key);
        for (const auto name : {Material::kBaseColor, Material::kShadeColor}) {
          if (material.HasColor(name)) r->material.SetColor(name, key);
        }
      }
      return Draw();
    };
    const RgbaImage magenta = paint(Color{1, 0, 1, 1});
    const RgbaImage green = paint(Color{0, 1, 0, 1});
    for (auto& [r, material] : kept) r->material = material;
    return ChangedPixels(magenta, green);
  }

  /// Where `object` is drawn over something else: the pixels that change when it is hidden.
  PixelMask CoverOf(SceneObject& object) {
    const RgbaImage with = Draw();
    object.SetActive(false);
    const RgbaImage without = Draw();
    object.SetActive(true);
    return ChangedPixels(with, without);
  }

 private:
  HeadlessHost host_;
  Scene& scene_;
  Renderer* renderer_ = nullptr;
  Canvas* canvas_ = nullptr;
};

PixelMask Union(const std::vector<PixelMask>& masks) {
  PixelMask all(static_cast<std::size_t>(kWidth) * kHeight, false);
  for (const PixelMask& m : masks) {
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = all[i] || m[i];
  }
  return all;
}

void Report(int level, const char* moment, const std::string& what, const Contrast& c) {
  std::cout << "contrast AccidentLevel" << level << " " << moment << " " << what << " " << c.ratio
            << ":1 (" << c.pixels << " px, luminance " << c.luminance << ", ring " << c.ringPixels
            << " px, " << c.ringLuminance << ")\n";
}

/// Measures every accident object of the level in sight now, but `leaveOut`; how many were.
int ExpectAccidentObjectsStandOut(ShippedLevel& l, int level, const char* moment,
                                  const SceneObject* leaveOut = nullptr) {
  LevelPicture picture(l);
  std::vector<SceneObject*> objects = AccidentObjects(*l.levels->CurrentLevelInstance());
  std::erase(objects, leaveOut);
  std::vector<PixelMask> masks;
  for (SceneObject* object : objects) masks.push_back(picture.PixelsOf(*object));
  const PixelMask all = Union(masks);
  const RgbaImage frame = picture.Draw();
  int seen = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]->ActiveInHierarchy() || CountPixels(masks[i]) < kFewestPixels) continue;
    ++seen;
    const Contrast c = MeasureContrast(frame, masks[i], all);
    Report(level, moment, objects[i]->Name(), c);
    EXPECT_GE(c.ratio, kLeastContrast)
        << objects[i]->Name() << " of level " << level << " " << moment << ": " << c.ratio
        << ":1 against its ground (luminance " << c.luminance << " on " << c.ringLuminance << ")";
  }
  return seen;
}

class HazardContrast : public testing::TestWithParam<int> {};

TEST_P(HazardContrast, EveryAccidentObjectOnTheHomeScreenStandsOutFromItsGround) {
  ShippedLevel l(GetParam());
  l.t.engine->GetSystem<Input>().SetScreenSize(Vec2(kWidth, kHeight));
  l.Wait(0.5f);  // the overview settles at the new screen's shape
  ExpectAccidentObjectsStandOut(l, GetParam(), "home");
}

// Objects that come in after the tap are first seen here. The effects round them (dust, smoke)
// are left out of the picture: what is measured is the object's colour on its ground. A bomb
// that has gone off is its blast now, whose ring is measured below.
TEST_P(HazardContrast, AtTheFirstDecisionEveryAccidentObjectInSightStandsOutFromItsGround) {
  ShippedLevel l(GetParam());
  l.t.engine->GetSystem<Input>().SetScreenSize(Vec2(kWidth, kHeight));
  l.Start();
  ASSERT_TRUE(l.RunUntil(20.0f, [] { return ShippedLevel::Game().floatingJoystick->Enabled(); }))
      << "the line never became bendable";
  for (const auto& root : l.t.CurrentScene().Roots()) {
    for (ParticleSystem* effect : root->GetComponentsInChildren<ParticleSystem>()) {
      effect->Clear(false);
    }
  }
  const game::AccidentController* accident = l.levels->CurrentAccidentController();
  const SceneObject* bomb = dynamic_cast<const game::AccidentStaticBomb*>(accident) != nullptr
                                ? accident->accidentObject.Get()
                                : nullptr;
  const int seen = ExpectAccidentObjectsStandOut(l, GetParam(), "decision", bomb);
  if (bomb == nullptr) {
    EXPECT_GE(seen, 1) << "no accident object in sight";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HazardContrast, testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

/// The shipped levels with a blast sphere.
std::vector<int> BlastLevels() {
  std::vector<int> levels;
  for (const int n : ShippedLevelNumbers()) {
    const std::string text = ReadText(std::filesystem::path(RL_ASSETS_DIR) / "levels" /
                                      ("AccidentLevel" + std::to_string(n) + ".json"));
    if (text.find("\"AccidentColliderController\"") != std::string::npos) levels.push_back(n);
  }
  return levels;
}

class BlastRingContrast : public testing::TestWithParam<int> {};

// Halfway through its growth, or at the first hit if that comes sooner: the ring is then
// well out on the ground and the player is watching it come.
TEST_P(BlastRingContrast, TheGrowingBlastsRingStandsOutFromTheGroundOutsideIt) {
  const int level = GetParam();
  ShippedLevel l(level);
  l.t.engine->GetSystem<Input>().SetScreenSize(Vec2(kWidth, kHeight));
  const game::AccidentColliderController* blast =
      l.levels->CurrentAccidentController()->accidentColliderController.Get();
  ASSERT_NE(blast, nullptr);
  const float halfway = (blast->defaultRadius + blast->maxRadius) * 0.5f;
  l.Start();
  ASSERT_TRUE(l.RunUntil(60.0f, [&] {
    return blast->sphereCollider->Radius() >= halfway || l.died.has_value();
  })) << "the blast never grew";
  l.Frame();  // the view follows the sphere after the tweens

  Scene& scene = l.t.CurrentScene();
  SceneObject* ring = scene.Find("BlastGroundMark/ShockRing");
  SceneObject* dome = scene.Find("BlastDome");
  ASSERT_TRUE(ring != nullptr && ring->ActiveInHierarchy()) << "the blast's ring is not shown";
  ASSERT_NE(dome, nullptr);
  LevelPicture picture(l);
  const PixelMask pixels = picture.PixelsOf(*ring);
  // Outside the ring: not the scorch within it nor the dome over it.
  const PixelMask blastOver =
      Union({picture.CoverOf(*dome), picture.CoverOf(*scene.Find("BlastGroundMark"))});
  ASSERT_GE(CountPixels(pixels), kFewestPixels) << "the ring is out of sight";
  const Contrast c = MeasureContrast(picture.Draw(), pixels, blastOver);
  Report(level, "blast", "ring", c);
  ASSERT_GE(c.ringPixels, kFewestPixels) << "no ground in sight round the ring";
  EXPECT_GE(c.ratio, kLeastContrast)
      << "the blast's ring of level " << level << ": " << c.ratio
      << ":1 against the ground (luminance " << c.luminance << " on " << c.ringLuminance << ")";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BlastRingContrast, testing::ValuesIn(BlastLevels()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
