/*
 * Runs a loader's stages one after another, driven by the stages' own events. Load queues the
 * stages, RunNextStage subscribes to the first and starts it, and its completion comes back
 * through OnStageCompleted, which removes it from the queue and starts the next, until an empty
 * queue leads to LoadCompleted. load_stages_ owns the stages; the queue, the current stage and the
 * subscriptions only point at them.
 */
#include "game/foundation/loader.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace game {

Loader::Loader()
    : on_init_completed_(ReplayingEvent<ILoader*>::Replay::AfterAdding,
                         [this](const LoaderHandler& h) {
                           if (initialized_) h(this);
                         }),
      on_init_error_(ReplayingEvent<ILoader*, const std::string&>::Replay::AfterAdding,
                     [this](const LoaderErrorHandler& h) {
                       // Needs both conditions: InitError alone does not set initialized_, so a
                       // late subscriber hears of the error only once InitCompleted has run too.
                       if (initialized_ && !init_error_.empty()) h(this, init_error_);
                     }),
      on_load_completed_(ReplayingEvent<ILoader*>::Replay::AfterAdding,
                         [this](const LoaderHandler& h) {
                           if (loaded_) h(this);
                         }),
      on_load_progress_(ReplayingEvent<ILoader*, float>::Replay::BeforeAdding,
                        [this](const LoaderProgressHandler& h) { h(this, LoadProgress()); }),
      on_load_error_(ReplayingEvent<ILoader*, const std::string&>::Replay::AfterAdding,
                     [this](const LoaderErrorHandler& h) {
                       if (loaded_ && !load_error_.empty()) h(this, load_error_);
                     }) {}

// Copies (Instantiate) take the scene settings only; stages and state belong to the instance.
Loader::Loader(const Loader& other) : Loader() {
  // Delegating to the default constructor binds the copy's replay callbacks to its own instance.
  // The load weight is not copied and starts again at 1.
  auto_load_ = other.auto_load_;
  nextLoader = other.nextLoader;
  SetName(other.name());
}

Loader::~Loader() {
  ClearLoadStages();
}

void Loader::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("autoLoad", auto_load_);
  v.Field("nextLoader", nextLoader);
}

void Loader::Awake() {
  Init();
}

engine::Routine Loader::FirstFrame() {
  co_await engine::NextFrame{};
  // Read after the wait, so a SetAutoLoad call during the first frame still counts.
  if (auto_load_) Load();
}

void Loader::Start() {
  StartCoroutine(FirstFrame());
}

// Stages weighing 1 and 3 with progress 1 and 0.5 give (1 + 1.5) / 4 = 0.625. A loader without
// stages reports 0 until it is loaded, then 1.
float Loader::LoadProgress() const {
  if (loaded_) return 1.0f;
  if (load_stages_.empty()) return 0.0f;
  float sum = 0.0f, weights = 0.0f;
  for (const auto& s : load_stages_) {
    sum += s->Weight() * s->Progress();
    weights += s->Weight();
  }
  // Stages always weigh 1 or more; an all-zero set reports no progress rather than NaN.
  return weights > 0.0f ? sum / weights : 0.0f;
}

// The reference stays valid as the vector grows, because each stage has its own allocation;
// ClearLoadStages ends it. A stage added during a load counts in the progress at once but is not
// queued until the next Load.
LoadStage& Loader::AddLoadStage(LoadStage::TaskDelegate task, float weight) {
  load_stages_.push_back(std::make_unique<LoadStage>(std::move(task), gameObject(), weight));
  return *load_stages_.back();
}

void Loader::Detach(LoadStage* stage) {
  for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
    if (it->stage == stage) {
      stage->OnProgressChanged.Remove(it->progress);
      stage->OnCompleted.Remove(it->completed);
      it = subscriptions_.erase(it);
    } else {
      ++it;
    }
  }
}

