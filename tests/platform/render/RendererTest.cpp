#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/AssetError.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/CountingAllocator.h"

namespace rl::test {
namespace {

// A fixed scene of every shape, a transparent one, the line, particles, a panel, text and a
// progress bar, against a committed picture. Set RL_UPDATE_GOLDEN=1 to write a new picture after
// a deliberate change of the look.
TEST(RendererTest, FixedSceneMatchesTheGoldenImage) {
  RenderFixture f(270, 480);
  f.test.engine->LoadScene("Golden");
  f.test.Frames(19);
  const RgbaImage image = f.Frame();
  const std::filesystem::path golden = std::filesystem::path(RL_TEST_DATA_DIR) / "golden.png";
  if (std::getenv("RL_UPDATE_GOLDEN")) {
    ASSERT_TRUE(image.WritePng(golden));
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden image; run with RL_UPDATE_GOLDEN=1";
  const ImageDifference d = CompareImages(image, RgbaImage::ReadPng(golden), 24);
  ASSERT_TRUE(d.sameSize);
  // GL and GLES rasterise a few edge pixels differently; the look itself must not move.
  EXPECT_LT(d.differingShare, 0.01) << "largest channel difference " << d.largestDifference;
  if (d.differingShare >= 0.01) {
    image.WritePng(std::filesystem::temp_directory_path() / "rescue-line-golden-actual.png");
  }
}

// The window falls back to OpenGL 3.3 core where ES is missing: the same shaders under the other
// version line must give the same picture, give or take edge pixels.
TEST(RendererTest, OpenGl33CoreDrawsTheGoldenSceneToo) {
  RenderFixture f(270, 480, false);
  f.test.engine->LoadScene("Golden");
  f.test.Frames(19);
  const RgbaImage image = f.Frame();
  const std::filesystem::path golden = std::filesystem::path(RL_TEST_DATA_DIR) / "golden.png";
  const ImageDifference d = CompareImages(image, RgbaImage::ReadPng(golden), 24);
  ASSERT_TRUE(d.sameSize);
  EXPECT_LT(d.differingShare, 0.01) << "largest channel difference " << d.largestDifference;
}

// Catches a mirrored projection or culled front faces: a red box right of the camera must show
// on the right half of the picture, facing the camera.
TEST(RendererTest, WorldIsSeenLeftHandedWithFrontFacesDrawn) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  f.AddCamera(scene);
  SceneObject& box = scene.CreateObject("Box");
  box.GetTransform().SetPosition(Vec3(2, 0, 0));
  box.AddComponent<MeshRenderer>().SetMainColor(Color{1, 0, 0, 1});
  const RgbaImage image = f.Frame();
  // Where (2, 0, 0) lands with a 60 degree vertical field of view at 10 units.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  const int x = static_cast<int>(135 + 2.0f / (halfHeight * 270.0f / 480.0f) * 135);
  const Color hit = PixelAt(image, x, 240);
  EXPECT_GT(hit.r, 0.5f);
  EXPECT_LT(hit.g, 0.3f);
  const Color mirrored = PixelAt(image, 270 - x, 240);
  EXPECT_LT(mirrored.r, hit.r - 0.2f) << "the box shows on the wrong side";
}

TEST(RendererTest, ManyObjectsStayWithinAFewInstancedDrawCalls) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  f.AddCamera(scene, Vec3(0, 10, -30));
  const MeshPrimitive kinds[] = {MeshPrimitive::Box, MeshPrimitive::Sphere, MeshPrimitive::Capsule,
                                 MeshPrimitive::Cylinder, MeshPrimitive::RoundedBox};
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = scene.CreateObject("Thing");
    o.GetTransform().SetPosition(Vec3(i % 20 - 10, 0, i / 20));
    auto& r = o.AddComponent<MeshRenderer>();
    r.primitive = kinds[i % 5];
    r.SetMainColor(Color{0.1f * (i % 10), 0.5f, 0.5f, i % 7 == 0 ? 0.5f : 1.0f});
  }
  for (int i = 0; i < 10; ++i) {
    auto& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
    line.SetPositions({Vec3(i, 0, 0), Vec3(i, 0, 5), Vec3(i + 1, 0, 10)});
  }
  scene.CreateObject("Sparks").AddComponent<ParticleSystem>().burstCount = 50;
  f.Frame();
  const RenderStats& stats = f.renderer->LastFrameStats();
  EXPECT_EQ(stats.meshInstances, 300);
  // Sky, five opaque and five transparent batches, shadows, lines, particles.
  EXPECT_LE(stats.drawCalls, 14);
  EXPECT_GT(stats.particles, 0);
}

