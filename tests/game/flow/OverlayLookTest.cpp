#include <gtest/gtest.h>

#include <string>

#include "game/RegisterGame.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

/// The shipped overlay on its own, every panel shown at once, on a screen of `css` pixels: in
/// the browser the canvas is laid out in CSS pixels, so its screen rectangles are CSS pixels too.
struct OverlayOnScreen {
  explicit OverlayOnScreen(Vec2 css) {
    RegisterGameBehaviours(t.engine->Registry());
    t.engine->GetSystem<Input>().SetScreenSize(css);
    Scene& scene = t.NewScene("MainScene");
    overlay = &scene.Instantiate(t.engine->GetResources().Load("prefabs/ui/GameOverlay")->Root());
    for (const char* panel :
         {"EndLevelPanel", "SettingsPanel", "RestartPanel", "SwipeHelpPanel", "SaveThemAllText"}) {
      overlay->FindChild(panel)->SetActive(true);
    }
  }
  test::TestEngine t;
  SceneObject* overlay = nullptr;
};

TEST(OverlayLook, OnANotchedPhoneEveryTextAndControlStaysInTheSafeArea) {
  // A 390 x 844 CSS-pixel phone with its notch and home bar.
  OverlayOnScreen phone(Vec2(390, 844));
  phone.t.engine->GetSystem<Input>().SetSafeAreaInsets(ScreenInsets{47, 0, 34, 0});
  const Rect safe{Vec2(0, 34), Vec2(390, 844 - 47)};
  // Where the cards come to rest: the restart card slides in from an edge.
  phone.t.Frames(30);
  const auto inside = [&](const Rect& r) {
    return r.min.x >= safe.min.x - 0.01f && r.min.y >= safe.min.y - 0.01f &&
           r.max.x <= safe.max.x + 0.01f && r.max.y <= safe.max.y + 0.01f;
  };
  const auto texts = phone.overlay->GetComponentsInChildren<Text>();
  const auto buttons = phone.overlay->GetComponentsInChildren<Button>();
  ASSERT_FALSE(texts.empty());
  ASSERT_FALSE(buttons.empty());
  for (const Text* text : texts) {
    EXPECT_TRUE(inside(text->GetComponent<RectTransform>()->ScreenRect()))
        << text->Owner().Name() << " \"" << text->text << "\"";
  }
  for (const Button* button : buttons) {
    EXPECT_TRUE(inside(button->GetComponent<RectTransform>()->ScreenRect()))
        << button->Owner().Name();
  }
  // The dims and the flash still cover the whole screen, behind the notch too.
  for (const char* full : {"RestartPanel/Dim", "SettingsPanel/Dim", "Flash", "Joystick"}) {
    const Rect r = phone.overlay->FindChild(full)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(r, (Rect{Vec2(0), Vec2(390, 844)})) << full;
  }
}

}  // namespace
}  // namespace rl::game
