#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using Log = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
 protected:
  engine::TweenManager manager_;
  float a_ = 0.0f, b_ = 0.0f;
  Log log_;

  Tween Linear(float* target, float end, float duration, const std::string& name = "") {
    Tween t = manager_
                  .To<float>([target] { return *target; }, [target](float v) { *target = v; }, end,
                             duration)
                  .SetEase(Ease::Linear);
    if (!name.empty()) {
      t.OnStart([this, name] { log_.push_back(name + ".start"); })
          .OnComplete([this, name] { log_.push_back(name + ".complete"); })
          .OnKill([this, name] { log_.push_back(name + ".kill"); });
    }
    return t;
  }
  engine::TweenCallback Note(std::string what) {
    return [this, what] { log_.push_back(what); };
  }
  void Run(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) manager_.Update(dt, dt);
  }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeline) {
  float c = 0.0f;
  Sequence s = manager_.CreateSequence();
  s.Append(Linear(&a_, 10.0f, 1.0f))                             // 0..1
      .Join(Linear(&b_, 10.0f, 0.5f))                            // 0..0.5
      .AppendInterval(0.5f)                                      // 1..1.5
      .Append(Linear(&c, 10.0f, 1.0f))                           // 1.5..2.5
      .Insert(0.25f, Linear(&b_, 20.0f, 0.5f).SetDelay(0.25f));  // waits 0.25, 0.5..1
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(a_, 2.5f);
  EXPECT_FLOAT_EQ(b_, 5.0f);
  Run(0.5f);  // 0.75: the second b tween started from where the first left it
  EXPECT_FLOAT_EQ(b_, 15.0f);
  Run(0.5f);  // 1.25: in the interval
  EXPECT_FLOAT_EQ(a_, 10.0f);
  EXPECT_FLOAT_EQ(b_, 20.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  Run(0.75f);  // 2.0
  EXPECT_FLOAT_EQ(c, 5.0f);
  EXPECT_FLOAT_EQ(s.ElapsedPercentage(), 0.8f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(c, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksAndNestedTweensFireInTimelineOrder) {
  Sequence s = manager_.CreateSequence();
  s.OnStart(Note("seq.start")).OnComplete(Note("seq.complete")).OnKill(Note("seq.kill"));
  s.AppendCallback(Note("cb@0"))
      .Append(Linear(&a_, 1.0f, 1.0f, "a"))
      .AppendCallback(Note("cb@1"))
      .Append(Linear(&b_, 1.0f, 1.0f, "b"))
      .InsertCallback(0.5f, Note("cb@0.5"))
      .Prepend(Linear(&b_, -1.0f, 0.5f, "p"));  // moves everything 0.5 later
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Run(0.75f);
  EXPECT_EQ(log_, (Log{"seq.start", "p.start", "p.complete", "cb@0", "a.start"}));
  log_.clear();
  Run(2.0f);  // one long frame keeps the order of short ones
  EXPECT_EQ(log_, (Log{"cb@0.5", "a.complete", "cb@1", "b.start", "b.complete", "seq.complete",
                       "p.kill", "a.kill", "b.kill", "seq.kill"}));
}

TEST_F(SequenceTest, GotoSkipsCallbacksAndSetsEveryTweenToThatTime) {
  // A fade out, a text change in the middle and a fade in, as a text fader builds it.
  int applied = 0;
  a_ = 1.0f;
  Sequence s = manager_.CreateSequence();
  s.Append(Linear(&a_, 0.0f, 1.0f, "out"))
      .AppendCallback([&] { ++applied; })
      .Append(Linear(&a_, 1.0f, 1.0f));
  s.SetAutoKill(false).Pause();
  s.Goto(1.6f);
  EXPECT_FLOAT_EQ(a_, 0.6f);
  EXPECT_EQ(applied, 0);
  s.Goto(0.4f, true);  // the mirror point shows the same alpha, backwards
  EXPECT_FLOAT_EQ(a_, 0.6f);
  EXPECT_TRUE(s.IsPlaying());
  Run(0.6f);
  EXPECT_EQ(applied, 1);
  EXPECT_FLOAT_EQ(a_, 0.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(a_, 1.0f);
  EXPECT_TRUE(s.IsComplete());
  s.Restart();
  EXPECT_FLOAT_EQ(a_, 1.0f);  // rewound: the fade out starts over
  Run(0.5f);
  EXPECT_FLOAT_EQ(a_, 0.5f);
  Run(0.5f);
  EXPECT_EQ(applied, 2);  // its callback and nested starts run again
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "out.start"), 2);
}

TEST_F(SequenceTest, LoopingSequencesReplayCallbacksEachPass) {
  struct Case {
    LoopType type;
    Log log;
  } cases[] = {
      {LoopType::Restart, {"cb0", "cb1", "loop", "cb0", "cb1", "loop"}},
      {LoopType::Yoyo, {"cb0", "cb1", "loop", "cb0", "loop"}},  // once at the turn
  };
  for (const Case& c : cases) {
    log_.clear();
    a_ = 0.0f;
    Sequence s = manager_.CreateSequence();
    s.AppendCallback(Note("cb0")).Append(Linear(&a_, 1.0f, 1.0f)).AppendCallback(Note("cb1"));
    s.SetLoops(2, c.type).OnStepComplete(Note("loop"));
    Run(0.6f);
    Run(0.6f);  // crosses the loop end in the middle of a frame
    Run(1.0f);
    EXPECT_EQ(log_, c.log);
    EXPECT_FLOAT_EQ(a_, c.type == LoopType::Yoyo ? 0.0f : 1.0f);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, NestedTweensBelongToTheirSequence) {
  Tween inner = Linear(&a_, 1.0f, 1.0f, "inner");
  Sequence s = manager_.CreateSequence();
  s.Append(inner);
  EXPECT_EQ(manager_.ActiveCount(), 1);  // only the sequence runs by itself
  inner.Pause();                         // refused: the sequence runs it
  inner.Kill();
  EXPECT_TRUE(inner.IsActive());
  Run(0.5f);
  EXPECT_FLOAT_EQ(a_, 0.5f);
  // A running sequence cannot grow, and a tween goes in one sequence only.
  Tween late = Linear(&b_, 1.0f, 1.0f);
  s.Append(late);
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Sequence other = manager_.CreateSequence();
  other.Pause();  // kept from starting (and locking itself) while we try to fill it
  other.Append(inner);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  // A tween that already runs cannot join a sequence.
  Run(0.1f);
  other.Append(late);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  log_.clear();
  s.Kill();
  EXPECT_EQ(log_, (Log{"inner.kill"}));
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAndEmptySequencesCompleteAtOnce) {
  Sequence s = manager_.CreateSequence();
  s.Append(Linear(&a_, 1.0f, 1.0f, "a"))
      .AppendCallback(Note("cb"))
      .Append(Linear(&b_, 1.0f, 1.0f, "b"));
  Run(0.5f);
  log_.clear();
  s.Kill(true);
  EXPECT_EQ(log_, (Log{"a.complete", "cb", "b.start", "b.complete", "a.kill", "b.kill"}));
  EXPECT_FLOAT_EQ(b_, 1.0f);

  log_.clear();
  Sequence calls = manager_.CreateSequence();
  calls.AppendCallback(Note("first")).AppendCallback(Note("second")).OnComplete(Note("done"));
  Run(0.0f);
  EXPECT_EQ(log_, (Log{"first", "second", "done"}));
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParent) {
  Sequence inner = manager_.CreateSequence();
  inner.Append(Linear(&a_, 1.0f, 1.0f)).Append(Linear(&b_, 1.0f, 1.0f));
  Sequence outer = manager_.CreateSequence();
  outer.AppendInterval(1.0f).Append(inner).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
  Run(1.5f);
  EXPECT_FLOAT_EQ(a_, 0.5f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(a_, 1.0f);
  EXPECT_FLOAT_EQ(b_, 0.5f);
  outer.Goto(1.0f);
  EXPECT_FLOAT_EQ(a_, 0.0f);
  EXPECT_FLOAT_EQ(b_, 0.0f);
}

// 0.5 + 0.2 - 0.5 is a rounding short of 0.2 in floats: a text typed at the end of a sequence
// still shows whole, and a value reaches its end exactly, when played by frames.
TEST_F(SequenceTest, TweensEndingWithTheSequenceReachTheirEnd) {
  std::string text = "1";
  Sequence s = manager_.CreateSequence();
  s.AppendInterval(0.5f);
  s.Append(
      manager_.ToText([&] { return text; }, [&](const std::string& v) { text = v; }, "2", 0.2f));
  s.Join(Linear(&a_, 3.0f, 0.2f));
  Run(1.0f / 60.0f, 60);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(text, "2");
  EXPECT_EQ(a_, 3.0f);
}

}  // namespace
