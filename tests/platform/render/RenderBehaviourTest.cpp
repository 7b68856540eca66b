/*
 * Checks the data behind rendering: material colours, line and trail points, particle counts,
 * meshes, glyph quads with their atlas, and PNG images. The component tests build a scene in a
 * TestEngine; those that depend on time advance it by frames of 0.1 s, so ages and emission can be
 * worked out by hand. The mesh, font and image tests call the classes directly and write their
 * sample files into a temporary folder. Where loading must fail, they expect an AssetError and,
 * for damaged meshes and fonts, look at what it names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/core/AssetError.h"
#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

TEST(MaterialTest, ColoursByNameAndWhichOneLights) {
  Material m;
  EXPECT_EQ(m.GetColor("_Color"), Color{}) << "unset properties read white";
  m.SetMainColor(Color{1, 0, 0, 1});
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.LitColor(), (Color{1, 0, 0, 1}));
  // The shade colour is returned as a pointer so that "not set" can be told from any colour; it
  // stays null until _SColor is given below.
  EXPECT_EQ(m.ShadeColor(), nullptr);
  m.SetColor("_BaseColor", Color{0, 1, 0, 1});
  m.SetColor("_SColor", Color{0, 0, 1, 1});
  m.SetColor("_BaseColor", Color{0, 0.5f, 0, 1});
  EXPECT_EQ(m.LitColor(), (Color{0, 0.5f, 0, 1})) << "_BaseColor wins over the main colour";
  ASSERT_NE(m.ShadeColor(), nullptr);
  EXPECT_EQ(*m.ShadeColor(), (Color{0, 0, 1, 1}));
  // The entries are _Color, _BaseColor and _SColor: setting _BaseColor a second time replaced its
  // value instead of adding a fourth.
  EXPECT_EQ(m.Properties().size(), 3u);
}

TEST(MaterialTest, EachCopiedRendererOwnsItsMaterial) {
  TestEngine t;
  RegisterRenderBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  SceneObject& original = scene.CreateObject("Enemy");
  original.AddComponent<MeshRenderer>().SetColor("_BaseColor", Color{1, 0, 0, 1});
  SceneObject& copy = scene.Instantiate(original);
  copy.GetComponent<MeshRenderer>()->SetColor("_BaseColor", Color{1, 1, 1, 1});
  // Were the material shared between the two renderers, painting the copy white would show up
  // here.
  EXPECT_EQ(original.GetComponent<MeshRenderer>()->GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
}

TEST(LineRendererTest, CountAndPositions) {
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& o = scene.CreateObject("Line");
  o.GetTransform().SetPosition(Vec3(0, 1, 0));
  auto& line = o.AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(1, Vec3(1, 0, 0));
  line.SetPosition(7, Vec3(9, 9, 9));  // out of range: ignored
  line.SetPosition(-1, Vec3(9, 9, 9));
  EXPECT_EQ(line.PositionCount(), 3);
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 0, 0));
  // Reading past the end gives the zero vector, just as writing past it does nothing.
  EXPECT_EQ(line.GetPosition(5), Vec3(0.0f));
  // A negative count is taken as zero.
  line.SetPositionCount(-4);
  EXPECT_EQ(line.PositionCount(), 0);
  line.SetPositions({Vec3(1, 0, 0)});
  // With world space off, the points are relative to the object: (1, 0, 0) plus its position (0,
  // 1, 0) gives (1, 1, 0). The two old entries in world must be replaced, not added to.
  line.useWorldSpace = false;
  std::vector<Vec3> world{Vec3(5, 5, 5), Vec3(6, 6, 6)};  // what a previous frame left
  line.WorldPositions(world);
  EXPECT_EQ(world, std::vector<Vec3>{Vec3(1, 1, 0)});
}

TEST(TrailRendererTest, PointsAgeOutAndSwitchingOffLeavesNoStreak) {
  TestEngine t(0.1f);
  Scene& scene = t.NewScene();
  SceneObject& hero = scene.CreateObject("Hero");
  auto& trail = hero.AddComponent<TrailRenderer>();
  // With frames of 0.1 s a point survives at an age of 0.3 s and is gone at 0.4 s.
  trail.time = 0.35f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 3; ++i) {
    hero.GetTransform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
    t.Frames(1);
  }
  ASSERT_EQ(trail.Points().size(), 3u);
  EXPECT_EQ(trail.Points().back().position, Vec3(2, 0, 0));
  // Small moves slide the newest point instead of adding one.
  hero.GetTransform().SetPosition(Vec3(2.1f, 0, 0));
  t.Frames(1);
  // The points are at x = 0, 1, 2 and 2.1. The first is 0.3 s old and still within the limit.
  ASSERT_EQ(trail.Points().size(), 4u);
  hero.GetTransform().SetPosition(Vec3(2.2f, 0, 0));
  t.Frames(1);
  // The point at x = 0 has reached 0.4 s and is dropped, while the one at 2.1 has moved on to 2.2,
  // which leaves x = 1, 2 and 2.2.
  ASSERT_EQ(trail.Points().size(), 3u) << "the oldest aged out and the newest slid";
  EXPECT_EQ(trail.Points().back().position, Vec3(2.2f, 0, 0));
  // Half a second is longer than the 0.35 s limit, so all points laid down along the way have
  // expired.
  t.Frames(5);
  for (const auto& p : trail.Points()) {
    EXPECT_EQ(p.position, Vec3(2.2f, 0, 0)) << "standing still longer than time leaves no tail";
  }

  trail.SetEnabled(false);
  // Moved while the trail is off. If the old points outlived the switch, the trail would stretch
  // from x = 2.2 to 50.
  hero.GetTransform().SetPosition(Vec3(50, 0, 0));
  trail.SetEnabled(true);
  t.Frames(1);
  ASSERT_EQ(trail.Points().size(), 1u);
  EXPECT_EQ(trail.Points().front().position, Vec3(50, 0, 0));
}

TEST(ParticleSystemTest, PlayStopAndClearReachChildren) {
  TestEngine t(0.1f);
  Scene& scene = t.NewScene();
  SceneObject& bomb = scene.CreateObject("Bomb");
  auto& own = bomb.AddComponent<ParticleSystem>();
  SceneObject& smoke = scene.CreateObject("Smoke", &bomb);
  auto& child = smoke.AddComponent<ParticleSystem>();
  for (ParticleSystem* p : {&own, &child}) {
    // At 0.1 s a frame this makes one particle per frame in each system.
    p->rateOverTime = 10.0f;
    p->startLifetime = 1.0f;
  }
  // Called on the parent alone; the child must fall silent with it, or the sum below would not be
  // zero.
  own.Stop();  // they started on being switched on, as playOnAwake says
  t.Frames(3);
  EXPECT_EQ(own.ParticleCount() + child.ParticleCount(), 0) << "nothing before Play";

  own.Play();
  t.Frames(5);  // 0.5 s at 10 a second
  EXPECT_EQ(own.ParticleCount(), 5);
  EXPECT_EQ(child.ParticleCount(), 5);

  own.Stop();
  t.Frames(2);
  EXPECT_FALSE(child.IsPlaying());
  EXPECT_GT(child.ParticleCount(), 0) << "stopping lets live particles finish";
  // With the two frames above this is 1.2 s since Stop, longer than the 1 s lifetime, so even the
  // newest particle has expired.
  t.Frames(10);
  EXPECT_EQ(own.ParticleCount(), 0);
  EXPECT_FALSE(own.IsAlive());

  own.Play();
  // Play reached the child again, so both systems hold particles when only the parent is cleared.
  t.Frames(3);
  own.Clear(false);
  EXPECT_EQ(own.ParticleCount(), 0);
  EXPECT_GT(child.ParticleCount(), 0) << "withChildren false leaves the children alone";
  EXPECT_TRUE(own.IsPlaying()) << "clearing does not stop emission";
}

TEST(ParticleSystemTest, BurstsOncePerLoopAndStopsAfterOneLoopWhenNotLooping) {
  TestEngine t(0.1f);
  Scene& scene = t.NewScene();
  auto& blast = scene.CreateObject("Blast").AddComponent<ParticleSystem>();
  blast.burstCount = 20;
  blast.rateOverTime = 0.0f;
  blast.looping = false;
  blast.duration = 0.5f;
  blast.startLifetime = 5.0f;
  // Below the burst of 20, so the first frame already meets the cap.
  blast.maxParticles = 15;
  t.Frames(1);
  EXPECT_EQ(blast.ParticleCount(), 15) << "capped at maxParticles";
  // That makes 1.1 s in all, more than two durations of 0.5 s. The particles live for 5 s, so the
  // count holds while emission has ended.
  t.Frames(10);
  EXPECT_FALSE(blast.IsPlaying());
  EXPECT_EQ(blast.ParticleCount(), 15);
}

TEST(ParticleSystemTest, EmittingUpToTheCapAllocatesNothing) {
  TestEngine t(0.1f);
  Scene& scene = t.NewScene();
  SceneObject& source = scene.CreateObject("Blast");
  // Kept inactive so that the source does not emit and its settings are complete before a copy
  // starts to play.
  source.SetActive(false);
  auto& blast = source.AddComponent<ParticleSystem>();
  blast.burstCount = 40;
  blast.rateOverTime = 100.0f;
  blast.startLifetime = 5.0f;
  blast.maxParticles = 200;
  t.Frames(1);
  // Copied the way a level's effect is, so the cap is the copied one when it is made.
  SceneObject& copy = scene.Instantiate(source);
  copy.SetActive(true);
  const auto& copied = *copy.GetComponent<ParticleSystem>();
  // Read after the copy is switched on, so storage set aside while it is made or activated is not
  // counted. Only the emitting frames are measured.
  const long before = AllocationCount();
  t.Frames(30);  // 3 s at 100 a second: well past the cap
  EXPECT_EQ(AllocationCount() - before, 0);
  // The burst of 40 and 300 more over 3 s would make 340, and none expire within their 5 s, so the
  // count sits exactly at the cap.
  EXPECT_EQ(copied.ParticleCount(), 200);
}

TEST(MeshTest, PrimitivesAreClosedOutwardFacingAndSized) {
  struct Case {
    MeshPrimitive primitive;
    Vec3 halfExtent;
  };
  const Case cases[] = {{MeshPrimitive::Box, {0.5f, 0.5f, 0.5f}},
                        {MeshPrimitive::Sphere, {0.5f, 0.5f, 0.5f}},
                        {MeshPrimitive::Capsule, {0.5f, 1.0f, 0.5f}},
                        {MeshPrimitive::Cylinder, {0.5f, 1.0f, 0.5f}},
                        {MeshPrimitive::RoundedBox, {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.primitive));
    const MeshData m = MakePrimitive(c.primitive);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 extent(0.0f);
    // The largest distance from the origin on each axis, which for a centred shape is half its
    // size.
    for (const auto& v : m.vertices) extent = glm::max(extent, glm::abs(v.position));
    EXPECT_NEAR(extent.x, c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(extent.y, c.halfExtent.y, 1e-4f);
    // Every triangle winds counter-clockwise seen from outside, matching its normals.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& d = m.vertices[m.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(face) < 1e-6f) continue;  // the poles' degenerate triangles
      // The cross product points to the side from which the corners run counter-clockwise. A
      // positive dot product with the summed vertex normals means that winding and normals agree.
      EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
      // One report per shape is enough; a mesh wound the wrong way would otherwise fail for each
      // of its triangles.
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) break;
    }
  }
  const MeshData plane = MakePrimitive(MeshPrimitive::Plane);
  // The plane is ten units square, so its corner lies at the square root of 5² + 5² from the
  // centre.
  EXPECT_NEAR(plane.FootprintRadius(), std::sqrt(50.0f), 1e-4f);
  // However finely it is cut, a plane covers the same ten units square, facing up.
  for (const auto& [x, z] : {std::pair{1, 1}, std::pair{8, 1}, std::pair{2, 4}, std::pair{0, 3}}) {
    SCOPED_TRACE(testing::Message() << x << " x " << z);
    const MeshData cut = MakePlane(x, z);
    // Each cell is two triangles, or six indices: 8 by 1 gives 48. A cut count of 0 is treated as
    // 1, so 0 by 3 gives 18.
    EXPECT_EQ(cut.indices.size(), 6u * static_cast<std::size_t>(std::max(x, 1) * z));
    // Starts inside out, so the first corner replaces both bounds.
    Vec3 low(1e9f), high(-1e9f);
    float area = 0.0f;
    for (std::size_t i = 0; i < cut.indices.size(); i += 3) {
      const auto& a = cut.vertices[cut.indices[i]];
      const auto& b = cut.vertices[cut.indices[i + 1]];
      const auto& d = cut.vertices[cut.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      EXPECT_GT(face.y, 0.0f) << "triangle " << i / 3 << " faces down";
      // Half the length of the cross product is the triangle's area. A total of 100 together with
      // the bounds below shows that the pieces fill the square without gaps or overlaps.
      area += 0.5f * glm::length(face);
      for (const auto* v : {&a, &b, &d}) {
        low = glm::min(low, v->position);
        high = glm::max(high, v->position);
      }
    }
    EXPECT_NEAR(area, 100.0f, 1e-3f);
    EXPECT_EQ(low, Vec3(-5, 0, -5));
    EXPECT_EQ(high, Vec3(5, 0, 5));
  }
}

TEST(MeshTest, MeshFileReadsFacesAndNamesTheBadLine) {
  TempDir dir;
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed to the loader.
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(dir.Path() / name) << text;
    return dir.Path() / name;
  };
  const MeshData quad = LoadMeshFile(write("quad.obj",
                                           "# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                           "vn 0 0 -1\nf 1//1 2//1 3//1 4//1\n"));
  // The four-cornered face is split into two triangles.
  EXPECT_EQ(quad.indices.size(), 6u);
  EXPECT_EQ(quad.vertices[0].normal, Vec3(0, 0, -1));
  // Negative indices count back from the latest vertex, so -3 -2 -1 means the first, second and
  // third here. That order runs counter-clockwise seen from +z, which gives the flat normal (0, 0,
  // 1).
  const MeshData flat = LoadMeshFile(write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n"));
  EXPECT_EQ(flat.vertices[0].normal, Vec3(0, 0, 1)) << "faces without normals get flat ones";

  struct Bad {
    const char* text;
    const char* field;
  };
  // In turn: a vertex with two coordinates, a face index beyond the vertices given, a face with
  // two corners, a corner that is not a number, and a file without any face.
  const Bad bad[] = {{"v 0 0\n", "line 1"},
                     {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
                     {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4"},
                     {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 x 3\n", "line 4"},
                     {"v 0 0 0\n", ""}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    try {
      LoadMeshFile(write("bad.obj", b.text));
      // Reached only if the loader returns, so a file that is wrongly accepted fails the test
      // instead of passing unnoticed.
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.field, b.field);
      EXPECT_NE(e.file.find("bad.obj"), std::string::npos);
    }
  }
  EXPECT_THROW(LoadMeshFile(dir.Path() / "missing.obj"), AssetError);
}

TEST(MeshTest, MeshFileRefusesMoreThanItsLimits) {
  TempDir dir;
  const auto repeat = [](const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
  };
  // One more than the limit, so the entry that must be refused is the very last one.
  const std::size_t over = kMaxMeshCorners + 1;
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  struct Case {
    std::string text;
    std::string field;
    std::string problem;
  };
  const Case cases[] = {
      {repeat("v 0 0 0\n", over), "line " + std::to_string(over), "positions or normals"},
      {repeat("vn 0 0 1\n", over), "line " + std::to_string(over), "positions or normals"},
      {triangle + repeat("f 1 2 3\n", over / 3 + 1), "line " + std::to_string(4 + over / 3),
       "face corners"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem + " at " + c.field);
    std::ofstream(dir.Path() / "huge.obj") << c.text;
    try {
      LoadMeshFile(dir.Path() / "huge.obj");
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_NE(e.file.find("huge.obj"), std::string::npos);
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
    }
  }
}

TEST(FontTest, LaysOutTextAtAnySize) {
  Font font(std::filesystem::path(RL_ASSETS_DIR) / "fonts/DejaVuSans-Bold.ttf");
  const float small = font.MeasureWidth("Level 12", 20.0f);
  EXPECT_GT(small, 40.0f);
  // Width is proportional to size, so doubling the size doubles the width.
  EXPECT_NEAR(font.MeasureWidth("Level 12", 40.0f), small * 2.0f, 1e-3f);
  std::vector<Font::Quad> quads(5);  // what an earlier line left
  font.Layout("A b", 40.0f, Vec2(10, 100), quads);
  // Two also shows that the five old quads were discarded.
  ASSERT_EQ(quads.size(), 2u) << "a space has no quad";
  // Allows the first quad to begin up to one unit left of the pen at x = 10.
  EXPECT_GE(quads[0].min.x, 9.0f);
  EXPECT_GT(quads[0].max.y, 100.0f) << "capitals rise above the baseline (y up)";
  // Broken UTF-8 and characters outside the atlas are drawn as '?', never read past the end.
  EXPECT_EQ(font.MeasureWidth("\xE2\x82", 20.0f), font.MeasureWidth("?", 20.0f));
  EXPECT_EQ(font.MeasureWidth("\xE2\x82\xAC", 20.0f), font.MeasureWidth("?", 20.0f));
  EXPECT_EQ(font.MeasureWidth("\xC3\xA9", 20.0f), font.MeasureWidth("\xC3\xA9", 20.0f));
  // A file that exists but is not a font must be refused as well.
  EXPECT_THROW(Font(std::filesystem::path(RL_TEST_DATA_DIR) / "scenes/Golden.json"), AssetError);
}

// Glyphs are rasterised when text first needs them, each into a place that was fixed when the
// font was read: text laid out before never moves, the order glyphs come in changes no texel,
// and no two glyphs come close enough for filtering to mix them.
TEST(FontTest, RasterisesEachGlyphWhenFirstNeededInAPlaceThatNeverMoves) {
  const std::filesystem::path file =
      std::filesystem::path(RL_ASSETS_DIR) / "fonts/DejaVuSans-Bold.ttf";
  Font font(file);
  const int width = font.AtlasWidth(), height = font.AtlasHeight();
  const Font::RowSpan all = font.TakeChangedRows();
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.end, height) << "a new atlas is new in every row";
  // Taking the rows also resets them, so each change is reported once.
  EXPECT_TRUE(font.TakeChangedRows().Empty());
  const auto inked = [](const Font& f) {
    return std::count_if(f.AtlasPixels().begin(), f.AtlasPixels().end(),
                         [](std::uint8_t texel) { return texel > 0; });
  };
  EXPECT_EQ(inked(font), 0) << "nothing is rasterised before text needs it";

  std::vector<Font::Quad> first;
  font.Layout("W", 40.0f, Vec2(10, 100), first);
  ASSERT_EQ(first.size(), 1u);
  const Font::RowSpan rows = font.TakeChangedRows();
  // The glyph's texels, v down: uvMax.y is its top row.
  const int top = static_cast<int>(std::lround(first[0].uvMax.y * height));
  // Rows count downwards, so the lower edge of the glyph has the larger row number. It matches
  // rows.end, which is one past the last changed row.
  const int bottom = static_cast<int>(std::lround(first[0].uvMin.y * height));
  EXPECT_EQ(rows.first, top);
  EXPECT_EQ(rows.end, bottom);
  const long inkOfW = inked(font);
  EXPECT_GT(inkOfW, 100);
  // The second W needs no new texels, so neither the changed rows nor the ink may grow.
  font.Layout("WW", 40.0f, Vec2(10, 100), first);
  EXPECT_TRUE(font.TakeChangedRows().Empty()) << "a glyph is rasterised once";
  EXPECT_EQ(inked(font), inkOfW);

  // BakeNextGlyphs answers true while glyphs remain, 16 at a time here. The bound on calls turns a
  // loop that would never end into a failure.
  int calls = 0;
  while (font.BakeNextGlyphs(16)) ASSERT_LT(++calls, 20);
  std::vector<Font::Quad> again;
  font.Layout("W", 40.0f, Vec2(10, 100), again);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].uvMin, first[0].uvMin);
  EXPECT_EQ(again[0].uvMax, first[0].uvMax);
  EXPECT_EQ(again[0].min, first[0].min);
  // This font has laid out no text, so its W is not baked ahead of the others as it was in the
  // first font. Equal pixels then show that order has no effect.
  Font inOrder(file);
  EXPECT_FALSE(inOrder.BakeNextGlyphs(1000));
  EXPECT_EQ(inOrder.AtlasPixels(), font.AtlasPixels())
      << "the order glyphs come in changes nothing";

  // Every Latin-1 character's texels, a texel's gap at least between any two distinct glyphs.
  std::string latin1;
  // Starts just after the space, which would make no quad.
  for (unsigned c = 0x21; c <= 0xFF; ++c) {
    if (c < 0x80) {
      latin1 += static_cast<char>(c);
    } else {
      // Two-byte UTF-8: the upper bits go into the first byte and the low six into the second. For
      // 0xE9 that is 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      latin1 += static_cast<char>(0xC0 | (c >> 6));
      latin1 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::vector<Font::Quad> quads;
  font.Layout(latin1, 40.0f, Vec2(0), quads);
  ASSERT_GT(quads.size(), 180u);
  struct Texels {
    int x0, y0, x1, y1;
  };
  std::vector<Texels> boxes;
  for (const Font::Quad& q : quads) {
    const Texels t{static_cast<int>(std::lround(q.uvMin.x * width)),
                   static_cast<int>(std::lround(q.uvMax.y * height)),
                   static_cast<int>(std::lround(q.uvMax.x * width)),
                   static_cast<int>(std::lround(q.uvMin.y * height))};
    // Texel 0 must stay free on the left and top, and the end values must lie below the atlas
    // size, which leaves a free texel on the right and bottom too.
    ASSERT_TRUE(t.x0 >= 1 && t.y0 >= 1 && t.x1 < width && t.y1 < height) << "inside, with a border";
    boxes.push_back(t);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Texels& a = boxes[i];
      const Texels& b = boxes[j];
      // Characters drawn with the same glyph, such as those that fall back to '?', share one place
      // and are not a clash.
      if (a.x0 == b.x0 && a.y0 == b.y0) continue;  // one glyph for two characters
      // The ends are one past the last texel, so strict comparison demands a free one between: a
      // box ending at 10 and another starting at 10 would fail, while a start at 11 leaves texel
      // 10 empty.
      EXPECT_TRUE(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0)
          << "glyphs " << i << " and " << j << " touch";
    }
  }
}

TEST(FontTest, RefusesADamagedFontNamingTheFileAndTheProblem) {
  std::ifstream in(std::filesystem::path(RL_ASSETS_DIR) / "fonts/DejaVuSans-Bold.ttf",
                   std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(font.size(), 1000u);
  struct Case {
    std::size_t keptBytes;
    // Compared as a part of the message, so the error may say more around it.
    const char* problem;
  };
  // Cut short: nothing, inside the table directory, and half way through the tables.
  const Case cases[] = {{0, "the font file is empty"},
                        {12, "invalid stream operation"},
                        {font.size() / 2, "unknown file format"}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptBytes);
    std::ofstream(dir.Path() / "cut.ttf", std::ios::binary) << font.substr(0, c.keptBytes);
    try {
      const Font cut(dir.Path() / "cut.ttf");
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_NE(e.file.find("cut.ttf"), std::string::npos);
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
    }
  }
}

TEST(RgbaImageTest, PngRoundTripAndTolerantCompare) {
  TempDir dir;
  RgbaImage a;
  a.width = 4;
  a.height = 2;
  // Four bytes for each of the 4 by 2 pixels, all set to 200.
  a.pixels.assign(4 * 2 * 4, 200);
  ASSERT_TRUE(a.WritePng(dir.Path() / "a.png"));
  RgbaImage b = RgbaImage::ReadPng(dir.Path() / "a.png");
  EXPECT_EQ(b.pixels, a.pixels);
  // Off by 10, which is within the tolerance of 16, so the pixel does not count as different.
  b.pixels[0] = 210;
  EXPECT_EQ(CompareImages(a, b, 16).differingShare, 0.0);
  // Byte 4 is the first channel of the second pixel, now 100 away from its original 200. It alone
  // exceeds the tolerance, so one pixel in eight differs.
  b.pixels[4] = 100;
  const ImageDifference d = CompareImages(a, b, 16);
  EXPECT_DOUBLE_EQ(d.differingShare, 1.0 / 8.0);
  EXPECT_EQ(d.largestDifference, 100);
  std::string error;
  // Writing reports failure through its return value and the error text, whereas reading a missing
  // file throws.
  EXPECT_FALSE(a.WritePng(dir.Path() / "no-such-folder" / "a.png", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_THROW(RgbaImage::ReadPng(dir.Path() / "missing.png"), AssetError);
}

}  // namespace
}  // namespace rl::test
