#pragma once
// Particle systems as simulated state: no particles are drawn or counted one by one, but the
// system knows when it emits and how long its last particles live.
//
// Timeline of one play, in simulated seconds t since Play:
//   t < startDelay                         waiting
//   startDelay <= t < startDelay+duration  emitting (looping systems emit for ever)
//   until the end of emission + startLifetime   the last particles die
// IsAlive is true while the system emits or may still have live particles; a looping system
// that plays never ends. Stop ends emission at once (particles live out their lifetime) or, with
// StopEmittingAndClear, kills them too; Clear kills the particles but not the emission. A
// non-looping system that is no longer alive stops by itself.
//
// Time: playing systems on enabled components of active objects advance once a frame with the
// engine's scaled time (or unscaled, with useUnscaledTime) times simulationSpeed. Simulate
// advances by hand and leaves the system paused. Deactivating the object clears the system;
// with playOnAwake it plays again when it is enabled.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/runtime/engine.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleSystem";
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // --- Settings (the main and emission modules) ---
  float duration = 5.0f;
  bool loop = true;
  float startDelay = 0.0f;
  // The longest lifetime a particle can have.
  float startLifetime = 5.0f;
  float simulationSpeed = 1.0f;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;

  // --- Control (each also acts on the child systems unless told otherwise) ---
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && !AliveSelf(); }
  bool isEmitting() const;
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle (0..duration) since the start delay.
  float time() const;
  // Simulated seconds since the last Play from a stop.
  double elapsed() const { return elapsed_; }

  // Advances by `dt` seconds of simulation (already scaled); the engine calls it every frame.
  void Advance(double dt);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class Fn>
  void ForTree(bool withChildren, Fn&& fn);
  bool AliveSelf() const;
  double EmissionEnd() const;  // simulated time at which emission ends (or ended)

  bool playing_ = false;
  bool paused_ = false;
  bool started_once_ = false;
  double elapsed_ = 0.0;
  double stopped_at_ = -1.0;  // elapsed time of Stop (-1: not stopped)
  double cleared_at_ = -1.0;  // elapsed time of the last Clear
};

// Advances playing particle systems once a frame (after Update).
class ParticleSystems : public EngineService {
 public:
  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  void OnAfterUpdate() override;
  std::size_t count() const { return systems_.size(); }

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
