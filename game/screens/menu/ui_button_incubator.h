#pragma once
// One incubator button of the eggs page: its state's child view, the selection stroke, and for
// an incubating egg the countdown and the crystal price of opening it now, refreshed by the
// egg's own timer and when the application resumes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/date_time.h"
#include "game/screens/menu/ui_incubator_view.h"

namespace game {

class EggData;

class UIButtonIncubator : public engine::MonoBehaviour {
 public:
  using TimeUpdateEvent = std::function<void(const TimeSpan& remaining)>;
  using ReadyToHacthEvent = std::function<void()>;

  engine::Ref<engine::Transform> incubatorViewsContainer;
  engine::Ref<engine::GameObject> selectionStroke;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> priceText;

  IncubatorStatus status() const { return status_; }
  const std::shared_ptr<EggData>& eggData() const { return egg_data_; }

  void SetStatus(IncubatorStatus status, std::shared_ptr<EggData> egg);
  void UpdateTimer(const TimeSpan& remaining);
  void CheckReadyToHatch();
  void UpdateCost();
  void ChangeSelectionStatus(const UIButtonIncubator* incubator);

  engine::Event<const TimeSpan&> OnTimeUpdate;
  engine::Event<> OnReadyToHacth;

  // "{0}h {1}m", "{0}m", "< 1m" or "Ready to Hatch" (days are not shown).
  static std::string CountdownText(const TimeSpan& remaining);
  // Crystals to open an egg now: ceiling(remaining × rank cost / total), in single precision.
  static int SpeedUpPrice(const TimeSpan& remaining, const TimeSpan& total, int rankCost);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void CollectViews();
  void OnPause(bool pause);

  std::vector<engine::Ref<UIButtonIncubatorView>> views_;
  bool views_collected_ = false;
  IncubatorStatus status_ = IncubatorStatus::UNAVAILABLE;
  std::shared_ptr<EggData> egg_data_;
  engine::EventToken egg_timer_token_ = 0;
};

}  // namespace game
