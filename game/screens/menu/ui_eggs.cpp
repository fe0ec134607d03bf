/*
 * Runs the eggs page: incubator records become button states, and the selected button decides
 * which detail view is shown and what its action does. Actions buy a slot, open the creation panel
 * or open an egg. Changes on the backend come back through ReloadPlayerData, which requests the
 * player's data, and ReloadData, which rebuilds the buttons and restores the selection. One button
 * is selected at a time, and the page listens to that button's timer alone.
 */
#include "game/screens/menu/ui_eggs.h"

#include <algorithm>
#include <charconv>

#include "engine/core/debug.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/screens/menu/ui_egg_creation.h"
#include "game/screens/menu/ui_monster_reveal_screen.h"
#include "game/screens/menu/ui_player_experience.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/screens/tutorials/ui_create_egg_tutorial.h"
#include "game/screens/tutorials/ui_level_up_monster_tutorial.h"
#include "game/services/analytics_manager.h"
#include "game/services/cloud_script_records.h"
#include "game/services/egg_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"
#include "game/services/tutorial_manager.h"

namespace game {

namespace {
// Having no backend object counts as offline too.
bool Offline() {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  return !backend || backend->IsOffline();
}
}  // namespace

void UIEggs::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("eggCreationPanel", eggCreationPanel);
  v.Field("revealScreen", revealScreen);
  v.Field("incubatorButtons", incubatorButtons);
  v.Field("incubatorViews", incubatorViews);
  v.Field("lockedViewCostLabel", lockedViewCostLabel);
  v.Field("unavailableViewLevelLabel", unavailableViewLevelLabel);
  v.Field("incubatingViewTimeLabel", incubatingViewTimeLabel);
  v.Field("incubatingViewCostLabel", incubatingViewCostLabel);
}

// [SECTION] Page operations

void UIEggs::Init() {
  UIMenuSection::Init();
  EggManager& eggs = EggManager::GetInstance();
  eggs.OnEggCreated.Add(this, [this](EggData* egg) { OnEggCreated(egg); });
  eggs.OnEggReadyToHatch.Add(this, [this](EggData* egg) { OnReadyToHatch(egg); });
  UIPlayerExperience::GetInstace().OnExperienceUpdated.Add(this, [this] { OnExperienceUpdated(); });
  if (UIEggCreation* panel = eggCreationPanel.Get()) panel->InitWhenLoaded();
  // The tutorial progress makes the menu tutorials when their steps come.
  if (TutorialManager* tutorial = TutorialManager::GetInstance()) {
    tutorial->makeEggScreen = [] { return std::make_shared<UICreateEggTutorial>(); };
    tutorial->makeMonsterScreen = [] { return std::make_shared<UILevelUpMonsterTutorial>(); };
  }
}

void UIEggs::Load() {
  UIMenuSection::Load();
  // The order matters: the costs and the label list must exist before LoadTextsInfo pairs them,
  // and the buttons need their states before the first selection reads one.
  incubator_costs_ = TitleManager::GetInstance().GetIncubatorCosts();
  LoadButtons();
  LoadViews();
  LoadCostTexts();
  LoadTextsInfo();
  ChangeSelectionStatus(0);
}

void UIEggs::ReloadPlayerData() {
  PlayerDataManager* playerData = PlayerDataManager::GetInstance();
  if (!playerData) return;
  // One pending reload at a time: several changes in a row are all seen by the next answer.
  if (reload_token_ == 0)
    reload_token_ = playerData->OnDataLoaded.Add(this, [this] { ReloadData(); });
  playerData->LoadData();
}

void UIEggs::ReloadData() {
  if (PlayerDataManager* playerData = PlayerDataManager::GetInstance())
    playerData->OnDataLoaded.Remove(reload_token_);
  // Token 0 means no reload is waiting, so the next ReloadPlayerData subscribes again.
  reload_token_ = 0;
  // BuyIncubatorSlot leaves this button disabled on success; it is enabled here, before the new
  // selection may replace action_button_.
  if (engine::Button* button = action_button_.Get()) button->SetInteractable(true);
  LoadButtons();
  LoadViews();
  LoadTextsInfo();
  // Selecting the same button again is needed because its state may have changed, and with it the
  // view and the action button.
  ChangeSelectionStatus(selected_button_id_);
  UIPlayfabLoadScreen::Instance().Deactivate();
}

