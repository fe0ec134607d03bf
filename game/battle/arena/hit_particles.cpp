/*
 * Plays a particle burst detached from its parent, then puts the object back under that parent or
 * destroys it. Init stores the parent and hides the object, Explode starts the burst, and
 * WaitForParticles cleans up when the last particle dies. If the game unloads first, GameUnloaded
 * destroys the object instead.
 */
#include "game/battle/arena/hit_particles.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/battle/match/game_manager.h"

namespace game {

engine::ParticleSystem* HitParticles::Particles() const {
  return particles_.Get();
}

void HitParticles::Init(bool singleUse) {
  singleUse_ = singleUse;
  // Stored now because Explode detaches the object, after which transform()->parent() no longer
  // leads back.
  initParent_ = engine::Ref<engine::Transform>(transform()->parent());
  particles_ =
      engine::Ref<engine::ParticleSystem>(GetComponentInChildren<engine::ParticleSystem>(true));
  gameObject()->SetActive(false);
}

void HitParticles::Explode() {
  engine::ParticleSystem* particles = particles_.Get();
  if (!particles) return;
  transform()->SetParent(nullptr, true);
  gameObject()->SetActive(true);
  // A burst still playing starts over: the new hit shows a whole burst of its own.
  if (particles->IsAlive(true))
    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  particles->Play(true);
  // A restarted burst drops the earlier wait, so only one routine returns or destroys the object.
  if (wait_) StopCoroutine(wait_);
  wait_ = StartCoroutine(WaitForParticles());
  Listen();
}

engine::Routine HitParticles::WaitForParticles() {
  // Waits a frame before the first test, so the particles are not checked in the frame Play was
  // called.
  do {
    co_await engine::NextFrame{};
  } while (particles_ && particles_->IsAlive(true));
  wait_ = {};
  StopListening();
  engine::Transform* parent = initParent_.Get();
  // A reusable burst whose parent was destroyed meanwhile has nowhere to return to and is
  // destroyed too.
  if (singleUse_ || !parent) {
    engine::Object::Destroy(gameObject());
    co_return;
  }
  // Deactivating stops this routine: it is the last step.
  transform()->SetParent(parent, false);
  transform()->SetLocalPosition(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

// Each burst listens once: an earlier subscription goes before the new one is made.
void HitParticles::Listen() {
  StopListening();
  GameManager* manager = GameManager::GetInstance();
  if (!manager) return;
  manager_ = engine::Ref<GameManager>(manager);
  unloadToken_ =
      manager->OnGameUnloaded.Add(this, [this](GameManager* sender) { GameUnloaded(sender); });
}

void HitParticles::StopListening() {
  // A zero token means no subscription, so calling this repeatedly is harmless.
  if (GameManager* manager = manager_.Get(); manager && unloadToken_)
    manager->OnGameUnloaded.Remove(unloadToken_);
  unloadToken_ = 0;
  manager_ = engine::Ref<GameManager>();
}

void HitParticles::GameUnloaded(GameManager*) {
  StopListening();
  // Tweens are stopped under both targets, object and transform, before either is destroyed.
  engine::Tweens::Kill(static_cast<const engine::Object*>(gameObject()));
  engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
  engine::Object::Destroy(gameObject());
}

void HitParticles::OnDestroy() {
  StopListening();
}

}  // namespace game
