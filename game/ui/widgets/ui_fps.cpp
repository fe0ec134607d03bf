/*
 * Update collects one rate per frame, and Cycle turns the collected rates into a label line and
 * empties the list. Cycle starts only after loading has completed in debug mode, so the first line
 * also covers frames collected before that.
 */
#include "game/ui/widgets/ui_fps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

#include "engine/runtime/time.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/ui/ui_manager.h"

namespace game {

void UIFPS::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("fpsLabel", fpsLabel);
}

void UIFPS::Start() {
  if (UIManager* ui = UIManager::GetInstance())
    SubscribeOnce<ReplayingEvent<ILoader*>, ILoader*>(ui->OnLoadCompleted(), this,
                                                      [this](ILoader*) { LoadCompleted(); });
}

void UIFPS::LoadCompleted() {
  UIManager* ui = UIManager::GetInstance();
  if (ui && ui->IsDebug())
    StartCoroutine(Cycle());
  else
    gameObject()->SetActive(false);
}

void UIFPS::Update() {
  const float dt = engine::Time::deltaTime();
  // Frames with no elapsed time are skipped, which avoids a division by zero; 0.02 s gives 50.
  if (dt > 0.0f) fps_.push_back(static_cast<int>(std::lround(1.0f / dt)));
}

std::string UIFPS::Line(const std::vector<int>& rates) {
  int low = 0, high = 0, average = 0;
  if (!rates.empty()) {
    low = *std::min_element(rates.begin(), rates.end());
    high = *std::max_element(rates.begin(), rates.end());
    const double sum = std::accumulate(rates.begin(), rates.end(), 0.0);
    // This is the mean of the per-frame rates: 30, 60 and 61 give 50.
    average = static_cast<int>(std::lround(sum / static_cast<double>(rates.size())));
  }
  return fmt::format("{0} FPS MIN  |  {1} FPS AVG  |  {2} FPS MAX", low, average, high);
}

engine::Routine UIFPS::Cycle() {
  for (;;) {
    co_await engine::WaitForSeconds{CYCLE_TIME};
    if (engine::Text* label = fpsLabel.Get()) label->SetText(Line(fps_));
    // Cleared even without a label, or the list would keep growing.
    fps_.clear();
  }
}

}  // namespace game