// A plane is cut into cells only as far as its size needs: a level's ground keeps the grid its
// per-vertex light and fog follow, a small patch or a long thin lane costs a few triangles.
TEST(RendererTest, PlanesAreCutIntoAsManyCellsAsTheirSizeNeeds) {
  struct Case {
    Vec3 scale;
    int triangles;
  };
  const Case cases[] = {{{0.1f, 1, 0.1f}, 2},      // one unit square
                        {{0.5f, 1, 0.5f}, 2},      // five units: one cell
                        {{0.6f, 1, 0.6f}, 8},      // six units: 2 x 2
                        {{12.0f, 1, 0.022f}, 16},  // a lane 120 units long: 8 x 1
                        {{-4.0f, 1, 4.0f}, 128},   // a 40-unit ground, mirrored: 8 x 8
                        {{30.0f, 1, 30.0f}, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << " x " << c.scale.z);
    RenderFixture f(270, 480);
    Scene& scene = f.test.NewScene();
    f.AddCamera(scene, Vec3(0, 10, -30));
    SceneObject& plane = scene.CreateObject("Ground");
    plane.GetTransform().SetLocalScale(c.scale);
    plane.AddComponent<MeshRenderer>().primitive = MeshPrimitive::Plane;
    f.Frame();
    EXPECT_EQ(f.renderer->LastFrameStats().triangles, c.triangles);
  }
}

// Rows of the sky that the ground covers from edge to edge are not drawn; every other pixel still
// gets the sky or the ground, never the clear colour, whatever the view: looking down, at the
// ground's far edge, rolled, across a turned ground's corner, from below (where it is culled).
TEST(RendererTest, TheSkyIsLeftOutOnlyWhereTheGroundCoversIt) {
  struct Case {
    const char* name;
    Vec3 eye, eyeAngles;
    float groundTurn;  ///< degrees about y
    bool skyDrawn;
  };
  const Case cases[] = {{"looking down", {0, 10, 0}, {90, 0, 0}, 0, false},
                        {"steeply", {0, 9, -14}, {50, 0, 0}, 0, false},
                        {"the far edge", {0, 2, -15}, {5, 0, 0}, 0, true},
                        {"rolled", {0, 2, -15}, {5, 0, 25}, 0, true},
                        {"a corner", {0, 6, -30}, {15, 0, 0}, 45, true},
                        {"from below", {0, -2, 0}, {-30, 0, 0}, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture f(270, 480);
    Scene& scene = f.test.NewScene();
    f.AddCamera(scene, c.eye).GetTransform().SetEulerAngles(c.eyeAngles);
    SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetLocalScale(Vec3(4, 1, 4));
    ground.GetTransform().SetEulerAngles(Vec3(0, c.groundTurn, 0));
    ground.AddComponent<MeshRenderer>().primitive = MeshPrimitive::Plane;
    const RgbaImage image = f.Frame();
    EXPECT_EQ(f.renderer->LastFrameStats().drawCalls, c.skyDrawn ? 2 : 1);
    int cleared = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
      if (image.pixels[i] == 0 && image.pixels[i + 1] == 0 && image.pixels[i + 2] == 0) ++cleared;
    }
    EXPECT_EQ(cleared, 0) << "pixels left at the clear colour";
  }
}

