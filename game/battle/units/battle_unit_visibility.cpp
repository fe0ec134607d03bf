// BattleUnit: how a unit is shown and hidden under the fog of sight, and its sounds.
//
// Alive, a unit is hidden by moving its objects to the "Invisible" render layer, unless it is
// FoggyHidden (the titan), which fades its fog tint instead; defeated, FoggyDead units (all but
// the titan) fade their tint (coming back to the drawn layer when shown, should they have died
// hidden) and the others keep their look. A hidden unit keeps playing its sounds at volume 0.
#include <random>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/shortcuts.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/units/battle_unit.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/resource_names.h"

namespace game {

// [SECTION] material and fog tint

engine::Material* BattleUnit::GetMaterial() {
  // The renderer's own instance: writing the fog tint to a shared material would tint every
  // unit of the model.
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    if (engine::Material* m = AdoptMaterial(r)) return m;
  return nullptr;
}

engine::Material* BattleUnit::AdoptMaterial(engine::Renderer* renderer) {
  engine::Material* m = renderer ? renderer->material() : nullptr;
  if (m) materialOwner_ = engine::Ref<engine::Renderer>(renderer);
  return m;
}

engine::Material* BattleUnit::UnitMaterial() const {
  return materialOwner_ ? material_ : nullptr;
}

void BattleUnit::SetFogTint(float value) {
  fogFactor_ = value;
  if (engine::Material* m = UnitMaterial()) m->SetFloat("_FogFactor", value);
}

void BattleUnit::FogFade(bool visible) {
  fogTween_.Kill();
  fogTween_ =
      engine::Tweens::To<float>([this] { return fogFactor_; }, [this](float v) { SetFogTint(v); },
                                visible ? 0.0f : 1.0f, FOGGY_VISIBILITY_EFFECT_TIME)
          .SetEase(visible ? engine::Ease::InExpo : engine::Ease::OutExpo)
          .SetTarget(this);
}

// [SECTION] visibility

void BattleUnit::InitVisibility() {
  material_ = GetMaterial();
  if (FoggyHidden() || FoggyDead())
    if (engine::Material* m = UnitMaterial())
      if (GameManager* manager = Manager())
        if (SightFogEffect* fog = manager->SightFog()) {
          m->SetFloat("_FogDarkness", fog->Darkness);
          m->SetFloat("_FogDesaturation", fog->Desaturation);
        }
  // The opposite first, so that the start state is always applied.
  visible_ = !IsLocal();
  SetVisible(IsLocal());
}

void BattleUnit::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (alive_) {
    if (FoggyHidden())
      FogFade(visible);
    else
      SetRenderLayer(visible ? R::Layer::Default : R::Layer::Invisible);
  } else if (FoggyDead()) {
    // A unit defeated while hidden still sits on the hidden layer: from its defeat on the tint
    // hides it, so it is drawn again.
    if (visible) SetRenderLayer(R::Layer::Default);
    FogFade(visible);
  }
  OnVisibilityChanged.Raise(this, visible);
}

void BattleUnit::SetFoggyVisible(bool visible) {
  foggyVisible_ = visible;
  if (visible) SetVisible(true);
}

void BattleUnit::SetRenderLayer(std::string_view name) {
  const int layer = engine::LayerMask::NameToLayer(name);
  if (layer >= 0 && gameObject()->layer() != layer)
    SceneObjectExtensions::SetLayerRecursively(gameObject(), layer);
}

// [SECTION] sounds

void BattleUnit::InitAudio() {
  engine::GameObject* root = SceneObjectExtensions::FindChildWithName(gameObject(), "{audio}");
  if (!root) return;
  AudioManager* manager = AudioManager::GetInstance();
  for (AudioManager::UnitEffectType type : AudioManager::kUnitEffectTypes) {
    engine::GameObject* child =
        SceneObjectExtensions::FindChildWithName(root, AudioManager::SourceName(type));
    auto* source = child ? child->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) continue;
    if (manager) manager->RegisterUnitAudio(this, source, type);
    audios_[type] = engine::Ref<engine::AudioSource>(source);
  }
  SetAudioVolume(visible_ ? 1.0f : 0.0f);
  OnVisibilityChanged.Add(
      this, [this](BattleUnit*, bool visible) { SetAudioVolume(visible ? 1.0f : 0.0f); });
}

void BattleUnit::SetAudioVolume(float value) {
  volume_ = value;
  for (auto& [type, source] : audios_)
    if (source) source->SetVolume(value);
}

engine::AudioSource* BattleUnit::GetAudio(AudioManager::UnitEffectType type) const {
  const auto it = audios_.find(type);
  return it != audios_.end() ? it->second.Get() : nullptr;
}

void BattleUnit::PlayAudio(AudioManager::UnitEffectType type, bool loop, bool randomPitch) {
  engine::AudioSource* source = GetAudio(type);
  if (!source) return;
  float pitch = 1.0f;
  if (randomPitch) {
    if (AudioManager* manager = AudioManager::GetInstance()) pitch = manager->GetRandomPitch();
  }
  source->SetPitch(pitch);
  source->SetLoop(loop);
  source->Play();
}

void BattleUnit::StopAudio(AudioManager::UnitEffectType type) {
  if (engine::AudioSource* source = GetAudio(type)) source->Stop();
}

}  // namespace game
