/*
 * Runs UI tweens on the fixture's fixed frames and checks their targets midway, after the end, and
 * once the target is destroyed. Where the end value matters, the wait outlasts the tween by a few
 * frames.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using ui_test::UiTest;

class UiTweensTest : public UiTest {
 protected:
  // Rounds to the nearest frame, so a float product just below a whole number does not lose one:
  // 0.5 s gives 30 frames and 0.6 s gives 36.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Step();
  }
};

TEST_F(UiTweensTest, FadesChangeOnlyAlphaAndColourTweensReachTheirEnd) {
  auto* rt = Box("Icon", nullptr, {100, 100}, {10, 10});
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  engine::Graphic* graphic = image;
  engine::DOFade(graphic, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(image->color().r, 0.2f);
  Seconds(0.6f);
  EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));

  engine::DOColor(graphic, {1, 0, 0, 1}, 0.5f);
  Seconds(0.6f);
  EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1));

  auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::DOFade(group, 0.25f, 0.5f);
  engine::DOAnchorPos(rt, {300, 50}, 0.5f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(300, 50));
}

TEST_F(UiTweensTest, TweenOfADestroyedGraphicDiesQuietly) {
  auto* rt = Box("Icon", nullptr, {100, 100}, {10, 10});
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  engine::Tween t = engine::DOFade(static_cast<engine::Graphic*>(image), 0.0f, 1.0f);
  bool killed = false;
  t.OnKill([&] { killed = true; });
  Seconds(0.2f);
  engine::Object::Destroy(rt->gameObject());
  // 12 frames before the destruction and 30 after it stay below the 60 the fade needs, so it
  // cannot have ended by finishing.
  Seconds(0.5f);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
