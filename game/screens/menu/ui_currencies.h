#pragma once
// The currency header: gold, crystals and league points, live from the end of start-up.
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class UICurrencies : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Text> coinsValue;
  engine::Ref<engine::Text> energyValue;
  engine::Ref<engine::Text> leaguePointsValue;

  void CoinsBalanceChanged(int value);
  void EnergyBalanceChanged(int value);
  void LeaguePointsChange(int value);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void LoadCompleted();
};

// Integers as the screens show them: invariant decimal digits.
std::string IntegerText(int value);
// Shop amounts: one space before the last three digits of a text longer than three ("1 200").
std::string ShopAmountText(int value);

}  // namespace game
