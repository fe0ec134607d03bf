/*
 * Supplies persistent per-world helper components, self-destroying components, a random frame
 * countdown and delayed callbacks. The persistent helpers are found or made through one cached
 * handle per world, and pause listeners are stored in the world too, apart from the component that
 * raises them. Delayed calls are coroutines started on a component given by the caller.
 */
#include "game/foundation/runtime_helpers.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/world_local.h"
#include "engine/runtime/engine.h"
#include "game/foundation/singleton.h"

namespace game {

// The demangler allocates its result with malloc, so it is copied before the free; freeing null is
// harmless. On failure the raw name is returned. With the Itanium ABI, "N4game13HostCoroutineE"
// becomes "game::HostCoroutine".
std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

namespace {
// One persistent object per world, made on first use.
template <class C>
struct Persistent {
  engine::Ref<C> instance;
};
// The cache is held by reference, so assigning it updates the world's own entry. When the handle
// is empty, the next call makes a new object.
template <class C>
C* PersistentComponent(engine::World& world, const char* name) {
  engine::Ref<C>& cache = engine::WorldLocal<Persistent<C>>(world).instance;
  if (!cache) {
    engine::GameObject* go = world.CreateGameObject(name);
    cache = go->AddComponent<C>();
    world.DontDestroyOnLoad(go);
  }
  return cache.Get();
}

struct PauseListeners {
  engine::Event<bool> event;
};
}  // namespace

HostCoroutine* HostCoroutine::me() {
  return PersistentComponent<HostCoroutine>(engine::World::Require(), "HostCoroutine");
}

engine::RoutineHandle HostCoroutine::Start(engine::Routine routine) {
  return me()->StartCoroutine(std::move(routine));
}

engine::Event<bool>& ApplicationPauseHelper::OnPause() {
  engine::World* world = engine::World::Current();
  if (!world) {
    // Outside any world nothing can pause: the subscription goes to an event never raised.
    static engine::Event<bool> detached;
    return detached;
  }
  // Called for its side effect: without the component in the world, nothing would receive the
  // pause and raise the event.
  instance();
  return engine::WorldLocal<PauseListeners>(*world).event;
}

ApplicationPauseHelper* ApplicationPauseHelper::instance() {
  engine::World* world = engine::World::Current();
  return world ? PersistentComponent<ApplicationPauseHelper>(*world, "ApplicationPauseHelper")
               : nullptr;
}

void ApplicationPauseHelper::OnApplicationPause(bool paused) {
  // Uses the component's own world rather than the current one, so only that world's listeners
  // hear it.
  if (engine::World* w = world()) engine::WorldLocal<PauseListeners>(*w).event.Raise(paused);
}

void QuitOnEscapeOrBack::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}

void AutoDestroy::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("when", when);
}
// Checked once, so setting ON_CREATE after Awake has run destroys nothing.
void AutoDestroy::Awake() {
  if (when == WHEN::ON_CREATE) engine::Object::Destroy(gameObject());
}
void AutoDestroy::Start() {
  if (when == WHEN::ON_START) engine::Object::Destroy(gameObject());
}
void AutoDestroy::Update() {
  if (when == WHEN::ON_UPDATE) engine::Object::Destroy(gameObject());
}

void DestroyOnCreation::Awake() {
  engine::Object::Destroy(gameObject());
}

int FrameDelay::Draw() {
  // The distribution includes both ends, hence the minus one: 5 and 10 draw 5 to 9. An empty or
  // reversed range would be invalid for it, so that case returns minDelay.
  if (maxDelay <= minDelay) return minDelay;
  return std::uniform_int_distribution<int>(minDelay, maxDelay - 1)(random_);
}

// The counter starts at 0, so the first call drops it to -1 and succeeds. After a draw of 5, four
// calls return false and the fifth returns true.
bool FrameDelay::Completed() {
  --frame_delay_;
  if (frame_delay_ > 0) return false;
  frame_delay_ = Draw();
  return true;
}

// Called before the first Completed, this removes the immediate success.
void FrameDelay::ResetDelay() {
  frame_delay_ = Draw();
}

namespace {
// The callback is taken by value so that it lives in the coroutine across the wait.
engine::Routine AfterSeconds(std::function<void()> cb, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (cb) cb();
}
// With zero or fewer frames the loop is skipped and the callback runs without waiting.
engine::Routine AfterFrames(std::function<void()> cb, int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  if (cb) cb();
}
// Never ends by itself. With time 2 and rate 0.5 the calls come at about 2, 2.5 and 3 seconds.
engine::Routine Repeating(std::function<void()> cb, float time, float rate) {
  co_await engine::WaitForSeconds{time};
  for (;;) {
    if (cb) cb();
    co_await engine::WaitForSeconds{rate};
  }
}
}  // namespace

engine::RoutineHandle BehaviourExtensions::Invoke(engine::MonoBehaviour* source,
                                                  std::function<void()> callback, float seconds) {
  return source->StartCoroutine(AfterSeconds(std::move(callback), seconds));
}

engine::RoutineHandle BehaviourExtensions::InvokeAfterFrames(engine::MonoBehaviour* source,
                                                             std::function<void()> callback,
                                                             int frameCount) {
  return source->StartCoroutine(AfterFrames(std::move(callback), frameCount));
}

engine::RoutineHandle BehaviourExtensions::InvokeRepeating(engine::MonoBehaviour* source,
                                                           std::function<void()> callback,
                                                           float time, float repeatRate) {
  return source->StartCoroutine(Repeating(std::move(callback), time, repeatRate));
}

void BehaviourExtensions::CancelInvoke(engine::MonoBehaviour* source,
                                       engine::RoutineHandle handle) {
  source->StopCoroutine(handle);
}

}  // namespace game
