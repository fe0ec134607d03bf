#pragma once
// Staged loaders: every manager declares its share of the start-up as weighted stages that
// run one at a time, in registration order, when it is told to load. A stage ends only when
// its own work completes it. Progress is the weighted mean of the stages; completion events
// call late subscribers at once, and the progress event greets every new subscriber with the
// current progress.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "game/foundation/extensions/string_extensions.h"
#include "game/foundation/load_stage.h"
#include "game/foundation/replaying_event.h"

namespace game {

class ILoader;
using LoaderHandler = std::function<void(ILoader* sender)>;
using LoaderErrorHandler = std::function<void(ILoader* sender, const std::string& error)>;
using LoaderProgressHandler = std::function<void(ILoader* sender, float progress)>;

class ILoader {
 public:
  virtual ~ILoader() = default;
  virtual float LoadProgress() const = 0;
  virtual float LoadWeight() const = 0;
  virtual bool Initialized() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual ReplayingEvent<ILoader*>& OnInitCompleted() = 0;
  virtual ReplayingEvent<ILoader*, const std::string&>& OnInitError() = 0;
  virtual ReplayingEvent<ILoader*>& OnLoadCompleted() = 0;
  virtual ReplayingEvent<ILoader*, float>& OnLoadProgress() = 0;
  virtual ReplayingEvent<ILoader*, const std::string&>& OnLoadError() = 0;
  virtual void Init() = 0;
  virtual void Load() = 0;
};

class Loader : public engine::MonoBehaviour, public ILoader {
 public:
  Loader();
  Loader(const Loader& other);
  ~Loader() override;

  bool AutoLoad() const { return auto_load_; }
  void SetAutoLoad(bool value) { auto_load_ = value; }
  engine::Ref<Loader> nextLoader;

  float LoadProgress() const final;
  float LoadWeight() const final { return load_weight_; }
  bool Initialized() const final { return initialized_; }
  bool IsLoaded() const final { return loaded_; }
  ReplayingEvent<ILoader*>& OnInitCompleted() final { return on_init_completed_; }
  ReplayingEvent<ILoader*, const std::string&>& OnInitError() final { return on_init_error_; }
  ReplayingEvent<ILoader*>& OnLoadCompleted() final { return on_load_completed_; }
  ReplayingEvent<ILoader*, float>& OnLoadProgress() final { return on_load_progress_; }
  ReplayingEvent<ILoader*, const std::string&>& OnLoadError() final { return on_load_error_; }

  void Init() override = 0;
  void Load() override;
  virtual void Unload();

  const std::string& initError() const { return init_error_; }
  const std::string& loadError() const { return load_error_; }
  const std::vector<std::unique_ptr<LoadStage>>& loadStages() const { return load_stages_; }

  // Scene lookups of any component type: the only active one (a caution when there are
  // several: the first is returned), or, with a context, the first on the context object or
  // its ancestors and else the first of the loaded scenes.
  template <class T>
  static T* GetInstance();
  template <class T>
  static T* GetInstance(const engine::GameObject* context);
  template <class T>
  static T* GetInstance(const engine::Transform* context) {
    return GetInstance<T>(context ? context->gameObject() : nullptr);
  }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The creation hook: a replacement calls the base, which calls Init.
  void Awake() override;
  // The first-frame routine: one frame later, loads when autoLoad is set.
  void Start() override;

  LoadStage& AddLoadStage(LoadStage::TaskDelegate task, float weight = 1.0f);
  void ClearLoadStages();
  void SetLoadWeight(float weight) { load_weight_ = weight; }
  void InitCompleted();
  void InitError(const std::string& error);
  void LoadCompleted();
  template <class... Args>
  void LoadError(std::string_view errorFormat, const Args&... args) {
    ReportLoadError(StringExtensions::FormatWith(errorFormat, args...));
  }
  template <class... Args>
  void Error(std::string_view errorFormat, const Args&... args) {
    engine::Debug::LogError(
        "[Loader] Error: '" + StringExtensions::FormatWith(errorFormat, args...) + "'",
        gameObject());
  }
  LoadStage* currentLoadStage() const { return current_load_stage_; }

 private:
  static bool PlayingForLookups();
  static void CautionMany(const std::string& typeName);
  void ReportLoadError(const std::string& text);
  void RunNextStage();
  void OnStageProgress(LoadStage* stage);
  void OnStageCompleted(LoadStage* stage);
  void Detach(LoadStage* stage);
  engine::Routine FirstFrame();

  bool auto_load_ = false;
  std::string init_error_;
  std::string load_error_;
  bool initialized_ = false;
  bool loaded_ = false;
  float load_weight_ = 1.0f;
  std::vector<std::unique_ptr<LoadStage>> load_stages_;
  std::vector<LoadStage*> aux_stages_;
  LoadStage* current_load_stage_ = nullptr;
  struct Subscription {
    LoadStage* stage;
    engine::EventToken progress;
    engine::EventToken completed;
  };
  std::vector<Subscription> subscriptions_;

  ReplayingEvent<ILoader*> on_init_completed_;
  ReplayingEvent<ILoader*, const std::string&> on_init_error_;
  ReplayingEvent<ILoader*> on_load_completed_;
  ReplayingEvent<ILoader*, float> on_load_progress_;
  ReplayingEvent<ILoader*, const std::string&> on_load_error_;
};

template <class T>
T* Loader::GetInstance() {
  if (!PlayingForLookups()) return nullptr;
  auto all = engine::FindObjectsOfType<T>();
  if (all.empty()) return nullptr;
  if (all.size() > 1) CautionMany(engine::UnqualifiedTypeName(typeid(T)));
  return all.front();
}

template <class T>
T* Loader::GetInstance(const engine::GameObject* context) {
  if (context)
    if (T* found = context->GetComponentInParent<T>()) return found;
  return engine::FindObjectOfType<T>();
}

}  // namespace game
