/*
 * Models each system as a clock, elapsed_, plus the times at which it was stopped and last
 * cleared; whether it emits or is alive is worked out from these on demand. Control methods set
 * flags and time marks, and only Advance moves the clock forward. Enabled systems are listed in
 * the ParticleSystems service, which calls Advance once a frame. A negative mark means the event
 * has not happened in this play.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// Copies the settings only. Flags, clock and marks keep their initial values, so the copy of a
// running system has not started yet.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      simulationSpeed(other.simulationSpeed),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      maxParticles(other.maxParticles),
      emissionEnabled(other.emissionEnabled),
      rateOverTime(other.rateOverTime) {}

// The `ps != this` test keeps fn from running twice on this system when the child list includes
// it.
template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
  fn(*this);
  if (!withChildren) return;
  // Then the systems of the active descendants, depth first.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
    if (ps != this) fn(*ps);
}

// With startDelay 1 and duration 5 emission ends at 6, or at 3 if stopped at 3. A looping system
// has no end until it is stopped.
double ParticleSystem::EmissionEnd() const {
  double end =
      loop ? std::numeric_limits<double>::infinity() : static_cast<double>(startDelay) + duration;
  if (stopped_at_ >= 0.0) end = std::min(end, stopped_at_);
  return end;
}

bool ParticleSystem::isEmitting() const {
  if (!playing_ && !paused_) return false;
  if (!emissionEnabled) return false;
  return elapsed_ >= startDelay && elapsed_ < EmissionEnd();
}

// With startDelay 1, duration 5 and startLifetime 2, a non-looping play is alive until 8. A Clear
// at 4 does not change that, as particles are still born until 6, but a Clear at 7 ends it at
// once. A Stop at 0.5 falls before the delay is over, so nothing was born and the system is not
// alive.
bool ParticleSystem::AliveSelf() const {
  if (!started_once_) return false;
  const double emissionEnd = EmissionEnd();
  if (elapsed_ < emissionEnd) return playing_ || paused_;  // still waiting or emitting
  // The last particles were born at the end of emission (none after a clear that came later).
  if (cleared_at_ >= emissionEnd) return false;
  const double emissionStart = std::max<double>(startDelay, cleared_at_);
  if (emissionEnd <= emissionStart) return false;  // stopped before anything was born
  return elapsed_ < emissionEnd + std::max(0.0f, startLifetime);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (AliveSelf()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
    if (ps != this && ps->AliveSelf()) return true;
  return false;
}

// With startDelay 1 and duration 5, an elapsed time of 13 gives 12 seconds since the delay: 2 when
// looping, and 5 when not, where it stays at the end.
float ParticleSystem::time() const {
  const double t = elapsed_ - startDelay;
  if (t <= 0.0 || duration <= 0.0f) return 0.0f;
  if (loop) return static_cast<float>(std::fmod(t, static_cast<double>(duration)));
  return static_cast<float>(std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    // Resuming keeps the clock and marks, so play goes on where it was paused, also after
    // Simulate. Otherwise a stopped system starts again from zero.
    if (ps.paused_) {
      ps.paused_ = false;
      ps.playing_ = true;
      return;
    }
    if (ps.playing_ && ps.stopped_at_ < 0.0) return;  // already playing
    ps.playing_ = true;
    ps.started_once_ = true;
    ps.elapsed_ = 0.0;
    ps.stopped_at_ = -1.0;
    ps.cleared_at_ = -1.0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& ps) {
    // The first Stop fixes the end of emission; a second one must not move it later, or particles
    // would seem to have been born in between. The clear mark below does move on each clearing
    // Stop.
    if (ps.stopped_at_ < 0.0) ps.stopped_at_ = ps.elapsed_;
    ps.playing_ = false;
    ps.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.cleared_at_ = ps.elapsed_;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (!ps.playing_) return;
    ps.playing_ = false;
    ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.cleared_at_ = ps.elapsed_; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForTree(withChildren, [t, restart](ParticleSystem& ps) {
    // A system that never started is reset even without restart, since AliveSelf reports false
    // until started_once_ is set.
    if (restart || !ps.started_once_) {
      ps.started_once_ = true;
      ps.elapsed_ = 0.0;
      ps.stopped_at_ = -1.0;
      ps.cleared_at_ = -1.0;
    }
    // Advance ignores a system that is not playing, so the flag is raised for this one step. If
    // the step outlasts the play, Advance lowers it again and the system ends up stopped, not
    // paused.
    ps.playing_ = true;
    ps.paused_ = false;
    ps.Advance(std::max(0.0f, t));
    if (ps.playing_) {
      ps.playing_ = false;
      ps.paused_ = true;
    }
  });
}

void ParticleSystem::Advance(double dt) {
  // A stopped system keeps advancing while its last particles live, so that they can die out; a
  // paused play stands still.
  if (!playing_ && !(stopped_at_ >= 0.0 && AliveSelf())) return;
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0)) return;
  elapsed_ += dt;
  // A finished non-looping play stops by itself.
  if (playing_ && !AliveSelf()) {
    playing_ = false;
    // Records the natural end of emission, not the current time, which is later by the particles'
    // lifetime. The value is finite here, because an unstopped looping system is still alive.
    if (stopped_at_ < 0.0) stopped_at_ = EmissionEnd();
  }
}

void ParticleSystem::OnEnable() {
  if (Engine* e = Engine::Current()) e->Service<ParticleSystems>().Add(this);
  // Starts this system alone; child systems have their own OnEnable and playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (Engine* e = Engine::Current())
    if (auto* systems = e->FindService<ParticleSystems>()) systems->Remove(this);
  // Clearing sets both marks to the current time, so AliveSelf turns false at once and a later
  // Play starts from zero.
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("startDelay", startDelay);
  v.Field("startLifetime", startLifetime);
  v.Field("simulationSpeed", simulationSpeed);
  v.Field("playOnAwake", playOnAwake);
  v.Field("useUnscaledTime", useUnscaledTime);
  v.Field("maxParticles", maxParticles);
  v.Field("emissionEnabled", emissionEnabled);
  v.Field("rateOverTime", rateOverTime);
}

// A system listed twice would advance twice a frame, so a repeated Add does nothing.
void ParticleSystems::Add(ParticleSystem* system) {
  for (const auto& r : systems_)
    if (r.Get() == system) return;
  systems_.emplace_back(system);
}

void ParticleSystems::Remove(ParticleSystem* system) {
  std::erase_if(systems_,
                [system](const Ref<ParticleSystem>& r) { return !r || r.Get() == system; });
}

void ParticleSystems::OnAfterUpdate() {
  const TimeState& t = Engine::Require().time();
  // Index loop over a copy: advancing never adds systems, but be safe against handlers.
  const auto systems = systems_;
  for (const auto& r : systems) {
    ParticleSystem* ps = r.Get();
    if (!ps || ps->IsDestroying()) continue;
    const float dt = ps->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    // A frame of 0.02 s at simulationSpeed 2 advances the system by 0.04; a speed of zero or less
    // leaves it still, as Advance refuses such steps.
    ps->Advance(static_cast<double>(dt) * ps->simulationSpeed);
  }
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace engine