// Subscriptions and plain pointers go first, while the stages they refer to still exist.
void Loader::ClearLoadStages() {
  for (auto& s : load_stages_) Detach(s.get());
  aux_stages_.clear();
  current_load_stage_ = nullptr;
  load_stages_.clear();
}

void Loader::InitCompleted() {
  initialized_ = true;
  on_init_completed_.Raise(this);
}

void Loader::InitError(const std::string& error) {
  init_error_ = error;
  if (on_init_error_.HasHandlers())
    on_init_error_.Raise(this, error);
  else
    engine::Debug::LogError("[Loader] InitError: '" + error + "'", gameObject());
}

// Records and reports only: the current stage is not ended, so the queue moves on only when that
// stage completes.
void Loader::ReportLoadError(const std::string& text) {
  load_error_ = text;
  if (on_load_error_.HasHandlers())
    on_load_error_.Raise(this, text);
  else
    engine::Debug::LogError("[Loader] LoadError: '" + text + "'", gameObject());
}

void Loader::Load() {
  if (loaded_) Unload();
  // A new load starts again from the first stage. A stage of a running load is not cancelled:
  // its completion still moves this load on.
  aux_stages_.clear();
  for (auto& s : load_stages_) aux_stages_.push_back(s.get());
  current_load_stage_ = aux_stages_.empty() ? nullptr : aux_stages_.front();
  RunNextStage();
}

void Loader::RunNextStage() {
  LoadStage* stage = current_load_stage_;
  // An empty queue means all is done, so a loader without stages completes at once.
  if (!stage) {
    LoadCompleted();
    return;
  }
  // A stage still running from an earlier load keeps its one subscription.
  if (std::none_of(subscriptions_.begin(), subscriptions_.end(),
                   [stage](const Subscription& s) { return s.stage == stage; })) {
    Subscription sub{stage, 0, 0};
    sub.progress = stage->OnProgressChanged.Add([this](LoadStage* s) { OnStageProgress(s); });
    sub.completed = stage->OnCompleted.Add([this](LoadStage* s) { OnStageCompleted(s); });
    subscriptions_.push_back(sub);
  }
  // Must come after the subscription: a task may complete at once, which re-enters through
  // OnStageCompleted and starts the next stage before this call returns.
  stage->Load();
}

void Loader::OnStageProgress(LoadStage*) {
  if (on_load_progress_.HasHandlers()) on_load_progress_.Raise(this, LoadProgress());
}

void Loader::OnStageCompleted(LoadStage* stage) {
  Detach(stage);
  // Searched for rather than taken from the front, since a stage left running by an earlier load
  // may finish while another is current.
  auto it = std::find(aux_stages_.begin(), aux_stages_.end(), stage);
  if (it != aux_stages_.end()) aux_stages_.erase(it);
  current_load_stage_ = aux_stages_.empty() ? nullptr : aux_stages_.front();
  RunNextStage();
}

void Loader::LoadCompleted() {
  // Set before the events, so the progress raised next is 1 and handlers see IsLoaded() as true.
  // It also ends a ring of loaders: if A leads to B and B back to A, A is already loaded and is
  // not started again.
  loaded_ = true;
  if (on_load_progress_.HasHandlers()) on_load_progress_.Raise(this, LoadProgress());
  on_load_completed_.Raise(this);
  if (Loader* next = nextLoader.Get(); next && !next->IsLoaded()) next->Load();
}

// Returns the stages to zero without raising events and keeps them for the next Load; initialized_
// is untouched.
void Loader::Unload() {
  for (auto& s : load_stages_) s->Reset();
  loaded_ = false;
}

// Without a current engine the answer is false, which makes the lookup without a context return
// null.
bool Loader::PlayingForLookups() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->application().isPlaying;
}

void Loader::CautionMany(const std::string& typeName) {
  engine::Debug::Log("[Loader] Caution! There are many instances of '" + typeName + "'");
}

}  // namespace game
