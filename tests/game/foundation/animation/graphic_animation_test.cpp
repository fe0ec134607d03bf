/*
 * Checks frame advance, looping, delays, reversal and pausing of flip-book animations. Most tests
 * call Tick by hand with chosen time steps and never step the engine, so the frame reached depends
 * on those steps alone. They use an animation over int frames that logs what it shows, which lets
 * a whole run be compared as one list. The last test instead lets engine steps drive a sprite
 * animation on an Image.
 */
#include "game/foundation/animation/graphic_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

// Frames are numbers; every frame shown is written down.
struct NumberAnimation : FrameAnimation<int> {
  std::vector<int> shown;
  // Claims a target although nothing is drawn, so the animation can run without an image
  // component.
  bool HasTarget() const override { return true; }
  void ChangeTexture(int index) override {
    if (const int* frame = FrameAt(index)) shown.push_back(*frame);
  }
};

class GraphicAnimationTest : public game_testing::EngineTest {
 protected:
  NumberAnimation* Make(std::vector<int> frames) {
    auto* go = engine::GameObject::Create("Flipbook");
    auto* a = go->AddComponent<NumberAnimation>();
    a->SetFrames(std::move(frames));
    a->SetAutoPlay(false);
    // The counter belongs to the fixture and is shared by the animations of a test, so it goes on
    // from 1 to 2 when a second one completes.
    a->OnCompleted = [this](GraphicAnimation*) { ++completed; };
    return a;
  }
  static void Run(NumberAnimation* a, int ticks, float dt) {
    for (int i = 0; i < ticks; ++i) a->Tick(dt);
  }
  int completed = 0;
};

TEST_F(GraphicAnimationTest, AdvancesOnlyPastTheFrameTimeAndOneFrameAtATime) {
  auto* a = Make({0, 1, 2, 3, 4, 5});
  a->Play();
  EXPECT_EQ(a->shown, std::vector<int>{0});  // the reset shows frame 0
  a->Tick(1.0f / 30.0f);
  EXPECT_EQ(a->CurrentFrame(), 0);  // exactly one frame time is not enough
  a->Tick(0.001f);
  EXPECT_EQ(a->CurrentFrame(), 1);
  a->Tick(0.1f);  // a slow render frame still advances one frame only
  EXPECT_EQ(a->CurrentFrame(), 2);
  a->SetFps(0);
  Run(a, 10, 0.1f);
  EXPECT_EQ(a->CurrentFrame(), 2);  // frozen, still playing
  EXPECT_TRUE(a->IsPlaying());
}

TEST_F(GraphicAnimationTest, OneFrameNeverAdvancesNorCompletes) {
  auto* a = Make({7});
  a->Play();
  Run(a, 100, 0.1f);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(completed, 0);
}

TEST_F(GraphicAnimationTest, LoopsAsManyTimesAsAskedThenCompletes) {
  auto* a = Make({0, 1, 2, 3});
  a->SetLoopCount(2);
  a->Play();
  // Play shows 0, seven ticks reach the second 3, and the eighth wraps to 0 and completes. The
  // other twelve ticks show nothing more.
  Run(a, 20, 0.04f);  // 25 fps worth of frames at 30 fps: one frame each
  EXPECT_EQ(a->shown, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(completed, 1);

  auto* once = Make({0, 1, 2});
  once->SetLoop(false);
  once->Play();
  Run(once, 10, 0.04f);
  EXPECT_EQ(once->shown, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(completed, 2);
}

TEST_F(GraphicAnimationTest, FurtherLoopsStartAtTheLoopFrameAfterTheDelay) {
  auto* a = Make({0, 1, 2});
  a->SetLoopStartFrame(1);
  a->SetDelayNextLoop(1);
  a->Play();
  // Two ticks reach frame 2 and the third wraps to the loop frame 1, where the one-second delay
  // begins.
  Run(a, 3, 0.04f);
  EXPECT_EQ(a->shown, (std::vector<int>{0, 1, 2, 1}));
  Run(a, 20, 0.04f);  // 0.8 s: still waiting out the delay
  EXPECT_EQ(a->shown.size(), 4u);
  // Now 30 ticks, or 1.2 s, have passed since the wrap: more than the delay plus one frame time,
  // so frame 2 has followed.
  Run(a, 10, 0.04f);
  ASSERT_GE(a->shown.size(), 5u);
  EXPECT_EQ(a->shown[4], 2);
}

TEST_F(GraphicAnimationTest, ReversedPlayTwiceRestoresTheOrderAndPauseKeepsThePlace) {
  auto* a = Make({0, 1, 2});
  a->Play(true);
  EXPECT_EQ(a->Frames(), (std::vector<int>{2, 1, 0}));
  // A reversed Play flips the stored frames themselves, so a second one flips them back.
  a->Play(true);
  EXPECT_EQ(a->Frames(), (std::vector<int>{0, 1, 2}));
  a->Tick(0.04f);
  a->Pause();
  a->Tick(0.04f);
  EXPECT_EQ(a->CurrentFrame(), 1);
  // With false as second argument Play resumes without a reset: the frame is still 1, and the next
  // tick reaches 2.
  a->Play(false, false);
  a->Tick(0.04f);
  EXPECT_EQ(a->CurrentFrame(), 2);
}

TEST_F(GraphicAnimationTest, SpriteAnimationAutoPlaysOnItsImage) {
  engine::Debug::SetEcho(false);  // the sprites are names only: the image reports them missing
  auto* go = engine::CreateUIObject("Spinner");
  auto* image = go->AddComponent<engine::Image>();
  auto* a = go->AddComponent<SpriteAnimation>();
  a->SetSnap(false);
  a->SetFrames({"spin_0", "spin_1"});
  EXPECT_EQ(a->target(), image);
  engine_.Step(1.0f / 60);  // Start: autoPlay
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(image->sprite(), "spin_0");
  // The first step of 1/60 s was shorter than a frame time of 1/30 s; this one of 1/20 s is longer
  // and moves on by one sprite.
  engine_.Step(1.0f / 20);
  EXPECT_EQ(image->sprite(), "spin_1");
  // The echo switch is static and outlives this test, so it is turned back on for the tests that
  // follow.
  engine::Debug::SetEcho(true);
}

}  // namespace
}  // namespace game
