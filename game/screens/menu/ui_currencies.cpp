/*
 * Keeps the gold, crystal and league point texts in step with the player's balances, and formats
 * integers for the menu screens. Start waits for the loaders to complete; LoadCompleted then
 * subscribes to the balance events and writes the current values through the same handlers the
 * events use.
 */
#include "game/screens/menu/ui_currencies.h"

#include <string>

#include "engine/ui/text.h"
#include "game/foundation/loader_manager.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/services/currency_manager.h"
#include "game/services/player_manager.h"

namespace game {

std::string IntegerText(int value) {
  return std::to_string(value);
}

std::string ShopAmountText(int value) {
  const std::string text = IntegerText(value);
  if (text.size() <= 3) return text;
  // Only one space is inserted, whatever the length: 1234567 becomes "1234 567", and 999 is
  // returned unchanged above.
  const std::size_t head = text.size() - 3;
  return text.substr(0, head) + ' ' + text.substr(head);
}

void UICurrencies::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("coinsValue", coinsValue);
  v.Field("energyValue", energyValue);
  v.Field("leaguePointsValue", leaguePointsValue);
}

void UICurrencies::Start() {
  if (LoaderManager* manager = LoaderManager::GetInstance())
    SubscribeOnce<ReplayingEvent<LoaderManager*>, LoaderManager*>(
        manager->OnCompleted(), this, [this](LoaderManager*) { LoadCompleted(); });
}

void UICurrencies::LoadCompleted() {
  CurrencyManager& currencies = CurrencyManager::GetInstance();
  currencies.OnRunesBalanceChanged.Add(this, [this](int v) { CoinsBalanceChanged(v); });
  currencies.OnCrystalsBalanceChanged.Add(this, [this](int v) { EnergyBalanceChanged(v); });
  currencies.OnLeaguePointsChanged.Add(this, [this](int v) { LeaguePointsChange(v); });
  // The events report later changes only as they happen, so the values already loaded are written
  // here once. League points start from the player's statistics, while their changes come from the
  // currency manager.
  CoinsBalanceChanged(currencies.Gold());
  EnergyBalanceChanged(currencies.Crystals());
  LeaguePointsChange(
      PlayerManager::GetInstance().GetStatistic(PlayerManager::Statistics::LeaguePoints));
}

void UICurrencies::CoinsBalanceChanged(int value) {
  if (engine::Text* t = coinsValue.Get()) t->SetText(IntegerText(value));
}
void UICurrencies::EnergyBalanceChanged(int value) {
  if (engine::Text* t = energyValue.Get()) t->SetText(IntegerText(value));
}
void UICurrencies::LeaguePointsChange(int value) {
  if (engine::Text* t = leaguePointsValue.Get()) t->SetText(IntegerText(value));
}

}  // namespace game
