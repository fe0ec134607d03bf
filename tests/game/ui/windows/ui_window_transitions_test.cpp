/*
 * Plays window transitions step by step and checks positions, angles, scale, alpha and the set of
 * enabled effects at chosen moments. Windows get their effects and settings while inactive, settle
 * during Frames(), and are then moved through a transition group's Next and Previous or by a
 * direct call to an extension function. Seconds() advances the animation, so the expected numbers
 * follow from the source window's animation time. Error texts are gathered in messages_ once
 * Capture() has been called.
 */
#include "game/ui/windows/ui_window_transitions.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/windows/transition_group.h"
#include "tests/game/ui/windows/window_fixture.h"

namespace {

using Ext = game::UIAnimatedWindowExtensions;
using game::UIWindowFadeEffect;
using game::UIWindowRotateEffect;
using game::UIWindowScaleEffect;
using game::UIWindowSlideEffect;

class TransitionTest : public testing_support::WindowScene {
 protected:
  // Echo is a global switch, so the destructor turns it back on for whatever runs after this test.
  TransitionTest() { engine::Debug::SetEcho(false); }
  ~TransitionTest() override { engine::Debug::SetEcho(true); }

  // The window gets all four effects, so a transition finds the one it needs and EnabledEffects()
  // can show which it left on.
  game::UIAnimatedWindow* Page(std::string_view name, bool visible = false, float time = 1.0f) {
    return MakeWindow<UIWindowFadeEffect, UIWindowScaleEffect, UIWindowSlideEffect,
                      UIWindowRotateEffect>(name, {.animTime = time, .startsVisible = visible});
  }
  template <class Group>
  Group* MakeGroup(std::vector<game::UIAnimatedWindow*> windows) {
    auto* go = engine::GameObject::Create("Carousel");
    // The object stays inactive until the list is filled, so the group wakes with its windows
    // already in place.
    go->SetActive(false);
    auto* g = go->AddComponent<Group>();
    for (auto* w : windows) g->Windows().emplace_back(w);
    go->SetActive(true);
    return g;
  }
  static float X(game::UIAnimatedWindow* w) { return w->Target()->transform()->localPosition().x; }
  static int EnabledEffects(game::UIAnimatedWindow* w) {
    int n = 0;
    for (auto* e : w->GetEffects()) n += e->enabled();
    return n;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& [text, type] : messages_)
      if (type == engine::LogType::Error) out.push_back(text);
    return out;
  }
  // Called after the windows are built and settled, so messages from set-up stay out of Errors().
  void Capture() {
    engine::Debug::OnMessage().Add(
        [this](const std::string& text, engine::LogType type, const engine::Object*) {
          messages_.emplace_back(text, type);
        });
  }
  std::vector<std::pair<std::string, engine::LogType>> messages_;
};

TEST_F(TransitionTest, MoveCarouselWrapsAndIgnoresInputWhileBusy) {
  auto* a = Page("A");
  auto* b = Page("B");
  auto* c = Page("C", true);
  auto* group = MakeGroup<game::MoveHorizontalTransitionGroup>({a, b, c});
  // C is the window that starts visible, so the group's index has to be moved to it before the
  // first step.
  group->SetIndex(2);
  Frames();

  group->Next();  // forward: C leaves to the left, A comes in from the right
  // In a list of three the step from 2 wraps round to 0.
  EXPECT_EQ(group->Index(), 0);
  EXPECT_TRUE(c->IsAnimating());
  EXPECT_TRUE(a->IsAnimating());
  EXPECT_FLOAT_EQ(X(a), 800.0f) << "waits one screen width to the right";
  group->Next();
  group->Previous();
  EXPECT_EQ(group->Index(), 0) << "busy: both ignored";
  // The windows run for one second; the extra 0.05 s makes sure a frame falls after the end.
  Seconds(1.05f);
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(Hidden(c));
  EXPECT_NEAR(X(a), 0.0f, 1e-3f);
  EXPECT_NEAR(X(c), -800.0f, 1e-3f);
  EXPECT_EQ(EnabledEffects(a), 1) << "only the slide effect is left on";

  group->Previous();  // backward: A leaves to the right, C comes in from the left
  EXPECT_EQ(group->Index(), 2);
  EXPECT_FLOAT_EQ(X(c), -800.0f);
  Seconds(1.05f);
  EXPECT_TRUE(Shown(c));
  EXPECT_NEAR(X(a), 800.0f, 1e-3f);
}

TEST_F(TransitionTest, CarouselOfOneRunsFromTheWindowToItself) {
  auto* only = Page("Only", true, 0.5f);
  auto* group = MakeGroup<game::FlipTransitionGroup>({only});
  Frames();
  // With one window the next index is (0 + 1) mod 1 = 0, so the same window is both source and
  // destination. It must end up visible, not hidden by its own exit.
  group->Next();
  EXPECT_EQ(group->Index(), 0);
  EXPECT_TRUE(only->IsAnimating());
  Seconds(0.55f);
  EXPECT_TRUE(Shown(only));
  MakeGroup<game::MoveVerticalTransitionGroup>({})->Next();  // empty: ignored
}

