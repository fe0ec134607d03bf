#pragma once
// A pool component of players of one sound clip that go back to the pool by themselves when the
// clip has played out.
//
// A return routine waits the clip's remaining time (clip length minus the playback time when
// it starts), then returns the player and calls the callback. A player given back earlier, or
// handed out again meanwhile, is left to its new use: the routine only returns the use it was
// started for.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/foundation/pools/pooleable_behaviour.h"

namespace game {

class AudioClipPool : public PooleableBaseBehaviour {
 public:
  const std::shared_ptr<engine::AudioClip>& audioClip() const { return audioClip_; }
  void SetAudioClip(std::shared_ptr<engine::AudioClip> clip) { audioClip_ = std::move(clip); }

  virtual std::vector<engine::AudioSource*> GetUsedItems() const {
    return DoGetUsedItems<engine::AudioSource>();
  }
  virtual engine::AudioSource* Get(bool autoPlay = true, bool returnOnComplete = true,
                                   std::function<void()> returnCallback = {});
  // Stops the player, then gives it back.
  virtual bool Return(engine::AudioSource* item);
  void WaitAudioAndReturn(engine::AudioSource* audioSource, std::function<void()> callback = {});

 protected:
  void InitializePool() override;
  void OnDestroy() override;

 private:
  engine::Routine ReturnWhenDone(engine::Ref<engine::AudioSource> source, std::uint32_t use,
                                 float seconds, std::function<void()> callback);

  std::shared_ptr<engine::AudioClip> audioClip_;
  engine::Ref<engine::GameObject> template_;
  RefTable<std::uint32_t> uses_;  // hand-outs per item, to tell one use from the next
};

}  // namespace game
