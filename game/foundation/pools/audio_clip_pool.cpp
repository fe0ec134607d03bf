/*
 * Builds a hidden template with an audio source, pools clones of it, and hands them out with an
 * optional timed return. Get raises a use count per player, and the return routine carries the
 * count it started with. On waking it compares the two, so a late routine cannot take a player
 * away from its next user.
 */
#include "game/foundation/pools/audio_clip_pool.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

void AudioClipPool::InitializePool() {
  // The template lives as long as this component; as a template object it is never active
  // and never found by scene searches.
  engine::GameObject* original = engine::World::Require().CreateAssetObject("AudioClip");
  auto* source = original->AddComponent<engine::AudioSource>();
  // The clip is read here, while the pool is being built: a later SetAudioClip does not reach this
  // template.
  source->SetClip(audioClip_);
  source->SetPlayOnAwake(false);  // players start when Get is asked to play them, not on waking
  template_ = original;
  pool_ = std::make_unique<SceneObjectPool>(
      Container(), original, true, initialSize_, SceneObjectPool::Callback{},
      [this](engine::GameObject* go) { ItemDisable(go); },
      [this](engine::GameObject* go) { ItemActivate(go); });
}

void AudioClipPool::OnDestroy() {
  if (template_) engine::Object::Destroy(template_.Get());
}

engine::AudioSource* AudioClipPool::Get(bool autoPlay, bool returnOnComplete,
                                        std::function<void()> returnCallback) {
  engine::AudioSource* source = DoGet<engine::AudioSource>();
  if (!source) return nullptr;
  const engine::Ref<engine::GameObject> go(source->gameObject());
  std::uint32_t* count = uses_.Find(go);
  if (!count) {
    uses_.Insert(go, 0);
    count = uses_.Find(go);
  }
  // Raised before the wait below starts, because the wait records the current count. A routine
  // started at use 1 finds 2 after an early return and a new Get, and ends.
  ++*count;
  if (autoPlay) source->Play();
  if (returnOnComplete) WaitAudioAndReturn(source, std::move(returnCallback));
  return source;
}

void AudioClipPool::WaitAudioAndReturn(engine::AudioSource* audioSource,
                                       std::function<void()> callback) {
  if (!audioSource) return;
  const std::uint32_t* use = uses_.Find(engine::Ref<engine::GameObject>(audioSource->gameObject()));
  const float length = audioSource->clip() ? audioSource->clip()->length() : 0.0f;
  // A 3 s clip already at 1.2 s waits 1.8 s; without a clip the wait is 0.
  const float remaining = std::max(0.0f, length - audioSource->time());
  StartCoroutine(ReturnWhenDone(audioSource, use ? *use : 0, remaining, std::move(callback)));
}

engine::Routine AudioClipPool::ReturnWhenDone(engine::Ref<engine::AudioSource> source,
                                              std::uint32_t use, float seconds,
                                              std::function<void()> callback) {
  co_await engine::WaitForSeconds{seconds};
  engine::AudioSource* player = source.Get();
  // The player was destroyed during the wait: the callback is dropped, as it is for an outdated
  // use.
  if (!player) co_return;
  const std::uint32_t* now = uses_.Find(engine::Ref<engine::GameObject>(player->gameObject()));
  if (!IsInUse(player->gameObject()) || !now || *now != use) co_return;  // another use now
  Return(player);
  // Runs after the return, so the callback can already get this same player again.
  if (callback) callback();
}

bool AudioClipPool::Return(engine::AudioSource* item) {
  if (!item) {
    engine::Debug::LogError("[Pool] Return of no audio source.", this);
    return false;
  }
  item->Stop();
  return DoReturn(item->gameObject());
}

}  // namespace game
