/*
 * Drives one incubator button: SetStatus stores the state and the egg, shows the matching views
 * and, for an incubating egg, follows its timer. Each tick goes through UpdateTimer, which
 * rewrites the countdown and the price before passing the remaining time on through OnTimeUpdate.
 * The same path runs when the application resumes, so the texts catch up without waiting for a
 * tick.
 */
#include "game/screens/menu/ui_button_incubator.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/foundation/runtime_helpers.h"
#include "game/services/egg_data.h"
#include "game/services/title_manager.h"

namespace game {

void UIButtonIncubator::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("incubatorViewsContainer", incubatorViewsContainer);
  v.Field("selectionStroke", selectionStroke);
  v.Field("timeText", timeText);
  v.Field("priceText", priceText);
}

void UIButtonIncubator::Awake() {
  ApplicationPauseHelper::OnPause().Add(this, [this](bool pause) { OnPause(pause); });
}

void UIButtonIncubator::Start() {
  CollectViews();
}

void UIButtonIncubator::CollectViews() {
  // Both Start and SetStatus come here in either order; without the flag the second call would
  // append each view again.
  if (views_collected_) return;
  views_collected_ = true;
  if (engine::Transform* container = incubatorViewsContainer.Get())
    for (auto* view : container->gameObject()->GetComponentsInChildren<UIButtonIncubatorView>(true))
      views_.emplace_back(view);
}

void UIButtonIncubator::SetStatus(IncubatorStatus status, std::shared_ptr<EggData> egg) {
  // The page may set a state before this button's first frame.
  CollectViews();
  status_ = status;
  for (auto& view : views_)
    if (view) view->SetActive(status);
  // Token 0 means no subscription. The old egg must be left before egg_data_ is replaced, or its
  // ticks would keep writing this button's texts.
  if (egg_data_ && egg_timer_token_ != 0) egg_data_->OnTimeUpdate.Remove(egg_timer_token_);
  egg_timer_token_ = 0;
  egg_data_ = std::move(egg);
  if (egg_data_ && status == IncubatorStatus::INCUBATING) {
    egg_timer_token_ = egg_data_->OnTimeUpdate.Add(
        this, [this](const TimeSpan& remaining) { UpdateTimer(remaining); });
    // Fills the texts at once, before the first tick arrives.
    UpdateTimer(egg_data_->RemainingIncubationTime());
  }
}

void UIButtonIncubator::UpdateTimer(const TimeSpan& remaining) {
  if (engine::Text* text = timeText.Get()) text->SetText(CountdownText(remaining));
  if (remaining == TimeSpan::zero()) CheckReadyToHatch();
  UpdateCost();
  OnTimeUpdate.Raise(remaining);
}

void UIButtonIncubator::CheckReadyToHatch() {
  if (egg_data_ && egg_data_->IsReadyToHatch()) OnReadyToHacth.Raise();
}

void UIButtonIncubator::UpdateCost() {
  engine::Text* text = priceText.Get();
  if (!text || !egg_data_) return;
  const TitleData* title = TitleManager::GetInstance().Data();
  const int* cost = title ? title->EggCosts.Rank.Find(egg_data_->Data.Rank) : nullptr;
  // Keep this text plain digits: UIEggs::OnViewAction parses it back as the cost it sends. A rank
  // without an entry gives "0".
  text->SetText(std::to_string(SpeedUpPrice(egg_data_->RemainingIncubationTime(),
                                            egg_data_->TotalIncubationTime(), cost ? *cost : 0)));
}

void UIButtonIncubator::ChangeSelectionStatus(const UIButtonIncubator* incubator) {
  if (engine::GameObject* stroke = selectionStroke.Get()) stroke->SetActive(incubator == this);
}

void UIButtonIncubator::OnPause(bool pause) {
  // Only resuming matters, and a button hidden in the hierarchy or without an egg is left alone.
  if (pause || !gameObject()->activeInHierarchy() || !egg_data_) return;
  UpdateTimer(egg_data_->RemainingIncubationTime());
}

std::string UIButtonIncubator::CountdownText(const TimeSpan& remaining) {
  if (remaining <= TimeSpan::zero()) return "Ready to Hatch";
  // 90 minutes give 1 hour and 30 minutes, so "1h 30m"; 45 seconds give zero for both and fall
  // through to "< 1m".
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(remaining).count() % 24;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining).count() % 60;
  if (hours > 0) return fmt::format("{0}h {1}m", hours, minutes);
  if (minutes > 0) return fmt::format("{0}m", minutes);
  return "< 1m";
}

int UIButtonIncubator::SpeedUpPrice(const TimeSpan& remaining, const TimeSpan& total,
                                    int rankCost) {
  const float r = std::chrono::duration<float>(remaining).count();
  const float t = std::chrono::duration<float>(total).count();
  // Also keeps a zero total out of the division below.
  if (r <= 0.0f || t <= 0.0f) return 0;
  // With 1800 s left of 3600 s and a rank cost of 25, 45000 / 3600 = 12.5 becomes 13.
  return static_cast<int>(std::ceil(r * static_cast<float>(rankCost) / t));
}

}  // namespace game
