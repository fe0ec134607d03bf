/*
 * Runs the popup that trades crystals for gold. Open instantiates the template and hands the
 * amount to SetPrice, which shows the crystal price; a click on buy sends only the gold amount and
 * waits with both buttons disabled. The answer either keeps the popup open after an invalid
 * response or destroys it, leading to the shop when the purchase was refused.
 */
#include "game/screens/menu/ui_buy_gold_with_gems.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_shop.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"

namespace game {

int UIBuyGoldWithGems::CrystalsFor(int gold, float rate) {
  const float product = static_cast<float>(gold) * rate;
  // In the default rounding mode halves go to the even neighbour: 5 gold at 0.5 is 2.5 and gives
  // 2, while 7 gold is 3.5 and gives 4.
  return static_cast<int>(std::nearbyint(product));
}

UIBuyGoldWithGems* UIBuyGoldWithGems::Open(int gold, std::function<void()> callBack) {
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* screen = engine::Resources::Load(TemplateName);
  if (!canvas || !screen) {
    engine::Debug::LogError(std::string("[UIBuyGoldWithGems] Cannot open ") + TemplateName);
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(screen, canvas->transform());
  auto* popup = copy->GetComponent<UIBuyGoldWithGems>();
  // Callers must test the result, since it is also null when the copy's root has no
  // UIBuyGoldWithGems.
  if (popup) popup->SetPrice(gold, std::move(callBack));
  return popup;
}

void UIBuyGoldWithGems::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("buyButton", buyButton);
  v.Field("closeButton", closeButton);
  v.Field("priceText", priceText);
}

void UIBuyGoldWithGems::Awake() {
  shop_reference_ = UIMenuSection::Get<UIShop>();
  if (engine::Button* b = buyButton.Get()) b->onClick.AddListener(this, [this] { OnBuyClicked(); });
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener(this, [this] { OnCloseClicked(); });
  // The lambda copies the shared pointer and not this, so it stays valid once the popup is
  // destroyed. It reads the action at each change, so SetPrice may fill it in after this
  // subscription, and an empty action is skipped.
  CurrencyManager::GetInstance().OnRunesBalanceChanged.Add([callBack = call_back_](int) {
    if (*callBack) (*callBack)();
  });
}

void UIBuyGoldWithGems::SetPrice(int gold, std::function<void()> callBack) {
  gold_ = gold;
  *call_back_ = std::move(callBack);
  const TitleData* title = TitleManager::GetInstance().Data();
  // Without title data the rate is 0 and the price reads "0"; this affects the display only, as
  // the query carries no price.
  const float rate = title ? title->GoldToGemsRate : 0.0f;
  if (engine::Text* t = priceText.Get()) t->SetText(IntegerText(CrystalsFor(gold, rate)));
}

void UIBuyGoldWithGems::SetButtons(bool interactable) {
  if (engine::Button* b = buyButton.Get()) b->SetInteractable(interactable);
  if (engine::Button* b = closeButton.Get()) b->SetInteractable(interactable);
}

void UIBuyGoldWithGems::OnBuyClicked() {
  // Nothing is missing: there is nothing to buy (the backend refuses it too).
  if (gold_ <= 0) return;
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend) return;
  // Disabled before the call so that a second click cannot send a second purchase.
  SetButtons(false);
  BuyGoldWithGemsQuery query;
  query.gold = gold_;
  // The popup may be gone when the answer arrives, so the callback goes through a handle and tests
  // it.
  engine::Ref<UIBuyGoldWithGems> self(this);
  backend->CallCloudScript<BuyGoldWithGemsQuery>(
      std::move(query),
      [self](const BuyGoldWithGemsResult& result) {
        if (self) self->OnBuyGoldWithGems(result);
      },
      true, true);
}

void UIBuyGoldWithGems::OnBuyGoldWithGems(const BuyGoldWithGemsResult& result) {
  if (!result.IsValid()) {
    engine::Debug::LogError("[UIBuyGoldWithGems] Error buying: " + result.Error());
    engine::DOShakePosition(transform(), 0.5f, 1.0f, 10, 90.0f, false, true).SetUnscaledTime(true);
    // The player can still leave the popup.
    if (engine::Button* b = closeButton.Get()) b->SetInteractable(true);
    // Leaves the popup open with buy still disabled; only closing is possible from here.
    return;
  }
  if (!result.IsSuccessful) {
    ErrorHandlerObject::Instance().Activate(ErrorHandlerResult::ERROR::NO_CRYSTALS);
    if (UIShop* shop = shop_reference_.Get()) shop->Show(false);
  }
  // Reached for both a completed and a refused purchase.
  engine::World::Require().Destroy(gameObject());
}

void UIBuyGoldWithGems::OnCloseClicked() {
  engine::World::Require().Destroy(gameObject());
}

}  // namespace game