// Every list the renderer fills and every GPU buffer it writes persists: once a scene's frame has
// been drawn, drawing it again, with the camera moved and a text changed, allocates nothing.
TEST(RendererTest, ASteadyFrameAllocatesNothing) {
  RenderFixture f(270, 480);
  f.test.engine->LoadScene("Golden");
  f.test.Frames(19);
  Scene& scene = *f.test.engine->ActiveScene();
  Text* text = scene.FindObjectOfType<Text>();
  Camera* camera = scene.FindObjectOfType<Camera>();
  ASSERT_TRUE(text && camera);
  text->text = "LEVEL 12";
  f.renderer->Render(&scene);
  const long before = AllocationCount();
  for (int i = 0; i < 3; ++i) {
    camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vec3(0.1f, 0, 0));
    text->text = i % 2 ? "LEVEL 12" : "LEVEL 13";
    f.renderer->Render(&scene);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_GT(f.renderer->LastFrameStats().uiItems, 0);
  EXPECT_GT(f.renderer->LastFrameStats().particles, 0);
}

// At a render scale below 1 the scene is drawn smaller and stretched, the interface is not: a
// label on an opaque panel comes out pixel for pixel as at full scale, while the scene's edges
// soften and the scene stays where it was.
TEST(RendererTest, RenderScaleDrawsTheSceneSmallerAndTheInterfaceSharp) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  f.AddCamera(scene);
  scene.CreateObject("Box").AddComponent<MeshRenderer>().SetMainColor(Color{1, 0, 0, 1});
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = scene.CreateObject("Panel", &canvas);
  auto& rect = panel.AddComponent<RectTransform>();
  rect.anchoredPosition = Vec2(0, -150);
  rect.size = Vec2(200, 60);
  panel.AddComponent<Image>().color = Color{1, 1, 1, 1};
  SceneObject& label = scene.CreateObject("Label", &panel);
  auto& labelRect = label.AddComponent<RectTransform>();
  labelRect.anchorMin = Vec2(0);
  labelRect.anchorMax = Vec2(1);
  labelRect.size = Vec2(0);
  label.AddComponent<Text>().text = "LEVEL 7";
  label.GetComponent<Text>()->color = Color{0, 0, 0, 1};

  const RgbaImage full = f.Frame();
  const int fullDraws = f.renderer->LastFrameStats().drawCalls;
  f.renderer->SetRenderScale(0.5f);
  const RgbaImage half = f.Frame();
  EXPECT_EQ(f.renderer->LastFrameStats().drawCalls, fullDraws + 1) << "the stretch";

  const Rect panelRect = rect.ScreenRect();
  int panelPixels = 0, panelDiffering = 0, sceneDiffering = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * full.width + x) * 4;
      const bool same =
          std::equal(full.pixels.begin() + i, full.pixels.begin() + i + 3, half.pixels.begin() + i);
      // Screen rectangles are y up, image rows top down; two pixels' margin for the panel's edge.
      const Vec2 p(x + 0.5f, full.height - y - 0.5f);
      if (p.x > panelRect.min.x + 2 && p.x < panelRect.max.x - 2 && p.y > panelRect.min.y + 2 &&
          p.y < panelRect.max.y - 2) {
        ++panelPixels;
        panelDiffering += same ? 0 : 1;
      } else {
        sceneDiffering += same ? 0 : 1;
      }
    }
  }
  ASSERT_GT(panelPixels, 300);
  EXPECT_EQ(panelDiffering, 0) << "the interface is drawn at full resolution";
  EXPECT_GT(sceneDiffering, 20) << "the scene was drawn at half the resolution";
  EXPECT_GT(PixelAt(half, 135, 240).r, 0.5f) << "the box is still in the middle";

  f.renderer->SetRenderScale(0.1f);
  EXPECT_FLOAT_EQ(f.renderer->RenderScale(), Renderer::kMinRenderScale);
  f.renderer->SetRenderScale(std::nanf(""));
  EXPECT_FLOAT_EQ(f.renderer->RenderScale(), 1.0f);
}

