#pragma once
// The popup that buys exactly the gold a purchase lacks with crystals ("BuyGoldWithGems"); the
// server prices it again and checks the crystals. Its users make it from its template under
// "UI/UI Canvas" and give it the gold and an action to run at gold balance changes: that
// action stays subscribed after the popup has gone (the balance re-read after a purchase
// arrives later), so it must hold handles to whatever it touches.
#include <functional>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

struct BuyGoldWithGemsResult;
class UIShop;

class UIBuyGoldWithGems : public engine::MonoBehaviour {
 public:
  static constexpr const char* TemplateName = "Screens/BuyGoldWithGems";

  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> priceText;

  void SetPrice(int gold, std::function<void()> callBack);
  // Makes the popup from its template under "UI/UI Canvas" and sets its price; null (logged)
  // when the template or the canvas is missing.
  static UIBuyGoldWithGems* Open(int gold, std::function<void()> callBack);
  int Gold() const { return gold_; }
  // Crystals for gold at the rate, single precision, nearest integer with halves to even.
  static int CrystalsFor(int gold, float rate);

  void OnBuyClicked();
  void OnCloseClicked();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void OnBuyGoldWithGems(const BuyGoldWithGemsResult& result);
  void SetButtons(bool interactable);
  int gold_ = 0;
  // Shared with the balance subscription, which outlives the popup.
  std::shared_ptr<std::function<void()>> call_back_ = std::make_shared<std::function<void()>>();
  engine::Ref<UIShop> shop_reference_;
};

}  // namespace game
