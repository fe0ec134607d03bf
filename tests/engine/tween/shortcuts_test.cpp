/*
 * Runs the tween shortcuts on real scene objects inside a running engine, so tweens move on with
 * engine frames. A shortcut call starts a tween on the current manager, Step() advances it, and
 * the test then reads back the transform or component it wrote to. The fixture supplies an engine
 * and one object, go_, with its transform tr_. Destroy() takes effect at the end of a frame, after
 * the tweens ran, so tests that destroy an object step once more before they look for the end of
 * its tweens.
 */
#include "engine/tween/shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/runtime/engine.h"
#include "engine/tween/tween_service.h"

namespace {

using engine::Ease;
using engine::Tween;

// Stand-ins for the UI's graphic, canvas group and label.
class FakeGraphic : public engine::Component {
 public:
  // DOFade and DOColor take this test type directly, so they reach the colour through this pair of
  // names; renaming either one breaks them here.
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 c) { color_ = c; }

 private:
  glm::vec4 color_{1, 1, 1, 1};
};

class FakeGroup : public engine::Component {
 public:
  // DOFade also accepts a component that has no colour but this alpha pair.
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

 private:
  float alpha_ = 1.0f;
};

class FakeLabel : public engine::Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string s) { text_ = std::move(s); }

 private:
  // Two old letters against the three of "345" let the text test see old and new letters side by
  // side.
  std::string text_ = "12";
};

// A colour holder outside the object store, as a material is.
struct FakeMaterial {
  // Not a component, so no scene object ends its tweens; whoever owns one has to kill them by
  // address.
  glm::vec4 color() const { return tint; }
  void SetColor(glm::vec4 c) { tint = c; }
  glm::vec4 tint{1, 0, 0, 1};
};

class ShortcutsTest : public ::testing::Test {
 protected:
  // Declared before go_ and tr_ because members are initialised in order, and the object below is
  // created in this engine.
  engine::Engine engine_{[] {
    engine::EngineDef d;
    d.persistentDataPath = ::testing::TempDir() + "/tween_shortcuts";
    return d;
  }()};
  engine::GameObject* go_ = engine::GameObject::Create("Thing");
  engine::Transform* tr_ = go_->transform();

  // dt is the length of one frame, not of the whole run: Step(0.1f, 5) advances half a second.
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(dt);
  }
};

TEST_F(ShortcutsTest, TheEngineStepsItsTweensOnScaledAndUnscaledTime) {
  EXPECT_EQ(engine::TweenManager::Current(), nullptr);  // made on the first tween
  engine::DOLocalMoveX(tr_, 10.0f, 1.0f).SetEase(Ease::Linear);
  auto* child = engine::GameObject::Create("Child", tr_);
  engine::DOLocalMoveY(child->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
  ASSERT_NE(engine::TweenManager::Current(), nullptr);
  EXPECT_EQ(engine::TweenManager::Current(), &engine_.Service<engine::TweenService>().manager());
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr_->localPosition().x, 2.5f);
  engine::Time::SetTimeScale(0.0f);
  // With the time scale at 0 the parent's tween stays at 2.5, while the unscaled one gains a
  // second quarter: 0.5 of 10 is 5.
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr_->localPosition().x, 2.5f);
  EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 5.0f);
}

