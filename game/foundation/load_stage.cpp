/*
 * Keeps a stage's progress as one number from 0 to 1 and maps items onto equal slices of it. Item
 * calls go through SetProgress, which raises the events; Reset bypasses it.
 */
#include "game/foundation/load_stage.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {

LoadStage::LoadStage(TaskDelegate task, const engine::Object* context, float weight)
    : task_(std::move(task)), context_(context), weight_(weight) {}

void LoadStage::SetProgress(float value) {
  progress_ = std::clamp(value, 0.0f, 1.0f);
  OnProgressChanged.Raise(this);
  if (progress_ >= 1.0f) OnCompleted.Raise(this);
}

// With 4 items, item 1 current and progress 0.375, this gives (0.375 - 0.25) / 0.25 = 0.5.
// SetItemProgress is the inverse.
float LoadStage::ItemProgress() const {
  float per = 1.0f / static_cast<float>(count_);
  return (progress_ - static_cast<float>(current_item_) / static_cast<float>(count_)) / per;
}

void LoadStage::SetItemProgress(float value) {
  SetProgress(static_cast<float>(current_item_) / static_cast<float>(count_) +
              value / static_cast<float>(count_));
}

void LoadStage::Load() {
  current_item_ = 0;
  if (task_) task_(*this);
}

void LoadStage::SetItems(int count) {
  if (count <= 0) {
    engine::Debug::LogWarning(StringExtensions::FormatWith(
                                  "[Loader] Cannot initialize a load stage with {0} items!", count),
                              context_.GetObject());
    // Falls back to one item, since count_ is a divisor and must stay above zero.
    count = 1;
  }
  count_ = count;
}

// With 4 items, the fourth call reaches 1 and so completes the stage.
void LoadStage::Advance() {
  ++current_item_;
  SetProgress(static_cast<float>(current_item_) / static_cast<float>(count_));
}

void LoadStage::Reset() {
  count_ = 1;
  current_item_ = 0;
  progress_ = 0.0f;
}

}  // namespace game