// The destination has the fade effect alone, so slide and rotate transitions can't run on it. Two
// changes come before that check and stay after the error: the effects of both windows are off,
// and the destination has the source's 0.8 s in place of its own 0.3 s. Visibility stays as it
// was.
TEST_F(TransitionTest, MissingEffectStopsWithTheErrorAfterSwitchingEffectsOff) {
  auto* source = Page("Source", true, 0.8f);
  auto* destination = MakeWindow<UIWindowFadeEffect>("Destination", {.animTime = 0.3f});
  Frames();
  Capture();
  Ext::MoveToRightFromLeft(source, destination, engine::Ease::OutQuad, engine::Ease::InQuad);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Both source and destination must have a 'UIWindowSlideEffect' attached"}));
  EXPECT_TRUE(Shown(source));
  EXPECT_TRUE(Hidden(destination));
  EXPECT_EQ(EnabledEffects(source), 0);
  EXPECT_EQ(EnabledEffects(destination), 0);
  EXPECT_FLOAT_EQ(destination->AnimTime(), 0.8f);

  messages_.clear();
  Ext::SlideToLeftFromRight(source, destination, 0.5f, 0.5f);
  Ext::Flip(source, destination, engine::Ease::OutQuad, engine::Ease::InQuad);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Both source and destination must have a 'UIWindowSlideEffect' attached",
                "Both source and destination must have a 'UIWindowRotateEffect' attached"}));
}

TEST_F(TransitionTest, FlipsSetPivotAxisAndLeaveOnlyTheRotation) {
  using Fn = void (*)(game::UIAnimatedWindow*, game::UIAnimatedWindow*, engine::Ease, engine::Ease);
  struct Case {
    const char* name;
    Fn flip;
    glm::vec2 pivot;
    int axis;  // the angle that turns: Y for horizontal flips, X for vertical ones
  };
  const Case cases[] = {
      {"Flip", &Ext::Flip, {0.5f, 0.5f}, 1},
      {"FlipLeft", &Ext::FlipLeft, {0.0f, 0.5f}, 1},
      {"FlipRight", &Ext::FlipRight, {1.0f, 0.5f}, 1},
      {"FlipTop", &Ext::FlipTop, {0.5f, 0.0f}, 0},
      {"FlipBottom", &Ext::FlipBottom, {0.5f, 1.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All five cases share one scene, so the case name keeps their windows apart.
    auto* source = Page(std::string(c.name) + " source", true);
    auto* destination = Page(std::string(c.name) + " destination");
    Frames();
    // Linear easing makes the angles easy to work out. The source turns from 0 to 90 degrees in
    // the first 0.5 s, so at 0.25 s it stands at 45; the destination then turns from 90 back to 0
    // in the second half.
    c.flip(source, destination, engine::Ease::Linear, engine::Ease::Linear);
    EXPECT_EQ(source->rectTransform()->pivot(), c.pivot);
    EXPECT_EQ(destination->rectTransform()->pivot(), c.pivot);
    EXPECT_NEAR(destination->Target()->transform()->localEulerAngles()[c.axis], 90.0f, 1e-3f)
        << "the hidden destination waits edge-on";
    Seconds(0.25f);  // the source is half way to edge-on; the destination has not moved
    EXPECT_NEAR(source->Target()->transform()->localEulerAngles()[c.axis], 45.0f, 1.0f);
    EXPECT_NEAR(destination->Target()->transform()->localEulerAngles()[c.axis], 90.0f, 1e-3f);
    Seconds(0.8f);
    EXPECT_TRUE(Hidden(source));
    EXPECT_TRUE(Shown(destination));
    EXPECT_NEAR(destination->Target()->transform()->localEulerAngles()[c.axis], 0.0f, 1e-3f);
    // A later plain show plays only the rotation.
    source->Show();
    // Show() doesn't switch the other three effects back on after a flip.
    EXPECT_EQ(EnabledEffects(source), 1);
    EXPECT_TRUE(source->GetEffect<UIWindowRotateEffect>()->enabled());
    EXPECT_FALSE(source->GetEffect<UIWindowFadeEffect>()->enabled());
  }
}

// The source's one second is split into a quarter of shrinking and fading, a half of sliding and a
// quarter of growing. At 0.7 s the slide is (0.7 - 0.25) / 0.5 = 0.9 done, which puts the source
// at -0.9 * 800 = -720 and the destination at 800 - 720 = 80.
TEST_F(TransitionTest, SlideShrinksSlidesThenGrowsOverTheSourcesTime) {
  auto* source = Page("Source", true, 1.0f);
  auto* destination = Page("Destination", false, 0.2f);
  auto* group = MakeGroup<game::SlideHorizontalTransitionGroup>({source, destination});
  Frames();
  group->Next();
  auto scale = [](game::UIAnimatedWindow* w) { return w->Target()->transform()->localScale().x; };
  auto alpha = [](game::UIAnimatedWindow* w) { return w->canvasGroup()->alpha(); };
  EXPECT_FLOAT_EQ(destination->AnimTime(), 1.0f) << "the destination takes the source's time";
  // Half scale and half alpha are set by Next() itself, before a frame has run.
  EXPECT_FLOAT_EQ(scale(destination), 0.5f);
  EXPECT_FLOAT_EQ(alpha(destination), 0.5f);
  Seconds(0.25f);  // first quarter: the source has shrunk and faded, not moved
  EXPECT_NEAR(scale(source), 0.5f, 1e-3f);
  EXPECT_NEAR(alpha(source), 0.5f, 1e-3f);
  EXPECT_NEAR(X(source), 0.0f, 1.0f);
  Seconds(0.45f);  // 0.7 s: nine tenths of the slide, linear; no growing yet
  EXPECT_NEAR(X(source), -720.0f, 2.0f);
  EXPECT_NEAR(X(destination), 80.0f, 2.0f);
  EXPECT_FLOAT_EQ(scale(destination), 0.5f);
  // 0.25 + 0.45 + 0.32 = 1.02 s, just past the end, so scale and alpha have reached their final
  // values.
  Seconds(0.32f);
  EXPECT_TRUE(Shown(destination));
  EXPECT_FLOAT_EQ(scale(destination), 1.0f);
  EXPECT_FLOAT_EQ(alpha(destination), 1.0f);
  EXPECT_TRUE(Hidden(source));
}

}  // namespace
