#pragma once
// The Shop page: three rows of offers from the store lists (crystal packs for real money, eggs
// and gold packs for crystals). A bought egg opens at once and its monster is revealed.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/screens/menu/ui_menu_section.h"

namespace game {

class MonsterData;
class UIMonsterRevealScreen;

class UIShop : public UIMenuSection {
 public:
  std::vector<engine::Ref<engine::GameObject>> energyItems;
  std::vector<engine::Ref<engine::GameObject>> eggItems;
  std::vector<engine::Ref<engine::GameObject>> goldItems;
  engine::Ref<UIMonsterRevealScreen> revealScreen;

  void SetUpShop();
  void BuildEnergyItems();
  void BuildEggItems();
  void BuildGoldItems();
  [[noreturn]] void BuildPackItems();
  void Show(bool instant) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ProcessPurchase(const std::string& itemID, const std::string& itemClass);
  void ProcessMonster(MonsterData* monster);
};

}  // namespace game
