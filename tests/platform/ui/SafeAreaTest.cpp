#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl {
namespace {

/// A 1080 x 1920 canvas on a 540 x 960 screen (half a pixel per unit) with a label along its top
/// edge, a button-sized element in its bottom-left corner inside a stretched group, and a dim
/// that covers the whole screen.
struct SafeAreaScene : ::testing::Test {
  test::TestEngine t;
  RectTransform* label = nullptr;
  RectTransform* corner = nullptr;
  RectTransform* dim = nullptr;

  RectTransform& Add(const char* name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pivot, Vec2 size) {
    auto& rect = t.CurrentScene().CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.size = size;
    return rect;
  }
  void SetUp() override {
    RegisterUiBehaviours(t.engine->Registry());
    t.engine->GetSystem<Input>().SetScreenSize(Vec2(540, 960));
    Scene& scene = t.NewScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    label = &Add("Label", canvas, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 100));
    label->Owner().AddComponent<Text>().text = "LEVEL 1";
    RectTransform& group = Add("Group", canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
    corner = &Add("Corner", group.Owner(), Vec2(0), Vec2(0), Vec2(0), Vec2(100, 100));
    dim = &Add("Dim", group.Owner(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
    dim->ignoreSafeArea = true;
    t.Frames(1);
  }
};

TEST_F(SafeAreaScene, ElementsKeepClearOfTheInsetsAndFullScreenOnesReachBehindThem) {
  EXPECT_EQ(label->ScreenRect(), (Rect{{0, 910}, {540, 960}})) << "no insets: the whole screen";
  EXPECT_EQ(dim->ScreenRect(), (Rect{{0, 0}, {540, 960}}));

  // A notch of 88 pixels at the top, a home bar of 68 at the bottom, 20 and 30 at the sides.
  t.engine->GetSystem<Input>().SetSafeAreaInsets(ScreenInsets{88, 30, 68, 20});
  EXPECT_EQ(label->ScreenRect(), (Rect{{20, 822}, {510, 872}}));
  EXPECT_EQ(corner->ScreenRect(), (Rect{{20, 68}, {70, 118}})) << "nested: the group is inset";
  EXPECT_EQ(dim->ScreenRect(), (Rect{{0, 0}, {540, 960}})) << "ignores the safe area";
  UiSystem& ui = t.CurrentScene().GetSystem<UiSystem>();
  EXPECT_EQ(ui.FindElement("Corner")->ScreenRect(), corner->ScreenRect());

  // Insets that overlap leave an empty safe area, never an inverted one.
  t.engine->GetSystem<Input>().SetSafeAreaInsets(ScreenInsets{700, 0, 700, 0});
  const Rect squeezed = t.CurrentScene().FindObjectOfType<Canvas>()->SafeRect();
  EXPECT_EQ(squeezed.min.y, squeezed.max.y);
}

TEST_F(SafeAreaScene, AScreenPointPutsThePivotOnItInsideOrOutsideTheSafeArea) {
  t.engine->GetSystem<Input>().SetSafeAreaInsets(ScreenInsets{88, 30, 68, 20});
  // The label sits directly on the canvas, inside the safe area; the dim ignores it.
  for (RectTransform* element : {label, dim}) {
    SCOPED_TRACE(element->Owner().Name());
    const Vec2 point(300.0f, 500.0f);
    element->SetAnchoredPosition(element->ScreenPointToAnchoredPosition(point));
    const Rect rect = element->ScreenRect();
    const Vec2 pivotAt = rect.min + rect.Size() * element->pivot;
    EXPECT_NEAR(pivotAt.x, point.x, 1e-3f);
    EXPECT_NEAR(pivotAt.y, point.y, 1e-3f);
  }
}

TEST_F(SafeAreaScene, ATextShadowIsDrawnAsItsOffsetInScreenPixels) {
  UiSystem& ui = t.CurrentScene().GetSystem<UiSystem>();
  ASSERT_EQ(ui.CollectDrawList().size(), 1u);
  EXPECT_EQ(ui.CollectDrawList()[0].shadowColor.a, 0.0f) << "none unless asked for";

  Text& text = *label->Owner().GetComponent<Text>();
  text.shadowColor = Color{0, 0, 0.2f, 0.5f};
  text.shadowOffset = Vec2(4, -6);  // canvas units: 2 and 3 pixels on this screen
  const UiDrawItem item = ui.CollectDrawList()[0];
  EXPECT_EQ(item.shadowColor.a, 0.5f);
  EXPECT_EQ(item.shadowOffset, Vec2(2, -3));
}

}  // namespace
}  // namespace rl
