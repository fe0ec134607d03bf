/*
 * Follows audio players through a pool whose clip lasts one second. Get hands out a source,
 * optionally plays it and optionally schedules its return, and the tests step the engine past the
 * clip's end to see whether it came back.
 */
#include "game/foundation/pools/audio_clip_pool.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

class AudioClipPoolTest : public game_testing::EngineTest {
 protected:
  AudioClipPoolTest() {
    engine::Debug::SetEcho(false);
    auto* host = engine::GameObject::Create("Sounds");
    // Clip and initial size are set while the host is inactive, so the pool has both when it
    // wakes.
    host->SetActive(false);
    pool_ = host->AddComponent<AudioClipPool>();
    pool_->SetAudioClip(engine::AudioClip::Create("click", 44100, 1, 44100));  // one second
    pool_->SetInitialSize(1);
    host->SetActive(true);
  }
  ~AudioClipPoolTest() override { engine::Debug::SetEcho(true); }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number does
    // not lose one: 1.1 s gives 66 steps.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine_.Step(1.0f / 60.0f);
  }
  AudioClipPool* pool_ = nullptr;
};

TEST_F(AudioClipPoolTest, PlayersReturnThemselvesWhenTheClipEnds) {
  int called = 0;
  engine::AudioSource* source = pool_->Get(true, true, [&] { ++called; });
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), pool_->audioClip());
  Seconds(0.5f);
  EXPECT_EQ(pool_->UsedItemCount(), 1);
  // 1.1 s have now passed in total, beyond the clip's one second.
  Seconds(0.6f);
  EXPECT_EQ(pool_->UsedItemCount(), 0);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioClipPoolTest, UnplayedPlayersStillReturnAndEarlyReturnsWin) {
  engine::AudioSource* silent = pool_->Get(false, true);
  EXPECT_FALSE(silent->isPlaying());
  Seconds(1.1f);
  EXPECT_EQ(pool_->UsedItemCount(), 0);

  int called = 0;
  engine::AudioSource* first = pool_->Get(true, true, [&] { ++called; });
  ASSERT_TRUE(pool_->Return(first));  // given back early, then handed out again
  // The second argument is false, so this use has no timed return and anything that ended it would
  // have to come from the first use.
  engine::AudioSource* again = pool_->Get(true, false);
  EXPECT_EQ(again, first);
  Seconds(1.1f);
  EXPECT_EQ(called, 0);  // the first use's routine leaves the second use alone
  EXPECT_EQ(pool_->UsedItemCount(), 1);
  EXPECT_EQ(pool_->GetUsedItems(), std::vector<engine::AudioSource*>{again});
}

}  // namespace
}  // namespace game