// A label's shadow is its glyphs again, moved by the offset and beneath them, and fades with the
// label (its alpha times the label's); the label is laid out again whenever its text, size,
// rectangle or alignment changes.
TEST(RendererTest, TextShadowFollowsItsLabelAndTheLabelItsRectangle) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();  // no camera: a black background and the interface
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& label = scene.CreateObject("Label", &canvas);
  auto& rect = label.AddComponent<RectTransform>();
  rect.size = Vec2(1000, 300);  // canvas units, a quarter of them in pixels here
  auto& text = label.AddComponent<Text>();
  text.text = "HI";
  text.fontSize = 200.0f;
  text.color = Color{0, 1, 0, 1};
  text.shadowColor = Color{1, 0, 0, 1};
  text.shadowOffset = Vec2(24, -24);

  struct Seen {
    int label = 0, shadow = 0;
    float labelX = 0.0f, shadowX = 0.0f;  ///< mean column
    float shadowRed = 0.0f;               ///< the brightest red where the label does not cover it
  };
  const auto look = [&f] {
    const RgbaImage image = f.Frame();
    Seen seen;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const Color c = PixelAt(image, x, y);
        if (c.g < 0.02f) seen.shadowRed = std::max(seen.shadowRed, c.r);
        if (c.g > 0.5f) {
          ++seen.label;
          seen.labelX += static_cast<float>(x);
        } else if (c.r > 0.5f) {
          ++seen.shadow;
          seen.shadowX += static_cast<float>(x);
        }
      }
    }
    seen.labelX /= static_cast<float>(std::max(seen.label, 1));
    seen.shadowX /= static_cast<float>(std::max(seen.shadow, 1));
    return seen;
  };

  const Seen centred = look();
  ASSERT_GT(centred.label, 50);
  ASSERT_GT(centred.shadow, 20) << "the shadow shows where the label does not cover it";
  EXPECT_GT(centred.shadowX, centred.labelX) << "moved right by its offset";
  EXPECT_NEAR(centred.labelX, 135.0f, 8.0f) << "centred";

  text.alignment = TextAlignment::Left;
  const Seen left = look();
  EXPECT_LT(left.labelX, centred.labelX - 40.0f) << "laid out again for its new alignment";
  EXPECT_GT(left.shadowX, left.labelX);
  rect.anchoredPosition = Vec2(200, 0);
  EXPECT_NEAR(look().labelX, left.labelX + 50.0f, 2.0f) << "laid out again for its new place";

  text.color.a = 0.5f;
  EXPECT_NEAR(look().shadowRed, 0.5f, 0.1f) << "the shadow half faded with the label";
  text.color.a = 0.0f;
  const Seen faded = look();
  EXPECT_EQ(faded.label, 0);
  EXPECT_EQ(faded.shadow, 0) << "a label faded out leaves no shadow behind";
}

// Glyphs reach the font's texture when a text first needs them: a text changed to characters
// no frame has shown yet looks as it does when it is the first thing a renderer draws.
TEST(RendererTest, TextOfCharactersNotShownBeforeIsDrawnInItsFirstFrame) {
  const auto label = [](RenderFixture& f, const char* words) -> Text& {
    Scene& scene = f.test.NewScene();  // no camera: a black background and the interface
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& object = scene.CreateObject("Label", &canvas);
    object.AddComponent<RectTransform>().size = Vec2(1000, 300);
    Text& text = object.AddComponent<Text>();
    text.text = words;
    text.fontSize = 160.0f;
    return text;
  };
  RgbaImage later;
  {
    RenderFixture f(270, 480);
    Text& text = label(f, "HI");
    f.Frame();
    text.text = "WAX";
    later = f.Frame();
  }
  RenderFixture f(270, 480);
  label(f, "WAX");
  const RgbaImage first = f.Frame();
  int lit = 0;
  for (std::size_t i = 0; i < first.pixels.size(); i += 4) lit += first.pixels[i] > 128 ? 1 : 0;
  EXPECT_GT(lit, 500);
  EXPECT_EQ(later.pixels, first.pixels);
}

