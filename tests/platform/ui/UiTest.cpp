/*
 * Drives the UI through simulated pointer input and checks layout, draw order, hit testing, click
 * delivery and control geometry. The button tests load a scene from data and push pointer events
 * into Input, which are acted on when a frame runs; the resulting clicks end up as names in a
 * ClickCounter. Layout and draw lists are queried from UiSystem or straight from the elements. The
 * canvas, rect and joystick tests build small scenes in code instead, so their expected numbers
 * follow from values set in the test itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AssetError.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl {

/// Counts the clicks that buttons bound in data deliver.
class ClickCounter : public Behaviour {
  RL_BEHAVIOUR(ClickCounter, Behaviour)
 public:
  // One entry per delivered call, in order of arrival, so tests can check both which method ran
  // and how often. Tests clear it between presses.
  std::vector<std::string> calls;
  void Back() { calls.push_back("Back"); }
  void Front() { calls.push_back("Front"); }
};
RL_DEFINE_BEHAVIOUR(ClickCounter)

namespace {

using Type = InputEvent::Type;

// Makes one full press over two frames: the down event gets a frame of its own, then move and up
// share the next. Passing different points for down and up makes a drag that ends elsewhere.
void Press(test::TestEngine& t, Vec2 down, Vec2 up) {
  Input& input = t.engine->GetSystem<Input>();
  input.Push(InputEvent{Type::PointerDown, down});
  t.Frames(1);
  input.Push(InputEvent{Type::PointerMove, up});
  input.Push(InputEvent{Type::PointerUp, up});
  t.Frames(1);
}

struct ButtonScene : ::testing::Test {
  test::TestEngine t{1.0f / 60.0f, RL_TEST_DATA_DIR};
  // Points at the component inside the loaded scene, which owns it; it is set only after
  // LoadScene.
  ClickCounter* counter = nullptr;

  void SetUp() override {
    // Component types and action names are registered before the scene loads, because loading data
    // looks them up: an unknown action name already fails in Load, as the BadButton test shows.
    RegisterUiBehaviours(t.engine->Registry());
    t.engine->Registry().Register<ClickCounter>();
    UiActions::Register<ClickCounter>("Back", &ClickCounter::Back);
    UiActions::Register<ClickCounter>("Front", &ClickCounter::Front);
    t.engine->LoadScene("Buttons");
    counter = t.CurrentScene().FindObjectOfType<ClickCounter>();
    t.Frames(1);
  }
  UiSystem& Ui() { return t.CurrentScene().GetSystem<UiSystem>(); }
  // The element must exist and be active: FindElement gives null for a hidden one such as Bar, and
  // the result is dereferenced here.
  Vec2 CentreOf(const char* name) { return Ui().FindElement(name)->ScreenRect().Center(); }
};

TEST_F(ButtonScene, ElementsAreLaidOutInReferencePixelsScaledToTheScreen) {
  // 540 x 960 pixels for a 1080 x 1920 reference: half a pixel per canvas unit.
  EXPECT_EQ(Ui().FindElement("Back")->ScreenRect(), (Rect{{120, 405}, {420, 555}}));
  // Front shares the area x 270 to 420, y 430 to 530 with Back. The click tests rely on this
  // overlap.
  EXPECT_EQ(Ui().FindElement("Front")->ScreenRect(), (Rect{{270, 430}, {470, 530}}));
  // Stretched across the top, 20 units from the top edge and 20 from each side.
  EXPECT_EQ(Ui().FindElement("Label")->ScreenRect(), (Rect{{10, 900}, {530, 950}}));
  EXPECT_EQ(Ui().FindElement("Bar"), nullptr);  // hidden
}

TEST_F(ButtonScene, TheDrawListComesInOrderWithPixelSizes) {
  const std::vector<UiDrawItem> items = Ui().CollectDrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "Back");
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
  EXPECT_FLOAT_EQ(items[0].cornerRadius, 20.0f);
  EXPECT_EQ(items[1].name, "Front");
  EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[2].text, "LEVEL 3");
  EXPECT_FLOAT_EQ(items[2].fontSize, 40.0f);
  EXPECT_EQ(items[2].alignment, TextAlignment::Left);

  // Find reaches the inactive Bar by its path although FindElement does not. No frame runs before
  // the next list is collected, so the change has to show up at once.
  t.CurrentScene().Find("Canvas/Bar")->SetActive(true);
  const std::vector<UiDrawItem> withBar = Ui().CollectDrawList();
  ASSERT_EQ(withBar.size(), 4u);
  EXPECT_EQ(withBar[3].kind, UiDrawItem::Kind::ProgressBar);
  EXPECT_FLOAT_EQ(withBar[3].fill, 0.25f);
  EXPECT_EQ(withBar[3].order, 3);
}

TEST_F(ButtonScene, TheTopmostSwitchedOnButtonTakesTheClick) {
  // Lies inside both Back and Front, so the drawing order decides who gets the click.
  const Vec2 overlap(300, 480);
  Press(t, overlap, overlap);
  // A single press records two entries: one click on Front has to deliver both of its bound calls.
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Front", "Front"}));

  counter->calls.clear();
  // Switches off only the Button component; the object itself stays active.
  t.CurrentScene().Find("Canvas/Front")->GetComponent<Button>()->SetEnabled(false);
  Press(t, overlap, overlap);
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Back"}));

  // Released away from the button it was pressed on: no click.
  counter->calls.clear();
  // Back's centre is (270, 480), right on Front's left edge. Front is still switched off here, so
  // it cannot compete for the press.
  Press(t, CentreOf("Back"), Vec2(10, 10));
  EXPECT_TRUE(counter->calls.empty());

  // A press on empty screen reaches nothing.
  Press(t, Vec2(10, 10), Vec2(10, 10));
  EXPECT_TRUE(counter->calls.empty());
  EXPECT_EQ(Ui().HitTest(Vec2(10, 10)), nullptr);
}

TEST_F(ButtonScene, APressTakenByAControlIsCapturedThroughItsReleaseFrame) {
  Input& input = t.engine->GetSystem<Input>();
  struct Case {
    const char* what;
    Vec2 at;
    bool captured;
  };
  // Each case ends with a release and one more frame, so the next one starts with nothing
  // captured. The label shows that being a visible element is not enough to capture a press.
  const Case cases[] = {{"a button", CentreOf("Front"), true},
                        {"empty screen", Vec2(10, 10), false},
                        {"a label", CentreOf("Label"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input.Push(InputEvent{Type::PointerDown, c.at});
    t.Frames(1);
    EXPECT_EQ(input.PointerCaptured(), c.captured);
    t.Frames(1);
    EXPECT_EQ(input.PointerCaptured(), c.captured) << "held";
    input.Push(InputEvent{Type::PointerUp, c.at});
    t.Frames(1);
    EXPECT_EQ(input.PointerCaptured(), c.captured) << "the release frame";
    t.Frames(1);
    EXPECT_FALSE(input.PointerCaptured());
  }
  // A switched-off button lets the press through to what lies beneath.
  t.CurrentScene().Find("Canvas/Front")->GetComponent<Button>()->SetEnabled(false);
  // x = 460 is past Back's right edge at 420 but inside Front's at 470.
  input.Push(InputEvent{Type::PointerDown, Vec2(460, 480)});  // Front only, not Back
  t.Frames(1);
  EXPECT_FALSE(input.PointerCaptured());
  input.Push(InputEvent{Type::PointerUp, Vec2(460, 480)});
  t.Frames(1);
}

TEST_F(ButtonScene, AButtonWithoutATargetCallsTheScenesBehaviourOfThatType) {
  Press(t, CentreOf("Loose"), CentreOf("Loose"));
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Back"}));
}

TEST_F(ButtonScene, ACopiedButtonCallsItsOwnCopyOfTheTarget) {
  Scene& scene = t.CurrentScene();
  SceneObject* canvas = scene.Find("Canvas");
  const SceneObject& source = t.engine->GetResources().Load("prefabs/CounterButton")->Root();
  SceneObject& first = scene.Instantiate(source, canvas);
  SceneObject& second = scene.Instantiate(source, canvas);
  // Moves the copies 1500 units apart, since a press on stacked copies would not show which one
  // answered.
  first.GetComponent<RectTransform>()->anchoredPosition = Vec2(0, 700);
  second.GetComponent<RectTransform>()->anchoredPosition = Vec2(0, -800);
  t.Frames(1);
  Press(t, second.FindChild("Press")->GetComponent<RectTransform>()->ScreenRect().Center(),
        second.FindChild("Press")->GetComponent<RectTransform>()->ScreenRect().Center());
  // The call must land on the counter inside the pressed copy. A reference still aimed at the
  // other copy, or a lookup by type across the scene, would fill one of the two lists checked
  // below.
  EXPECT_EQ(second.GetComponent<ClickCounter>()->calls, (std::vector<std::string>{"Front"}));
  EXPECT_TRUE(first.GetComponent<ClickCounter>()->calls.empty());
  EXPECT_TRUE(counter->calls.empty());
}

TEST_F(ButtonScene, ABoundOperationThatDoesNotExistNamesTheFileAndField) {
  try {
    t.engine->GetResources().Load("prefabs/BadButton");
    FAIL() << "expected an AssetError";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("BadButton"), std::string::npos) << what;
    EXPECT_NE(what.find("onClick"), std::string::npos) << what;
    EXPECT_NE(what.find("Sideways"), std::string::npos) << what;
    // Front can be listed because SetUp registered it for ClickCounter.
    EXPECT_NE(what.find("Front"), std::string::npos) << what;  // lists what it does have
  }
}

TEST(Canvas, ScaleBlendsWidthAndHeightInLogSpace) {
  test::TestEngine t;
  auto& canvas = t.NewScene().CreateObject("Canvas").AddComponent<Canvas>();
  canvas.referenceResolution = Vec2(1000, 1000);
  // The width ratio is 2000/1000 = 2 and the height ratio 500/1000 = 0.5. Halfway between their
  // logarithms is 0, giving a scale of 1; a plain average would give 1.25.
  const Vec2 screen(2000, 500);
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactorFor(screen), 2.0f);
  canvas.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactorFor(screen), 0.5f);
  canvas.matchWidthOrHeight = 0.5f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactorFor(screen), 1.0f);
}

TEST(RectTransform, ScreenPointToAnchoredPositionPutsThePivotOnThePoint) {
  test::TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>().referenceResolution = Vec2(1080, 1920);
  SceneObject& panel = scene.CreateObject("Panel", &canvasObject);
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.anchorMin = Vec2(0.1f, 0.2f);
  panelRect.anchorMax = Vec2(0.9f, 0.6f);
  // Size is added to the span between the anchors, so zero makes the panel exactly 0.8 x 1080 =
  // 864 by 0.4 x 1920 = 768 units before its scale.
  panelRect.size = Vec2(0.0f);
  panel.GetTransform().SetLocalScale(Vec3(2.0f, 1.5f, 1.0f));
  SceneObject& item = scene.CreateObject("Item", &panel);
  auto& itemRect = item.AddComponent<RectTransform>();
  itemRect.size = Vec2(80, 40);
  itemRect.pivot = Vec2(0.25f, 0.75f);

  for (Vec2 anchor : {Vec2(0.0f), Vec2(0.5f), Vec2(1.0f, 0.3f)}) {
    // Equal anchors pin the item to one point of the panel, so its size stays 80 x 40 whichever
    // anchor is used.
    itemRect.anchorMin = itemRect.anchorMax = anchor;
    for (Vec2 point : {Vec2(100, 200), Vec2(270, 480), Vec2(500, 10)}) {
      // A round trip: the conversion must undo the anchor, the pivot, the panel's scale and the
      // canvas scale together. No frame runs in between, so ScreenRect has to reflect the new
      // position immediately.
      itemRect.SetAnchoredPosition(itemRect.ScreenPointToAnchoredPosition(point));
      const Rect r = itemRect.ScreenRect();
      // The pivot is a fraction measured from the min corner: 0.25 of 80 pixels is 20 to the
      // right, 0.75 of 30 is 22.5 up.
      const Vec2 pivotOnScreen = r.min + r.Size() * itemRect.pivot;
      EXPECT_NEAR(pivotOnScreen.x, point.x, 1e-3f);
      EXPECT_NEAR(pivotOnScreen.y, point.y, 1e-3f);
    }
  }
  // The parent's scale of 2 x 1.5 applies to the child on screen (0.5 pixels per unit).
  EXPECT_NEAR(itemRect.ScreenRect().Size().x, 80.0f, 1e-3f);
  // 40 units x 0.5 x 1.5 = 30 pixels; the width is 80 x 0.5 x 2 = 80.
  EXPECT_NEAR(itemRect.ScreenRect().Size().y, 30.0f, 1e-3f);
}

TEST(Joystick, HandleFollowsThePointerWithinItsRangeAndDeadZone) {
  test::TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>().referenceResolution = Vec2(540, 960);  // 1 pixel per unit
  SceneObject& area = scene.CreateObject("Stick", &canvasObject);
  auto& areaRect = area.AddComponent<RectTransform>();
  areaRect.size = Vec2(400, 400);
  SceneObject& ring = scene.CreateObject("Ring", &area);
  auto& ringRect = ring.AddComponent<RectTransform>();
  ringRect.size = Vec2(200, 200);
  SceneObject& knob = scene.CreateObject("Knob", &ring);
  auto& knobRect = knob.AddComponent<RectTransform>();
  knobRect.size = Vec2(50, 50);
  // The stick sits on the 400-unit area, while its readings are measured against the 200-unit
  // ring.
  auto& stick = area.AddComponent<Joystick>();
  stick.background = &ringRect;
  stick.handle = &knobRect;
  stick.handleRange = 0.5f;
  stick.deadZone = 0.2f;
  t.Frames(1);

  const Vec2 centre = ringRect.ScreenRect().Center();
  Input& input = t.engine->GetSystem<Input>();
  // 10 pixels of the ring's 100-pixel half-width is 0.1, below the dead zone of 0.2.
  input.Push(InputEvent{Type::PointerDown, centre + Vec2(10, 0)});  // inside the dead zone
  t.Frames(1);
  EXPECT_EQ(stick.Direction(), Vec2(0.0f));
  input.Push(InputEvent{Type::PointerMove, centre + Vec2(50, 0)});
  t.Frames(1);
  // 50/100 = 0.5 is reported as it is, not rescaled to start from zero at the dead zone's edge.
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  // The knob moves by direction x half-width x handleRange: 0.5 x 100 x 0.5 = 25.
  EXPECT_EQ(knobRect.anchoredPosition, Vec2(25, 0));
  input.Push(InputEvent{Type::PointerMove, centre + Vec2(0, -300)});  // beyond the ring
  t.Frames(1);
  // The offset of 3 half-widths is cut to length 1, so the knob stops at 100 x 0.5 = 50 units.
  EXPECT_FLOAT_EQ(stick.Vertical(), -1.0f);
  EXPECT_EQ(knobRect.anchoredPosition, Vec2(0, -50));
  input.Push(InputEvent{Type::PointerUp, centre + Vec2(0, -300)});
  t.Frames(1);
  // Letting go resets both the reading and the knob, even though the pointer was released far from
  // the centre.
  EXPECT_EQ(stick.Direction(), Vec2(0.0f));
  EXPECT_EQ(knobRect.anchoredPosition, Vec2(0.0f));
}

}  // namespace
}  // namespace rl
