/*
 * Checks the helpers that act on several windows: a group that shows, hides and queries a list of
 * windows, a listener that makes other windows and objects follow one window, and an initializer
 * that wakes the windows below a root. The tests build windows with the scene fixture, step frames
 * so that the first-frame hide is over, and then compare event logs or visibility. Where a helper
 * acts at start-up, its place relative to that first frame is what is tested.
 */
#include "game/ui/windows/ui_window_group.h"

#include <gtest/gtest.h>

#include "tests/game/ui/windows/window_fixture.h"

namespace {

using testing_support::Log;

class WindowGroupTest : public testing_support::WindowScene {
 protected:
  game::UIWindowGroup* MakeGroup(
      std::vector<game::UIAnimatedWindow*> windows,
      game::UIWindowGroup::StartMode mode = game::UIWindowGroup::StartMode::None) {
    auto* go = engine::GameObject::Create("Group");
    // Inactive until the list and the start mode are filled in, so the group does not wake with an
    // empty list. The order given here is the order in which the windows are later driven.
    go->SetActive(false);
    auto* g = go->AddComponent<game::UIWindowGroup>();
    for (auto* w : windows) g->windows.emplace_back(w);
    g->startMode = mode;
    go->SetActive(true);
    return g;
  }
};

TEST_F(WindowGroupTest, QueriesOverEmptyAndMixedGroups) {
  auto* empty = MakeGroup({});
  // The plain queries ask whether all windows match, which holds for an empty list; the Any
  // queries need at least one match and so return false.
  EXPECT_TRUE(empty->IsVisible());
  EXPECT_TRUE(empty->IsAnimating());
  EXPECT_FALSE(empty->IsAnyVisible());
  EXPECT_FALSE(empty->IsAnyAnimating());
  empty->Show();  // nothing to do

  auto* a = MakeWindow<game::UIWindowFadeEffect>("A");
  auto* b = MakeWindow<game::UIWindowFadeEffect>("B");
  auto* mixed = MakeGroup({a, b});
  Frames();
  a->Show(0, 0);
  EXPECT_FALSE(mixed->IsVisible());
  EXPECT_TRUE(mixed->IsAnyVisible());
  // A is now settled and B is animating, so the all-windows and any-window queries must differ.
  b->Show();
  EXPECT_FALSE(mixed->IsAnimating());
  EXPECT_TRUE(mixed->IsAnyAnimating());
}

TEST_F(WindowGroupTest, TimedShowUsesTheGivenTimeOnceAndHideFollowsListOrder) {
  auto* a = MakeWindow<game::UIWindowFadeEffect>("A", {.animTime = 2.0f});
  auto* b = MakeWindow<game::UIWindowScaleEffect>("B", {.animTime = 2.0f});
  auto* g = MakeGroup({a, b});
  Frames();
  Listen(a);
  Listen(b);
  g->Show(0.5f);
  EXPECT_EQ(log_, (Log{"A.ShowStarted", "B.ShowStarted"}));
  // The given time applies to this one show; the windows' own time already reads 2 s again while
  // they animate.
  EXPECT_FLOAT_EQ(a->AnimTime(), 2.0f);
  EXPECT_FLOAT_EQ(b->AnimTime(), 2.0f);
  Seconds(0.45f);
  EXPECT_FALSE(g->IsAnyVisible());
  Frames(4);
  EXPECT_TRUE(g->IsVisible()) << "shown over 0.5 s, not over the windows' own 2 s";
  log_.clear();
  g->Hide(0.0f);
  // With zero time a window finishes hiding inside its call, so A is done before B starts.
  EXPECT_EQ(log_, (Log{"A.HideStarted", "A.Hide", "B.HideStarted", "B.Hide"}));
}

TEST_F(WindowGroupTest, StartModeRunsAfterEveryWindowsFirstFrame) {
  auto* a = MakeWindow<game::UIWindowFadeEffect>("A");
  auto* b = MakeWindow<game::UIWindowFadeEffect>("B");
  MakeGroup({a, b}, game::UIWindowGroup::StartMode::Show);
  // Attached before the first frame, so that the window's own hide is logged too. Had the group
  // shown its windows earlier, that hide would have undone it.
  Listen(a);
  Frames();
  // The window's own first-frame Hide(0, 0) came first, then the group's show.
  EXPECT_EQ(log_, (Log{"A.HideStarted", "A.Hide", "A.ShowStarted"}));
  Seconds(0.5f);
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(Shown(b));
}

TEST_F(WindowGroupTest, ListenerFollowsTheStartedEventsOfItsWindow) {
  auto* follower = MakeWindow<game::UIWindowFadeEffect>("Follower");
  auto* toggled = Box("Toggled", {0, 0}, {10, 10})->gameObject();
  toggled->SetActive(false);
  engine::RectTransform* rt = Box("Main", {400, 300}, {100, 100});
  engine::GameObject* go = rt->gameObject();
  go->SetActive(false);
  go->AddComponent<engine::CanvasGroup>();
  auto* main = go->AddComponent<game::UIAnimatedWindow>();
  go->AddComponent<game::UIWindowFadeEffect>();
  main->SetAnimTime(0.5f);
  main->SetDisableOnHidden(false);  // the listener on the window's object stays awake
  auto* listener = go->AddComponent<game::UIWindowListener>();
  listener->toggleWindows.emplace_back(follower);
  listener->toggleObjects.emplace_back(toggled);
  go->SetActive(true);
  // Off and on again before the end of the first frame: one subscription, made then.
  listener->SetEnabled(false);
  listener->SetEnabled(true);
  // Nothing is subscribed yet: the toggling above happened before the listener was initialised.
  EXPECT_EQ(main->OnShowStarted.Count(), 0u);
  Frames();
  EXPECT_TRUE(listener->initialized());
  EXPECT_EQ(main->OnShowStarted.Count(), 1u);
  EXPECT_EQ(main->OnHideStarted.Count(), 1u);

  main->Show();
  // The follower and the object react to the started event, within the call and not when the
  // animation ends.
  EXPECT_TRUE(follower->IsAnimating());
  EXPECT_TRUE(toggled->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(Shown(follower));
  main->Hide();
  EXPECT_FALSE(toggled->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(Hidden(follower));

  // Disabled, the listener stops following; enabled again, it follows once more.
  listener->SetEnabled(false);
  main->Show();
  // The show went unnoticed, so the object keeps the inactive state from the last hide.
  EXPECT_FALSE(toggled->activeSelf());
  listener->SetEnabled(true);
  // Once initialised, enabling subscribes at once, without waiting for a frame.
  EXPECT_EQ(main->OnShowStarted.Count(), 1u);
  // The window is already showing, so it is hidden first to make the next Show raise a new started
  // event.
  main->Hide();
  main->Show();
  EXPECT_TRUE(toggled->activeSelf());
}

TEST_F(WindowGroupTest, InitializerWakesEveryWindowUnderItsRoot) {
  engine::GameObject* rootObject = Box("Root", {400, 300}, {800, 600})->gameObject();
  rootObject->SetActive(false);
  // The children get their window component under an inactive root, so none of them is initialised
  // before the initializer runs.
  auto makeChild = [&](std::string_view name, engine::Transform* parent) {
    engine::GameObject* go = Box(name, {0, 0}, {10, 10}, parent)->gameObject();
    go->AddComponent<game::UIWindow>();
    go->SetActive(false);
    return go;
  };
  engine::GameObject* direct = makeChild("Direct", rootObject->transform());
  // Has no window of its own, so the initializer leaves it inactive while still reaching the
  // window below it.
  engine::GameObject* parked =
      Box("Parked", {0, 0}, {10, 10}, rootObject->transform())->gameObject();
  parked->SetActive(false);
  engine::GameObject* nested = makeChild("Nested", parked->transform());
  rootObject->AddComponent<game::UIWindowInitializer>();
  rootObject->SetActive(true);

  EXPECT_TRUE(direct->activeSelf());
  EXPECT_TRUE(direct->GetComponent<game::UIWindow>()->Initialized());
  // The child's own flag is set, but waking needs an active parent as well.
  EXPECT_TRUE(nested->activeSelf());
  EXPECT_FALSE(nested->GetComponent<game::UIWindow>()->Initialized())
      << "inert until its parent is activated";
  parked->SetActive(true);
  EXPECT_TRUE(nested->GetComponent<game::UIWindow>()->Initialized());
}

}  // namespace
