/*
 * Enters the foundation's component types into the engine's shared registry, each under a text
 * name. Templates and scenes find a component by that name, so registration has to come before
 * anything that looks one up.
 */
#include "game/foundation/foundation_types.h"

#include "engine/core/component_registry.h"
#include "game/foundation/animation/graphic_animation.h"
#include "game/foundation/debug_objects.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/internet_checker.h"
#include "game/foundation/loader_manager.h"
#include "game/foundation/log_visualizer.h"
#include "game/foundation/motion/rotators.h"
#include "game/foundation/pools/audio_clip_pool.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/foundation/runtime_helpers.h"
#include "game/foundation/scene_loader.h"

namespace game {

void RegisterFoundationTypes() {
  // Held by reference so that the entries go into the shared instance and not into a copy.
  auto& r = engine::ComponentRegistry::Instance();
  // The string is the lookup key and the template argument the type behind it. The compiler does
  // not compare the two, so renaming a class leaves its key unchanged, and changing a key breaks
  // the data that uses it.
  r.Register<EngineLogManager>("EngineLogManager");
  r.Register<GameDebug>("GameDebug");
  r.Register<LoaderManager>("LoaderManager");
  r.Register<HostCoroutine>("HostCoroutine");
  r.Register<ApplicationPauseHelper>("ApplicationPauseHelper");
  r.Register<QuitOnEscapeOrBack>("QuitOnEscapeOrBack");
  r.Register<AutoDestroy>("AutoDestroy");
  r.Register<DestroyOnCreation>("DestroyOnCreation");
  r.Register<SceneLoader>("SceneLoader");
  r.Register<InternetChecker>("InternetChecker");
  r.Register<LogVisualizer>("LogVisualizer");
  r.Register<DebugObject>("DebugObject");
  r.Register<iOSLogInitializer>("iOSLogInitializer");
  r.Register<PooleableBehaviour>("PooleableBehaviour");
  r.Register<PooleableDataBehaviour>("PooleableDataBehaviour");
  r.Register<AudioClipPool>("AudioClipPool");
  r.Register<Rotate>("Rotate");
  r.Register<SimpleRotation>("SimpleRotation");
  r.Register<StepRotate>("StepRotate");
  r.Register<SpriteAnimation>("SpriteAnimation");
  r.Register<TextureAnimation>("TextureAnimation");
}

}  // namespace game
