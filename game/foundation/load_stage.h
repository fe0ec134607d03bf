#pragma once
// One weighted step of a loader. Its task receives the stage and completes it itself, at once
// or from a later callback: Complete(), or SetItems(n) then Advance() per finished item, or
// ItemProgress for progress inside the current item followed by Advance().
#include <functional>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class LoadStage {
 public:
  using TaskDelegate = std::function<void(LoadStage& stage)>;

  LoadStage(TaskDelegate task, const engine::Object* context, float weight = 1.0f);
  LoadStage(const LoadStage&) = delete;
  LoadStage& operator=(const LoadStage&) = delete;

  float Weight() const { return weight_; }
  float Progress() const { return progress_; }
  // Clamped to 0..1; raises OnProgressChanged, then OnCompleted when it reaches 1.
  void SetProgress(float value);
  float ItemProgress() const;
  void SetItemProgress(float value);
  int count() const { return count_; }
  int currentItem() const { return current_item_; }

  // Starts the stage: no item done yet (the progress is left as it is), then runs the task.
  void Load();
  void SetItems(int count);
  void Advance();
  void Complete() { SetProgress(1.0f); }
  // Back to the start without raising anything.
  void Reset();

  engine::Event<LoadStage*> OnProgressChanged;
  engine::Event<LoadStage*> OnCompleted;

 private:
  TaskDelegate task_;
  engine::RefBase context_;
  float weight_;
  int count_ = 1;
  int current_item_ = 0;
  float progress_ = 0.0f;
};

}  // namespace game