TEST(RendererTest, MeshesOutsideTheViewAreNotDrawn) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  f.AddCamera(scene);  // at z = -10 looking along +z
  struct Case {
    Vec3 position;
    Vec3 scale;
    bool drawn;
  };
  const Case cases[] = {{{0, 0, 0}, {1, 1, 1}, true},
                        {{0, 0, -20}, {1, 1, 1}, false},   // behind the camera
                        {{40, 0, 0}, {1, 1, 1}, false},    // far to the right
                        {{12, 0, 0}, {30, 1, 1}, true},    // its centre is out, its end is in
                        {{0, 0, 600}, {1, 1, 1}, false}};  // beyond the far plane
  for (const Case& c : cases) {
    SceneObject& o = scene.CreateObject("Thing");
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetLocalScale(c.scale);
    o.AddComponent<MeshRenderer>().castShadows = false;
  }
  f.Frame();
  int drawn = 0;
  for (const Case& c : cases) drawn += c.drawn ? 1 : 0;
  EXPECT_EQ(f.renderer->LastFrameStats().meshInstances, drawn);
  EXPECT_EQ(f.renderer->LastFrameStats().culled, 5 - drawn);
}

TEST(RendererTest, SceneWithoutCameraOrSceneDrawsBackgroundOnly) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  scene.CreateObject("Box").AddComponent<MeshRenderer>();
  f.Frame();
  EXPECT_EQ(f.renderer->LastFrameStats().meshInstances, 0);
  f.renderer->Render(nullptr);
  EXPECT_EQ(f.renderer->LastFrameStats().drawCalls, 0);
}

// A loading screen or full-screen menu hides the scene: beneath an opaque, square-cornered panel
// over the whole target the scene is not drawn and the panel becomes the clear colour, and the
// picture is the one the scene would give drawn and covered. Any gap, transparency or round
// corner lets it show again. The panel's green, 0.5, lies half-way between two 8-bit levels.
TEST(RendererTest, AnInterfaceOverTheWholeTargetHidesTheScene) {
  struct Case {
    const char* name;
    float alpha;
    float cornerRadius;
    float shrink;  ///< canvas units off the panel's width
    bool hidden;
  };
  const Case cases[] = {{"opaque, whole target", 1.0f, 0.0f, 0.0f, true},
                        {"almost opaque", 0.98f, 0.0f, 0.0f, false},
                        {"round corners", 1.0f, 8.0f, 0.0f, false},
                        {"short of both sides", 1.0f, 0.0f, 16.0f, false}};
  RgbaImage covered;
  for (const Case& c : cases) {
    RenderFixture f(270, 480);
    Scene& scene = f.test.NewScene();
    f.AddCamera(scene);
    auto& box = scene.CreateObject("Box").AddComponent<MeshRenderer>();
    box.SetMainColor(Color{1, 0, 0, 1});
    box.castShadows = false;
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchorMin = Vec2(0);
    rect.anchorMax = Vec2(1);
    rect.size = Vec2(-c.shrink, 0);
    auto& image = panel.AddComponent<Image>();
    image.color = Color{0.2f, 0.5f, 0.9f, c.alpha};
    image.cornerRadius = c.cornerRadius;
    SceneObject& label = scene.CreateObject("Label", &panel);
    label.AddComponent<RectTransform>().size = Vec2(800, 200);
    label.AddComponent<Text>().text = "LOADING";
    const RgbaImage picture = f.Frame();
    const RenderStats& stats = f.renderer->LastFrameStats();
    EXPECT_EQ(stats.meshInstances, c.hidden ? 0 : 1) << c.name;
    EXPECT_EQ(stats.drawCalls, c.hidden ? 1 : 3) << c.name << ": sky, box, interface";
    if (c.hidden) covered = picture;
    if (c.shrink > 0.0f) {
      // Drawn and covered: inside the panel, pixel for pixel what the hidden scene gave.
      const int margin = 8;  // pixels: 16 canvas units at this size are under 4 a side
      ASSERT_EQ(covered.pixels.size(), picture.pixels.size());
      for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * picture.width;
        const std::size_t from = (row + margin) * 4, to = (row + picture.width - margin) * 4;
        ASSERT_TRUE(std::equal(covered.pixels.begin() + from, covered.pixels.begin() + to,
                               picture.pixels.begin() + from))
            << "row " << y;
      }
    }
  }
}