void UIEggs::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance())
    previews->ChangeCamera(UI3DViewManager::CAMERA_TYPE::INCUBATORS);
  UIMenuSection::Show(instant);
}

void UIEggs::Hide(bool instant) {
  // Closing the panel drops a half-made choice, so it is not waiting when the page is shown again.
  if (UIEggCreation* panel = eggCreationPanel.Get()) panel->ClosePanel();
  UIMenuSection::Hide(instant);
}

engine::Button* UIEggs::GetActionButton(int index) const {
  if (index < 0 || index >= static_cast<int>(incubatorViews.size())) return nullptr;
  UIIncubatorView* view = incubatorViews[static_cast<std::size_t>(index)].Get();
  return view ? view->actionButton.Get() : nullptr;
}

UIButtonIncubator* UIEggs::Button(int id) const {
  if (id < 0 || id >= static_cast<int>(incubatorButtons.size())) return nullptr;
  return incubatorButtons[static_cast<std::size_t>(id)].Get();
}

// [SECTION] Building

void UIEggs::LoadButtons() {
  const auto* playerData = PlayerDataManager::GetInstance();
  if (!playerData) return;
  const auto& records = playerData->IncubatorData().Incubators;
  // With differing counts nothing is updated, and the buttons keep the states they had.
  if (records.size() != incubatorButtons.size()) {
    engine::Debug::LogError("There are " + std::to_string(incubatorButtons.size()) +
                            " buttons and " + std::to_string(records.size()) + " incubators");
    return;
  }
  for (std::size_t i = 0; i < incubatorButtons.size(); ++i) {
    UIButtonIncubator* button = incubatorButtons[i].Get();
    if (!button) continue;
    const int id = static_cast<int>(i);
    // Records are matched by ID, not by position, so their order in the data does not matter;
    // button 2 takes the record whose ID is 2.
    auto record =
        std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.ID == id; });
    if (record == records.end()) {
      engine::Debug::LogError("The incubator records have no incubator " + std::to_string(id));
      continue;
    }
    auto status = static_cast<STATUS>(record->State);
    std::shared_ptr<EggData> egg;
    if (status == STATUS::INCUBATING || status == STATUS::READY_TO_HATCH)
      egg = EggManager::GetInstance().LoadEgg(*record);
    // The backend marks eggs ready only when the game starts; an egg whose time has come since
    // is ready here too (its timer has no later tick to say so).
    if (status == STATUS::INCUBATING && egg && egg->IsReadyToHatch())
      status = STATUS::READY_TO_HATCH;
    button->SetStatus(status, std::move(egg));
    if (auto* click = button->GetComponent<engine::Button>()) {
      // This runs again on every reload; without the removal each reload would add another
      // selection call per click.
      click->onClick.RemoveAllListeners();
      click->onClick.AddListener(this, [this, id] { ChangeSelectionStatus(id); });
    }
  }
}

void UIEggs::LoadViews() {
  for (auto& view : incubatorViews) {
    if (!view) continue;
    // Removing first keeps a single subscription however often the views are loaded; a second one
    // would run the action twice.
    view->OnActionButtonClicked.Remove(this, &UIEggs::OnViewAction);
    view->OnActionButtonClicked.Add(this, &UIEggs::OnViewAction);
  }
}

void UIEggs::LoadCostTexts() {
  incubator_cost_texts_.clear();
  for (auto& button : incubatorButtons) {
    engine::Transform* label = button ? button->transform()->Find(CostTextPath) : nullptr;
    // A button without a cost label still adds an empty entry, so that index i means the same
    // incubator in the labels, the buttons and the costs.
    incubator_cost_texts_.emplace_back(label ? label->gameObject()->GetComponent<engine::Text>()
                                             : nullptr);
  }
}

