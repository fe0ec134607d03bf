/*
 * Keeps the list of eggs in incubators and runs the cloud calls that create and open them. Eggs
 * come from stored incubator records or from a creation reply, and both ways end in ProcessNewEgg,
 * which registers the egg and forwards its readiness event to the manager's own. A successful
 * reply to an opening takes the egg out again. The eggs and their event tokens sit in two vectors
 * matched by index, so an insertion or removal must touch both.
 */
#include "game/services/egg_manager.h"

#include <algorithm>

#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/analytics_manager.h"
#include "game/services/experience_fly_in.h"
#include "game/services/monster_data.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"
#include "game/services/tutorial_manager.h"

namespace game {
namespace {
bool Offline(PlayFabManager* backend) {
  return !backend || backend->IsOffline();
}
}  // namespace

void ShowCloudError(const std::optional<ErrorHandlerResult>& error) {
  UIPlayfabLoadScreen::Instance().Deactivate();
  ErrorHandlerObject::Instance().Activate(error ? error->ErrorType()
                                                : ErrorHandlerResult::ERROR::CLEAN);
}

std::shared_ptr<EggData> EggManager::LoadEgg(const PlayerData::IncubatorStateData& incubatorData) {
  // A reload of the player data brings back the egg registered already: that egg (and its one
  // timer) stays, with the backend's hatch moment.
  for (const auto& known : eggs_) {
    if (known->Data.Incubator == incubatorData.ID && known->Data.Rank == incubatorData.Rank) {
      // A running timer reads Data.Hatching again at each tick, so setting it moves the hatch
      // moment without a second timer.
      known->Data.Hatching = static_cast<double>(incubatorData.Time);
      return known;
    }
  }
  auto egg =
      EggData::Make(incubatorData.ID, incubatorData.Rank, static_cast<double>(incubatorData.Time));
  // An egg restored from a record is not a new one, so OnEggCreated is not raised for it.
  ProcessNewEgg(egg, false);
  return egg;
}

void EggManager::CreateEgg(int incubatorID, const std::vector<MonsterData*>& monsters, int boost) {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (Offline(backend)) return;
  // Fills the fields both kinds of query share. Null monsters are left out, so the query can carry
  // fewer ids than the list has entries.
  auto fill = [&](CreateEggQuery& query) {
    query.incubatorID = incubatorID;
    for (const MonsterData* monster : monsters)
      if (monster) query.monsters.push_back(monster->ItemId());
    query.boost = boost;
  };
  auto handler = [this](const CreateEggResult& result) { OnCreateEgg(result); };
  TutorialManager* tutorial = TutorialManager::GetInstance();
  if (tutorial && tutorial->TutorialStep == TutorialSteps::STEP::EGG_CREATION) {
    CreateFirstEggQuery query;
    fill(query);
    backend->CallCloudScript<CreateFirstEggQuery>(std::move(query), handler, true, true);
  } else {
    CreateEggQuery query;
    fill(query);
    backend->CallCloudScript<CreateEggQuery>(std::move(query), handler, true, true);
  }
}

void EggManager::OnCreateEgg(const CreateEggResult& result) {
  // A missing error record counts as success. A reply that is invalid or carries a kind other than
  // CLEAN registers no egg and books no analytics.
  if (!result.HasValidResponse() || (result.ErrorHandler && result.ErrorHandler->ErrorType() !=
                                                                ErrorHandlerResult::ERROR::CLEAN)) {
    ShowCloudError(result.ErrorHandler);
    return;
  }
  if (auto* analytics = AnalyticsManager::GetInstance()) {
    analytics->Sink("CreateEggGold", "EggsSection", result.Gold, "MR");
    if (result.Crystals > 0)
      analytics->Sink("CreateEggEnergy", "EggsSection", result.Crystals, "EC");
  }
  PlayFabManager* backend = PlayFabManager::GetInstance();
  const float hours = TitleManager::GetInstance().GetEggHatchingTime(result.EggRank);
  const double now = backend ? backend->CurrentTime() : 0.0;
  // Unix seconds: a backend time of 1000 and 2 hours for the rank give 1000 + 7200 = 8200.
  const double hatching = now + static_cast<double>(hours * 3600.0f);
  ProcessNewEgg(EggData::Make(result.IncubatorID, result.EggRank, hatching), true);
}

void EggManager::ProcessNewEgg(const std::shared_ptr<EggData>& egg, bool notify) {
  // An incubator holds one egg: a different egg replaces the one registered before (its relay
  // goes with it, so "ready" is raised once per egg).
  for (std::size_t i = 0; i < eggs_.size();) {
    if (eggs_[i]->Data.Incubator == egg->Data.Incubator) {
      // The token is needed to detach the relay, so this comes before the erasures. After them the
      // next egg sits at index i, which is why only the other branch advances it.
      eggs_[i]->OnReadyToHatch.Remove(relays_[i]);
      eggs_.erase(eggs_.begin() + static_cast<std::ptrdiff_t>(i));
      relays_.erase(relays_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  eggs_.push_back(egg);
  relays_.push_back(
      egg->OnReadyToHatch.Add([this](EggData* ready) { OnEggReadyToHatch.Raise(ready); }));
  // Raised after registration, so a handler already finds the egg in Eggs().
  if (notify) OnEggCreated.Raise(egg.get());
}

void EggManager::OpenEgg(const std::shared_ptr<EggData>& egg, int cost, OpenEggCallback callback) {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (Offline(backend) || !egg) return;
  OpenEggQuery query;
  query.incubatorID = egg->Data.Incubator;
  query.crystals = cost;
  // The handler's copy of the shared pointer keeps the egg alive until the reply, even if another
  // egg replaces it in the list meanwhile.
  backend->CallCloudScript<OpenEggQuery>(
      std::move(query),
      [this, egg, callback = std::move(callback)](const OpenEggResult& result) {
        OnOpenEgg(result, egg, callback);
      },
      true, true);
}

void EggManager::OnOpenEgg(const OpenEggResult& result, const std::shared_ptr<EggData>& egg,
                           const OpenEggCallback& callback) {
  // On failure the egg stays registered and the caller's callback is not run.
  if (!result.HasValidResponse() || (result.ErrorHandler && result.ErrorHandler->ErrorType() !=
                                                                ErrorHandlerResult::ERROR::CLEAN)) {
    ShowCloudError(result.ErrorHandler);
    ReportAnalyticsError("[OpenEgg] Error: {0}", result.Error());
    return;
  }
  ExperienceFlyIn::Current().SetExperienceToGive(result.Experience);
  if (auto* analytics = AnalyticsManager::GetInstance()) {
    analytics->Sink("OpenEgg", "EggsSection", result.Crystals, "EC");
    analytics->Event("OpenEgg:Monster:" + result.MonsterCode);
  }
  // The egg opened, or the one registered since for its incubator.
  auto it = std::find(eggs_.begin(), eggs_.end(), egg);
  if (it == eggs_.end())
    it = std::find_if(eggs_.begin(), eggs_.end(),
                      [&](const auto& e) { return e->Data.Incubator == egg->Data.Incubator; });
  if (it != eggs_.end()) {
    // The index is taken while the iterator is valid and finds the matching token; eggs_ is erased
    // last because that invalidates the iterator.
    const auto index = static_cast<std::size_t>(it - eggs_.begin());
    (*it)->OnReadyToHatch.Remove(relays_[index]);
    relays_.erase(relays_.begin() + static_cast<std::ptrdiff_t>(index));
    eggs_.erase(it);
  }
  // The egg is off the list by now, so handlers of OnEggHatch, and then the callback, see the
  // manager without it.
  OnEggHatch.Raise(result.GetMonsterData());
  if (callback) callback(result);
}

}  // namespace game