// A dim and a flash over the whole target are not drawn as layers: the scene, the clear colour
// and the quads under them take their colours instead. The pixels are those of the same layers
// blended over the frame, which a layer one canvas unit short of the target still is.
TEST(RendererTest, FullScreenTintsGiveThePixelsOfTheirLayers) {
  struct Layer {
    Color color;
    bool card;  ///< an opaque card drawn after the layer, which it must not tint
  };
  const std::vector<std::vector<Layer>> cases = {
      {{Color{0, 0, 0, 0.55f}, false}},
      {{Color{0, 0, 0, 0.3f}, true}},
      {{Color{0, 0, 0, 0.55f}, true}, {Color{1, 1, 1, 0.4f}, false}},
  };
  for (const auto& layers : cases) {
    int folded = 0;
    const auto draw = [&](float shrink) {
      RenderFixture f(270, 480);
      Scene& scene = f.test.NewScene();
      f.AddCamera(scene);
      auto& box = scene.CreateObject("Box").AddComponent<MeshRenderer>();
      box.SetMainColor(Color{1, 0, 0, 1});
      SceneObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      SceneObject& label = scene.CreateObject("Label", &canvas);
      label.AddComponent<RectTransform>().size = Vec2(800, 200);
      label.AddComponent<Text>().text = "LEVEL 3";
      for (const Layer& layer : layers) {
        SceneObject& dim = scene.CreateObject("Dim", &canvas);
        auto& rect = dim.AddComponent<RectTransform>();
        rect.anchorMin = Vec2(0);
        rect.anchorMax = Vec2(1);
        rect.size = Vec2(-shrink, -shrink);
        dim.AddComponent<Image>().color = layer.color;
        if (!layer.card) continue;
        SceneObject& card = scene.CreateObject("Card", &canvas);
        card.AddComponent<RectTransform>().size = Vec2(400, 300);
        card.AddComponent<Image>().color = Color{1, 1, 1, 1};
      }
      RgbaImage picture = f.Frame();
      folded = f.renderer->LastFrameStats().screenTints;
      return picture;
    };
    const RgbaImage tinted = draw(0.0f);
    EXPECT_EQ(folded, static_cast<int>(layers.size()));
    const RgbaImage layered = draw(1.0f);
    EXPECT_EQ(folded, 0);
    ASSERT_EQ(tinted.pixels.size(), layered.pixels.size());
    int worst = 0;
    for (int y = 2; y < tinted.height - 2; ++y) {
      for (int x = 2; x < tinted.width - 2; ++x) {
        for (int c = 0; c < 3; ++c) {
          const std::size_t i = (static_cast<std::size_t>(y) * tinted.width + x) * 4 + c;
          worst = std::max(worst, std::abs(tinted.pixels[i] - layered.pixels[i]));
        }
      }
    }
    EXPECT_LE(worst, 2) << layers.size() << " layer(s), the first of alpha " << layers[0].color.a;
  }
}

TEST(RendererTest, MissingFontIsAnErrorNamingTheFile) {
  SharedHost(270, 480);
  TempDir empty;
  RendererConfig config;
  config.assetsDir = empty.Path();
  try {
    Renderer renderer(config);
    FAIL() << "expected an AssetError";
  } catch (const AssetError& e) {
    EXPECT_NE(e.file.find("DejaVuSans-Bold.ttf"), std::string::npos) << e.what();
  }
}

TEST(RendererTest, BadMeshFileNameFailsNamingTheField) {
  RenderFixture f(270, 480);
  Scene& scene = f.test.NewScene();
  f.AddCamera(scene);
  auto& r = scene.CreateObject("Statue").AddComponent<MeshRenderer>();
  r.primitive = MeshPrimitive::Mesh;
  r.mesh = "../../etc/passwd";
  try {
    f.Frame();
    FAIL() << "expected an AssetError";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.field, "mesh");
    EXPECT_EQ(e.objectPath, "Statue");
  }
  // The failure left nothing half-made behind: with the statue gone the next frame draws.
  scene.Destroy(r.Owner());
  f.Frame();
  EXPECT_GE(f.renderer->LastFrameStats().drawCalls, 1);
}

}  // namespace
}  // namespace rl::test
