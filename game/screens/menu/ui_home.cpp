/*
 * Fills the Home page with the player's name, level and experience ring, and routes its buttons to
 * match-making, the offline match and the name popup. Init shows the page at once, Load writes the
 * texts and hooks up the buttons, and the ring and the titan selector wait for the loader
 * manager's completion event. Later name and experience events refresh what is shown. The ring
 * moves through one tween: AnimateExp gets the target from ExpFillTarget, and UpdateExpFill
 * applies each step to the fill and the glow.
 */
#include "game/screens/menu/ui_home.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/battle/match/photon_manager.h"
#include "game/foundation/loader_manager.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_player_experience.h"
#include "game/screens/menu/ui_player_name_selector.h"
#include "game/screens/menu/ui_titan_selector.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/player_data_manager.h"
#include "game/services/player_manager.h"
#include "game/services/title_manager.h"

namespace game {

void UIHome::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("playerName", playerName);
  v.Field("playerNameButton", playerNameButton);
  v.Field("levelValue", levelValue);
  v.Field("expFill", expFill);
  v.Field("expGlowPivot", expGlowPivot);
  v.Field("expGlowGroup", expGlowGroup);
  v.Field("playButton", playButton);
  v.Field("offlineTestButton", offlineTestButton);
  v.Field("titanSelector", titanSelector);
}

void UIHome::Start() {
  if (PlayerDataManager* data = PlayerDataManager::GetInstance())
    data->OnDisplayNameUpdated.Add(this, [this](const std::string& n) { UpdatePlayerName(n); });
  UIPlayerExperience::GetInstace().OnExperienceUpdated.Add(this, [this] { OnExperienceUpdated(); });
}

void UIHome::Init() {
  UIMenuSection::Init();
  Show(true);
}

void UIHome::Load() {
  UIMenuSection::Load();
  PlayerManager& player = PlayerManager::GetInstance();
  UpdatePlayerName(player.AccountInfo().titleInfo.displayName);
  ShowLevel();
  if (engine::Button* b = playButton.Get())
    b->onClick.AddListener(this, [this] { OnPlayClicked(); });
  if (engine::Button* b = offlineTestButton.Get())
    b->onClick.AddListener(this, [this] { OnOfflineTestClicked(); });
  if (engine::Button* b = playerNameButton.Get())
    b->onClick.AddListener(this, [this] { OnChangeNameClicked(); });
  if (LoaderManager* manager = LoaderManager::GetInstance())
    SubscribeOnce<ReplayingEvent<LoaderManager*>, LoaderManager*>(
        manager->OnCompleted(), this, [this](LoaderManager*) { LoadCompleted(); });
}

void UIHome::LoadCompleted() {
  AnimateExp();
  if (UITitanSelector* selector = titanSelector.Get()) selector->Load();
}

// The preview camera turns to the titans before the page is shown; Init comes through here too.
void UIHome::Show(bool instant) {
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance())
    previews->ChangeCamera(UI3DViewManager::CAMERA_TYPE::TITANS);
  UIMenuSection::Show(instant);
}

void UIHome::OnPlayClicked() {
  if (PhotonManager* photon = PhotonManager::GetInstance()) photon->SearchGame();
}

void UIHome::OnOfflineTestClicked() {
  if (PhotonManager* photon = PhotonManager::GetInstance()) photon->services().LoadRegularAIGame();
}

void UIHome::OnChangeNameClicked() {
  // The canvas and the popup template must both be found, or the click does nothing.
  engine::GameObject* canvas = engine::GameObject::Find("UI/UI Canvas");
  engine::GameObject* popup = engine::Resources::Load(UIPlayerNameSelector::TemplateName);
  if (canvas && popup) engine::Instantiate(popup, canvas->transform());
}

void UIHome::OnExperienceUpdated() {
  ShowLevel();
  AnimateExp();
}

void UIHome::UpdatePlayerName(const std::string& name) {
  if (engine::Text* t = playerName.Get()) t->SetText(name);
}

void UIHome::ShowLevel() {
  if (engine::Text* t = levelValue.Get())
    t->SetText(
        IntegerText(PlayerManager::GetInstance().GetStatistic(PlayerManager::Statistics::Level)));
}

// Maps the level's progress onto the fill range 0.035 to 0.965: 50 of 200 points is a ratio of
// 0.25 and a target of 0.2675. Points beyond the need are clamped to 0.965, and a need of zero or
// less counts as complete, which also avoids a division by zero.
float UIHome::ExpFillTarget(int experience, int needed) {
  const float ratio =
      needed > 0 ? static_cast<float>(experience) / static_cast<float>(needed) : 1.0f;
  return glm::mix(EXP_FILL_OFFSET, 1.0f - EXP_FILL_OFFSET, std::clamp(ratio, 0.0f, 1.0f));
}

void UIHome::AnimateExp() {
  PlayerManager& player = PlayerManager::GetInstance();
  const TitleData* title = TitleManager::GetInstance().Data();
  // Without title data the need is unknown, so the ring keeps its last fill.
  if (!title) return;
  const int level = player.GetStatistic(PlayerManager::Statistics::Level);
  const float target =
      ExpFillTarget(player.Data().Experience, title->LevelExp.ExpForNextlevel(level));
  engine::Image* fill = expFill.Get();
  // Starting from the current fill avoids a jump when experience changes in mid-animation.
  const float from = fill ? fill->fillAmount() : 0.0f;
  // The earlier tween has to stop first, or two would write the fill at once.
  exp_tween_.Kill();
  exp_tween_ =
      engine::Tweens::Virtual(from, target, EXP_ANIM_TIME, [this](float v) { UpdateExpFill(v); })
          .SetEase(engine::Ease::OutExpo)
          .SetUnscaledTime(true)
          .SetTarget(this);
}

void UIHome::UpdateExpFill(float value) {
  if (engine::Image* fill = expFill.Get()) fill->SetFillAmount(value);
  // A fill of 1 is a whole turn: 0.25 turns the pivot 90 degrees about -Z and the group 90 degrees
  // the opposite way.
  const float degrees = value * 360.0f;
  if (engine::Transform* pivot = expGlowPivot.Get()) {
    pivot->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, -1)));
    // With no progress the fill rests at 0.035, where this test is false and the glow stays
    // hidden.
    pivot->gameObject()->SetActive(value > EXP_FILL_OFFSET);
  }
  if (engine::Transform* group = expGlowGroup.Get())
    group->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

}  // namespace game
