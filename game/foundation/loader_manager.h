#pragma once
// Drives the start-up scene's loaders strictly one at a time, in list order, and reports their
// weighted overall progress. OnCompleted fires once every listed loader is loaded; a late
// subscriber is called at once.
#include <vector>

#include "game/foundation/loader.h"

namespace game {

class LoaderManager : public engine::MonoBehaviour {
 public:
  using CompleteHandler = std::function<void(LoaderManager* sender)>;

  LoaderManager();
  LoaderManager(const LoaderManager& other);

  float LoadProgress() const;
  bool Loaded() const { return loaded_; }
  ReplayingEvent<LoaderManager*>& OnCompleted() { return on_completed_; }

  static LoaderManager* GetInstance();
  static LoaderManager* GetInstance(const engine::GameObject* context) {
    return Loader::GetInstance<LoaderManager>(context);
  }
  static LoaderManager* GetInstance(const engine::Transform* context) {
    return Loader::GetInstance<LoaderManager>(context);
  }

  bool dontDestroyOnLoad = true;
  std::vector<engine::Ref<Loader>> loaders;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine FirstFrame();
  void LoadNext();
  void OnLoaderCompleted(ILoader* loader);

  bool loaded_ = false;
  engine::Ref<Loader> waiting_for_;
  engine::EventToken waiting_token_ = 0;
  ReplayingEvent<LoaderManager*> on_completed_;
};

// A manager class's load priority: backend data managers are made in descending priority,
// classes without one count as 0. Declare it as `static constexpr PriorityLoad kPriorityLoad{}`.
struct PriorityLoad {
  int Priority = 1;
  constexpr PriorityLoad() = default;
  constexpr explicit PriorityLoad(int priority) : Priority(priority) {}
};

template <class T>
constexpr int PriorityOf() {
  if constexpr (requires { T::kPriorityLoad.Priority; })
    return T::kPriorityLoad.Priority;
  else
    return 0;
}

}  // namespace game