TEST_F(ShortcutsTest, TransformShortcutsReachTheirEndValues) {
  auto* parent = engine::GameObject::Create("Parent");
  // The offset parent tells world from local space: a DOMove that wrote its target as a local
  // position would end near x = 101, not 1.
  parent->transform()->SetPosition({100, 0, 0});
  tr_->SetParent(parent->transform(), false);
  engine::DOMove(tr_, {1, 2, 3}, 0.5f);
  engine::DOScale(tr_, 2.0f, 0.5f);
  engine::DOLocalRotate(tr_, {0, 90, 0}, 0.5f);
  Step(0.25f, 2);
  EXPECT_NEAR(glm::length(tr_->position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_EQ(tr_->localScale(), glm::vec3(2.0f));
  // A quarter turn about y carries +z onto +x, so the forward vector shows that the rotation
  // arrived.
  EXPECT_NEAR(glm::length(tr_->forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);

  // Punches and shakes come back to where they started.
  glm::vec3 scale = tr_->localScale();
  // Taken after the move ended, so it is about (-99, 2, 3) under the parent at x = 100.
  glm::vec3 local = tr_->localPosition();
  engine::DOPunchScale(tr_, {0.1f, 0.1f, 0.1f}, 0.5f);
  engine::DOShakePosition(tr_, 0.5f, 2.0f);
  engine::DOPunchRotation(tr_, {0, 0, 30}, 0.5f);
  Step(0.1f);
  EXPECT_NE(tr_->localScale(), scale);
  EXPECT_NE(tr_->localPosition(), local);
  // Together with the frame before, this makes 0.6 s against a length of 0.5 s, so rounding in the
  // sum of 0.1 s frames cannot leave an effect unfinished.
  Step(0.1f, 5);
  EXPECT_NEAR(glm::length(tr_->localScale() - scale), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(tr_->localPosition() - local), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(tr_->forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(ShortcutsTest, TweensDieWithTheirObjectAndKillByObject) {
  std::vector<std::string> log;
  Tween t = engine::DOLocalMove(tr_, {5, 0, 0}, 1.0f);
  t.OnUpdate([&] { log.push_back("update"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Step(0.1f);
  engine::Object::Destroy(go_);
  Step(0.1f);  // the object goes at the end of this frame, after the tweens ran
  Step(0.1f);
  // The first two frames still update, the second because the object outlives the tweens' turn.
  // The third finds it gone and kills the tween without "complete", since only 0.2 s of its 1 s
  // had passed.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "kill"}));
  EXPECT_FALSE(t.IsActive());

  // Inside a sequence a tween whose object is gone is dropped; the rest of the sequence runs.
  auto* card = engine::GameObject::Create("Card");
  auto* badge = engine::GameObject::Create("Badge");
  bool reached = false;
  engine::Sequence s = engine::Tweens::CreateSequence();
  // Join puts the badge's move beside the card's, so both span 0 to 0.5 s and the callback comes
  // after them.
  s.Append(engine::DOLocalMoveX(card->transform(), 1.0f, 0.5f))
      .Join(engine::DOLocalMoveX(badge->transform(), 1.0f, 0.5f))
      .AppendCallback([&] { reached = true; });
  Step(0.25f);
  engine::Object::Destroy(card);
  Step(0.25f, 2);
  EXPECT_TRUE(reached);
  EXPECT_FLOAT_EQ(badge->transform()->localPosition().x, 1.0f);

  auto* other = engine::GameObject::Create("Other");
  engine::DOScale(other->transform(), 3.0f, 1.0f);
  engine::DOLocalMoveX(other->transform(), 3.0f, 1.0f);
  EXPECT_TRUE(engine::Tweens::IsTweening(other->transform()));
  // Passing true completes before killing, so the scale is 3 at once, with no frame in between.
  // The result counts both tweens on this transform.
  EXPECT_EQ(engine::Tweens::Kill(other->transform(), true), 2);
  EXPECT_EQ(other->transform()->localScale(), glm::vec3(3.0f));
}

// What is still running can be listed: each live top-level tween with its target and the scene
// object that target belongs to; the tweens of a sequence go with it, and a tween leaves the
// list once its object is gone.
TEST_F(ShortcutsTest, LiveTweensAreListedWithTheirTargetAndItsSceneObject) {
  auto* label = go_->AddComponent<FakeLabel>();
  auto* card = engine::GameObject::Create("Card");
  // Its address serves as a target that belongs to no scene object, which is why targetObject and
  // owner are null for the sequence.
  int key = 0;
  Tween move = engine::DOLocalMoveX(tr_, 5.0f, 1.0f);
  engine::DOText(label, "345", 1.0f).SetLoops(-1);
  engine::Sequence s = engine::Tweens::CreateSequence();
  s.Append(engine::DOLocalMoveX(card->transform(), 1.0f, 0.5f)).SetTarget(&key);
  Tween untargeted = engine::Tweens::DelayedCall(
      5.0f, [] {}, true);

  engine::TweenManager* manager = engine::TweenManager::Current();
  std::vector<engine::LiveTween> live = manager->LiveTweens();
  // Five tweens exist, but the card's move is inside the sequence and is left out. The list
  // follows the order of creation, which the indices below rely on.
  ASSERT_EQ(live.size(), 4u) << "the sequence's own tween is not listed apart";
  EXPECT_TRUE(live[0].tween == move);
  EXPECT_EQ(live[0].targetObject, tr_);
  EXPECT_EQ(live[0].owner, go_);
  EXPECT_EQ(live[1].target, label);
  EXPECT_EQ(live[1].owner, go_);
  EXPECT_EQ(live[1].loops, -1);
  EXPECT_TRUE(live[2].sequence);
  EXPECT_EQ(live[2].target, &key);
  EXPECT_EQ(live[2].targetObject, nullptr);
  EXPECT_EQ(live[2].owner, nullptr);
  EXPECT_TRUE(live[3].tween == untargeted);
  EXPECT_EQ(live[3].target, nullptr);
  EXPECT_TRUE(live[3].unscaledTime);

  engine::Object::Destroy(go_);
  // Two frames are needed: go_ still exists while the first one's tweens run, and the second finds
  // it gone. After 0.2 s the 0.5 s sequence and the 5 s call are both still live.
  Step(0.1f, 2);
  // The vector is a snapshot, so it has to be fetched again to show the change.
  live = manager->LiveTweens();
  ASSERT_EQ(live.size(), 2u) << "the tweens of the destroyed object ended";
  EXPECT_TRUE(live[0].sequence);
  EXPECT_TRUE(live[0].playing);
  EXPECT_TRUE(live[1].tween == untargeted);
}

TEST_F(ShortcutsTest, FadesColoursAlphasAndTextsOfAnyFittingComponent) {
  auto* graphic = go_->AddComponent<FakeGraphic>();
  auto* group = go_->AddComponent<FakeGroup>();
  auto* label = go_->AddComponent<FakeLabel>();
  graphic->SetColor({0.5f, 0.25f, 1.0f, 1.0f});
  engine::DOFade(graphic, 0.0f, 1.0f).SetEase(Ease::Linear);
  engine::DOFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
  engine::DOText(label, "345", 1.0f).SetEase(Ease::Linear);
  Step(0.25f, 2);
  // The fade writes alpha alone; the other three channels keep the values set above.
  EXPECT_EQ(graphic->color(), glm::vec4(0.5f, 0.25f, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  // Half of three letters is 1.5, and whole letters count: "3" covers the "1", and the old "2" is
  // still there.
  EXPECT_EQ(label->text(), "32");                // typed over the old text
  engine::DOColor(graphic, {0, 0, 0, 1}, 0.5f);  // a second tween on the same colour
  Step(0.25f, 4);
  // The fade and the colour tween both had 0.5 s left, and the alpha of 1 found here is the colour
  // tween's end, not the fade's 0.
  EXPECT_EQ(graphic->color(), glm::vec4(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(label->text(), "345");

  FakeMaterial material;
  engine::DOColor(&material, {0, 1, 0, 1}, 0.5f);
  EXPECT_TRUE(engine::Tweens::IsTweening(&material));
  Step(0.25f);
  EXPECT_GT(material.tint.g, 0.0f);
  EXPECT_EQ(engine::Tweens::Kill(&material), 1);  // what its owner does before freeing it
}

}  // namespace