void UIEggs::LoadTextsInfo() {
  // Stops at the shorter list: with 4 costs and 3 labels, only the first 3 are written.
  const std::size_t n = std::min(incubator_costs_.size(), incubator_cost_texts_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (engine::Text* text = incubator_cost_texts_[i].Get())
      text->SetText(std::to_string(incubator_costs_[i]));
}

void UIEggs::ChangeSelectionStatus(int id) {
  UIButtonIncubator* selected = Button(id);
  if (!selected) return;
  for (auto& button : incubatorButtons)
    if (button) button->ChangeSelectionStatus(selected);
  // The token belongs to the button that issued it, so the source is kept beside it. Removing it
  // first also covers selecting the same button again, which would otherwise leave two
  // subscriptions.
  if (UIButtonIncubator* previous = timer_source_.Get())
    previous->OnTimeUpdate.Remove(timer_token_);
  timer_token_ =
      selected->OnTimeUpdate.Add(this, [this](const TimeSpan& left) { UpdateTimer(left); });
  timer_source_ = engine::Ref<UIButtonIncubator>(selected);
  selected_button_id_ = id;
  // Cleared first, so a state whose view does not accept it leaves no action button from the
  // former selection.
  action_button_ = engine::Ref<engine::Button>();
  for (auto& view : incubatorViews) {
    if (!view) continue;
    if (view->SetActive(selected->status())) action_button_ = view->actionButton;
  }
  // Comes after the selection is settled, and copies the time and price texts the button already
  // shows, so the panel need not wait for the next tick.
  SetInfoTexts(id);
}

void UIEggs::SetInfoTexts(int id) {
  const std::size_t index = static_cast<std::size_t>(id);
  if (engine::Text* label = lockedViewCostLabel.Get())
    label->SetText(index < incubator_costs_.size() ? std::to_string(incubator_costs_[index]) : "");
  if (engine::Text* label = unavailableViewLevelLabel.Get()) {
    const TitleData* title = TitleManager::GetInstance().Data();
    const int* level = title ? title->AvailableIncubators.Find(id) : nullptr;
    // An incubator with no entry in the title data gets an empty label instead of a number.
    label->SetText(level ? std::to_string(*level) : "");
  }
  UIButtonIncubator* button = Button(id);
  if (!button) return;
  if (engine::Text* label = incubatingViewTimeLabel.Get())
    label->SetText(button->timeText ? button->timeText->text() : "");
  if (engine::Text* label = incubatingViewCostLabel.Get())
    label->SetText(button->priceText ? button->priceText->text() : "");
}

void UIEggs::UpdateTimer(const TimeSpan& remaining) {
  if (engine::Text* label = incubatingViewTimeLabel.Get())
    label->SetText(UIButtonIncubator::CountdownText(remaining));
}

// [SECTION] Actions

void UIEggs::OnViewAction(STATUS fromStatus) {
  UIButtonIncubator* selected = Button(selected_button_id_);
  switch (fromStatus) {
    case STATUS::LOCKED:
      BuyIncubatorSlot();
      break;
    case STATUS::EMPTY:
      if (UIEggCreation* panel = eggCreationPanel.Get()) panel->ActivatePanel(selected_button_id_);
      break;
    case STATUS::INCUBATING:
    case STATUS::READY_TO_HATCH: {
      // Offline nothing is sent, so nothing would ever hide the overlay.
      if (!selected || !selected->eggData() || Offline()) break;
      // Stays 0 for an egg that is ready, and also when the price text holds no number.
      int cost = 0;
      if (fromStatus == STATUS::INCUBATING && selected->priceText) {
        const std::string& shown = selected->priceText->text();
        // The cost sent is the price on the button when the player clicks: a text of "13" sends
        // 13.
        std::from_chars(shown.data(), shown.data() + shown.size(), cost);
      }
      UIPlayfabLoadScreen::Instance().Activate();
      // The answer may come after the page has been destroyed, so the callback holds a handle and
      // tests it.
      engine::Ref<UIEggs> self(this);
      EggManager::GetInstance().OpenEgg(selected->eggData(), cost,
                                        [self](const OpenEggResult& result) {
                                          if (self) self->OnOpenEgg(result);
                                        });
      break;
    }
    case STATUS::UNAVAILABLE:
      break;
  }
}

void UIEggs::BuyIncubatorSlot() {
  PlayFabManager* backend = PlayFabManager::GetInstance();
  const std::size_t index = static_cast<std::size_t>(selected_button_id_);
  if (!backend || index >= incubator_costs_.size()) return;
  // Prevents a second purchase while the answer is pending. OnUnlockSlot enables the button again
  // after an error, and ReloadData does so after a success.
  if (engine::Button* button = action_button_.Get()) button->SetInteractable(false);
  BuyIncubatorSlotQuery query;
  query.ID = selected_button_id_;
  query.Cost = incubator_costs_[index];
  engine::Ref<UIEggs> self(this);
  backend->CallCloudScript<BuyIncubatorSlotQuery>(
      std::move(query),
      [self](const BuyIncubatorSlotResult& result) {
        if (self) self->OnUnlockSlot(result);
      },
      true, true);
  UIPlayfabLoadScreen::Instance().Activate();
}

void UIEggs::OnUnlockSlot(const BuyIncubatorSlotResult& result) {
  // A missing error handler counts as no error; one that is present must report CLEAN for the
  // purchase to stand.
  if (!result.HasValidResponse() || (result.ErrorHandler && result.ErrorHandler->ErrorType() !=
                                                                ErrorHandlerResult::ERROR::CLEAN)) {
    if (engine::Button* button = action_button_.Get()) button->SetInteractable(true);
    ShowCloudError(result.ErrorHandler);
    return;
  }
  const std::size_t index = static_cast<std::size_t>(selected_button_id_);
  if (auto* analytics = AnalyticsManager::GetInstance())
    analytics->Sink("UnlockIncubator", "EggsSection",
                    index < incubator_costs_.size() ? incubator_costs_[index] : 0, "MR");
  // The button is not changed directly: its new state comes from the reloaded incubator records.
  ReloadPlayerData();
}

void UIEggs::OnEggCreated(EggData* egg) {
  if (!egg) return;
  if (UIButtonIncubator* button = Button(egg->Data.Incubator)) {
    // The event gives a plain pointer while the button shares ownership, so the owning pointer is
    // looked up by address. An egg that is not in the list gives null, and the button then shows
    // no running timer.
    auto& all = EggManager::GetInstance().Eggs();
    auto held =
        std::find_if(all.begin(), all.end(), [egg](const auto& e) { return e.get() == egg; });
    button->SetStatus(STATUS::INCUBATING, held != all.end() ? *held : nullptr);
  }
  // The button already shows the incubating state; the reload then brings the page in line with
  // the stored records.
  ReloadPlayerData();
}

void UIEggs::OnReadyToHatch(EggData* egg) {
  if (!egg) return;
  UIButtonIncubator* button = Button(egg->Data.Incubator);
  if (!button) return;
  // Hands the button its own egg back, so only the state changes. SetStatus takes the pointer by
  // value, which keeps the egg alive while the member is replaced, and it ends the timer
  // subscription.
  button->SetStatus(STATUS::READY_TO_HATCH, button->eggData());
  // Only the panel of the incubator that became ready changes; another selection keeps its own.
  if (egg->Data.Incubator == selected_button_id_) ChangeSelectionStatus(selected_button_id_);
}

void UIEggs::OnOpenEgg(const OpenEggResult& result) {
  // The reload does not depend on the reveal screen, so the incubator's state is refreshed even
  // when no such screen is assigned.
  ReloadPlayerData();
  if (UIMonsterRevealScreen* reveal = revealScreen.Get()) {
    reveal->PreActivateScreen();
    reveal->Init(result.GetMonsterData());
  }
}

void UIEggs::OnExperienceUpdated() {
  // Experience changes can alter which incubators the records make available, so the records are
  // read again.
  ReloadPlayerData();
}

}  // namespace game
