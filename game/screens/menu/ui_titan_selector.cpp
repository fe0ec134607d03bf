/*
 * Lets the player leaf through the titans, use an owned one or unlock a new one. Load copies the
 * titan codes into titans_, and current_titan_ is the index that Next and Previous move and
 * SelectTitan draws. The open and closed looks are the two ends of one number from 0 to 1, which
 * SetVisible animates and SetAnimValue applies. An unlock adds two temporary listeners to
 * TitanManager, and EndUnlock takes them off again on each way out.
 */
#include "game/screens/menu/ui_titan_selector.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/battle/match/photon_manager.h"
#include "game/data/locale_manager.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/screens/previews/ui_3d_camera.h"
#include "game/screens/previews/ui_3d_models.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"
#include "game/services/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/ui_scaler.h"

namespace game {

namespace {
// Stored selections may carry the item prefix, while titans_ holds bare codes. An id without the
// prefix comes back unchanged.
std::string CodeOf(const std::string& itemId) {
  const std::string prefix(TitanData::ItemIdPrefix);
  return itemId.starts_with(prefix) ? itemId.substr(prefix.size()) : itemId;
}
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void UITitanSelector::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("titanName", titanName);
  v.Field("titanDescription", titanDescription);
  v.Field("titanBgRoot", titanBgRoot);
  v.Field("titanViewRoot", titanViewRoot);
  v.Field("crest", crest);
  v.Field("titanPanel", titanPanel);
  v.Field("titanShafts", titanShafts);
  v.Field("useButton", useButton);
  v.Field("unlockButton", unlockButton);
  v.Field("unlockValue", unlockValue);
  v.Field("unlockValueGroup", unlockValueGroup);
  v.Field("lockedLabel", lockedLabel);
  v.Field("headerButtonsGroup", headerButtonsGroup);
  v.Field("openSelectionButton", openSelectionButton);
  v.Field("nextButton", nextButton);
  v.Field("previousButton", previousButton);
}

void UITitanSelector::Awake() {
  canvas_ = GetComponent<engine::CanvasGroup>();
  section_ = gameObject()->GetComponentInParent<UIMenuSection>();
  if (engine::Image* image = crest.Get()) crest_root_ = image->rectTransform();
  if (engine::Button* b = unlockButton.Get())
    b->onClick.AddListener(this, [this] { UnlockTitan(); });
  if (engine::Button* b = useButton.Get()) b->onClick.AddListener(this, [this] { UseTitan(); });
  if (engine::Button* b = openSelectionButton.Get())
    b->onClick.AddListener(this, [this] { SetVisible(true); });
  if (engine::Button* b = nextButton.Get()) b->onClick.AddListener(this, [this] { Next(); });
  if (engine::Button* b = previousButton.Get())
    b->onClick.AddListener(this, [this] { Previous(); });
  // Puts the selector in its closed pose without an animation. It must follow the lines that fill
  // canvas_ and crest_root_, which SetAnimValue writes to.
  SetAnimValue(0.0f);
  if (engine::CanvasGroup* group = canvas_.Get()) {
    // The closed pose only makes the group transparent; these flags keep it from taking input.
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  if (engine::CanvasGroup* shafts = titanShafts.Get()) shafts->gameObject()->SetActive(false);
}

// Gives null for an empty list or an index out of range. Callers test for that before they read
// titans_ at the same index.
TitanData* UITitanSelector::Current() const {
  if (current_titan_ < 0 || current_titan_ >= static_cast<int>(titans_.size())) return nullptr;
  return TitanManager::GetInstance().GetTitan(titans_[current_titan_]);
}

// Refills the codes, then finds the player's saved titan among them. With no saved titan this is
// the first visit, and the selector opens by itself with the tutorial step running.
void UITitanSelector::Load() {
  TitanManager& manager = TitanManager::GetInstance();
  titans_.clear();
  for (TitanData* t : manager.Titans()) titans_.push_back(t->Profile.Properties.Code);
  std::string selected;
  if (PlayerDataManager* data = PlayerDataManager::GetInstance())
    selected = data->SelectionData().Titan;
  if (!selected.empty()) {
    const std::string code = CodeOf(selected);
    auto it = std::find(titans_.begin(), titans_.end(), code);
    // A saved code that is not in the list shows the first titan, but CurrentTitan changes only if
    // the manager knows the code.
    current_titan_ = it == titans_.end() ? 0 : static_cast<int>(it - titans_.begin());
    if (TitanData* titan = manager.GetTitan(code)) manager.CurrentTitan = titan;
  } else {
    TutorialManager::GetInstance()->StartTutorialStep(TutorialSteps::STEP::INIT);
    // Must be set before SetVisible, which reads it to hide the unlock price on a first visit.
    is_first_time_ = true;
    SetVisible(true);
  }
  ShowUnlockPrice();
  SelectTitan();
}

void UITitanSelector::ShowUnlockPrice() {
  // The price does not depend on the titan shown, so Next and Previous need not refresh it.
  if (engine::Text* t = unlockValue.Get())
    t->SetText(IntegerText(TitleManager::GetInstance().GetNextTitanCrystalCost()));
}

// The new tween starts from the present anim_value_, so a panel closed when 40% open runs back
// from 0.4 without a jump. Input flags and menu buttons switch at once and do not wait for the
// animation.
void UITitanSelector::SetVisible(bool visible) {
  anim_tweener_.Kill();
  anim_tweener_ = TweenFloat(
      this, [this] { return anim_value_; }, [this](float v) { SetAnimValue(v); },
      visible ? 1.0f : 0.0f, UIAnimationDefaults::DEFAULT_ANIM_TIME());
  if (engine::CanvasGroup* group = canvas_.Get()) {
    group->interactable = visible;
    group->blocksRaycasts = visible;
  }
  SetActive(headerButtonsGroup.Get(), !visible);
  if (UIMenu* menu = UIMenu::GetInstance()) {
    menu->SetButtonsVisible(!visible);
    // Brings the menu to the section this selector belongs to; closing leaves the section as it
    // is.
    if (visible) menu->ShowSection(section_.Get(), false);
  }
  SetActive(unlockValueGroup.Get(), !is_first_time_);
}

// Applies one animation step, with 0 closed and 1 open. At 0.5 the crest sits at 400 with scale
// 1.1, the panel at 15 and both groups at half alpha.
void UITitanSelector::SetAnimValue(float v) {
  anim_value_ = v;
  if (engine::Transform* bg = titanBgRoot.Get())
    bg->SetLocalScale(glm::vec3(glm::mix(UIScaler::newScale(), 4.0f, v)));
  if (engine::Transform* view = titanViewRoot.Get())
    view->SetLocalScale(glm::vec3(1.0f / glm::mix(1.0f, 4.2f, v)));
  if (engine::CanvasGroup* group = canvas_.Get()) group->SetAlpha(v);
  if (engine::RectTransform* c = crest_root_.Get()) {
    c->SetAnchoredPosition({0.0f, glm::mix(0.0f, 800.0f, v)});
    c->SetLocalScale(glm::vec3(glm::mix(1.0f, 1.2f, v)));
  }
  if (engine::RectTransform* panel = titanPanel.Get())
    panel->SetAnchoredPosition({0.0f, glm::mix(0.0f, 30.0f, v)});
  if (engine::CanvasGroup* shafts = titanShafts.Get()) shafts->SetAlpha(v);
}

// Redraws everything that depends on the current titan, so it runs after a change of index and
// again after an unlock, when the index is the same but ownership is not.
void UITitanSelector::SelectTitan() {
  TitanData* titan = Current();
  if (!titan) return;
  const std::string& code = titans_[current_titan_];
  UI3DViewManager* previews = UI3DViewManager::GetInstance();
  if (previews)
    if (UI3DTitans* set = previews->Titans()) set->Select(code, true);
  if (engine::Text* t = titanDescription.Get()) {
    // Starts empty and is set in any case, so a titan without a localised text does not keep the
    // description of the one before.
    std::string text;
    if (LocaleManager* locale = LocaleManager::GetInstance())
      if (auto localised = locale->GetText("titans", code)) text = localised->ToString();
    t->SetText(text);
  }
  // Ownership picks one of two looks: the use button and shafts, or the unlock button, locked
  // label and grey preview.
  const bool owned = titan->IsAvailable();
  if (engine::Button* b = useButton.Get()) b->gameObject()->SetActive(owned);
  if (engine::Button* b = unlockButton.Get()) b->gameObject()->SetActive(!owned);
  SetActive(lockedLabel.Get(), !owned);
  // Switches the object on or off; its alpha is left to SetAnimValue, so the shafts still fade
  // with the panel.
  if (engine::CanvasGroup* shafts = titanShafts.Get()) shafts->gameObject()->SetActive(owned);
  if (engine::Text* t = titanName.Get()) t->SetText(titan->DisplayName());
  if (engine::Image* image = crest.Get()) {
    if (UIManager* ui = UIManager::GetInstance())
      if (const engine::Sprite* sprite = ui->GetCrest(titan->Feature)) {
        image->SetSprite(sprite->name());
        // Follows SetSprite because the size is taken from the sprite now set.
        image->SetNativeSize();
      }
  }
  if (previews)
    if (UI3DCamera* camera = previews->Camera()) camera->SetGreyScaleMode(!owned);
}

void UITitanSelector::Next() {
  if (titans_.empty()) return;
  // Wraps at the end: with 5 titans, index 4 goes to 0. The empty test above prevents a modulo by
  // zero.
  current_titan_ = (current_titan_ + 1) % static_cast<int>(titans_.size());
  SelectTitan();
}

void UITitanSelector::Previous() {
  if (titans_.empty()) return;
  const int n = static_cast<int>(titans_.size());
  // Adding n first keeps the value from going negative, as -1 % 5 is -1 in C++. From index 0 of 5
  // this gives 4.
  current_titan_ = (current_titan_ + n - 1) % n;
  SelectTitan();
}

void UITitanSelector::UseTitan() {
  TitanData* titan = Current();
  if (!titan) return;
  // The match titan changes at once, before any search can start; the backend's answer to
  // "SelectTitan" confirms it.
  TitanManager::GetInstance().SelectTitan(titan);
  TutorialManager* tutorial = TutorialManager::GetInstance();
  if (is_first_time_ && tutorial && tutorial->TutorialStep == TutorialSteps::STEP::INIT) {
    // Cleared before SetVisible below, which then shows the unlock price group again. On this
    // first choice the player goes straight on to a match search.
    is_first_time_ = false;
    tutorial->CompleteTutorialStep(TutorialSteps::STEP::INIT);
    if (PhotonManager* photon = PhotonManager::GetInstance()) photon->SearchGame();
  }
  SetVisible(false);
}

void UITitanSelector::UnlockTitan() {
  TitanData* titan = Current();
  if (!titan) return;
  if (engine::Button* b = unlockButton.Get()) b->SetInteractable(false);
  UIPlayfabLoadScreen::Instance().Activate();
  TitanManager& manager = TitanManager::GetInstance();
  // Both listeners are in place before the request is sent, so an answer that comes at once is not
  // missed.
  unlocked_token_ = manager.OnTitanUnlocked.Add(this, [this](TitanData* t) { OnTitanUnlocked(t); });
  failed_token_ = manager.OnTitanUnlockFailed.Add(this, [this] { OnTitanUnlockFailed(); });
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) {
    // Nothing is sent offline and no answer comes: the overlay must not stay up.
    EndUnlock();
    return;
  }
  manager.UnlockTitan(titan);
  ShowUnlockPrice();
}

// Undoes what UnlockTitan set up and is shared by the offline, success and failure paths. If the
// listeners stayed, the next unlock would run each handler twice.
void UITitanSelector::EndUnlock() {
  TitanManager& manager = TitanManager::GetInstance();
  manager.OnTitanUnlocked.Remove(unlocked_token_);
  manager.OnTitanUnlockFailed.Remove(failed_token_);
  unlocked_token_ = failed_token_ = 0;
  UIPlayfabLoadScreen::Instance().Deactivate();
  if (engine::Button* b = unlockButton.Get()) b->SetInteractable(true);
}

void UITitanSelector::OnTitanUnlocked(TitanData*) {
  EndUnlock();
  // Reads ownership again, which replaces the unlock button with the use button and takes the grey
  // off the preview.
  SelectTitan();
  // The next titan costs more: the label follows the number of titans owned now.
  ShowUnlockPrice();
}

void UITitanSelector::OnTitanUnlockFailed() {
  // Takes the loading overlay down before the error is shown, and makes the unlock button usable
  // for another try.
  EndUnlock();
  ErrorHandlerObject::Instance().Activate(ErrorHandlerResult::ERROR::NO_CRYSTALS);
}

}  // namespace game
