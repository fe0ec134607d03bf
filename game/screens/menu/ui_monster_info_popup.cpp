/*
 * Fills the popup from two sources: the monster object and a private copy of the player's stored
 * level and card count. SetMonsterInfo takes that copy, rebinds the buttons and runs the setters,
 * which read these members instead of taking parameters. An upgrade passes through
 * OnUpgradeClicked, the cloud call, LevelUp, a player-data reload and UpdateVisualInfo. The copy
 * is refreshed only in that last step, so until then the popup still works with the old level. The
 * closing handlers call Close first and raise their event afterwards.
 */
#include "game/screens/menu/ui_monster_info_popup.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>

#include "engine/core/field_visitor.h"
#include "engine/tween/shortcuts.h"
#include "game/data/locale_manager.h"
#include "game/foundation/extensions/collection_extensions.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_player_experience.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/screens/previews/ui_3d_models.h"
#include "game/services/analytics_manager.h"
#include "game/services/cloud_script_records.h"
#include "game/services/currency_manager.h"
#include "game/services/monster_data.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"
#include "game/services/title_manager.h"
#include "game/ui/label_text.h"

namespace game {

namespace {
// Local x of the glow at an empty and at a full bar; the span is their distance, 237 - (-238) =
// 475. A bar filled to 0.4 puts the glow at 0.4 * 475 - 238 = -48. Change the three together.
constexpr float kGlowLeft = -238.0f;
constexpr float kGlowRight = 237.0f;
constexpr float kGlowSpan = 475.0f;

}  // namespace

void UIMonsterInfoPopUp::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("leftTypeImage", leftTypeImage);
  v.Field("rightTypeImage", rightTypeImage);
  v.Field("experienceBar", experienceBar);
  v.Field("quorinContainerImage", quorinContainerImage);
  v.Field("skillImage", skillImage);
  v.Field("glowPivot", glowPivot);
  v.Field("closeButton", closeButton);
  v.Field("upgradeButton", upgradeButton);
  v.Field("useButton", useButton);
  v.Field("leftTypeName", leftTypeName);
  v.Field("rightTypeName", rightTypeName);
  v.Field("upgradeCost", upgradeCost);
  v.Field("upgradeLabel", upgradeLabel);
  v.Field("quorinCounter", quorinCounter);
  v.Field("monsterName", monsterName);
  v.Field("level", level);
  v.Field("description", description);
  v.Field("damage", damage);
  v.Field("attackSpeed", attackSpeed);
  v.Field("range", range);
  v.Field("hitPoints", hitPoints);
  v.Field("criticalChance", criticalChance);
  v.Field("moveSpeed", moveSpeed);
  v.Field("ui3DMonsters", ui3DMonsters);
  v.Field("frameLoader", frameLoader);
}

// [SECTION] Numbers and texts

std::string UIMonsterInfoPopUp::FormatStat(float value) {
  std::string text = fmt::format("{:.7g}", value);
  const CultureInfo& culture = CultureInfo::CurrentCulture();
  // The general format inserts no group separators, so the text holds at most one dot and
  // replacing the first is enough. If the symbols cannot be loaded, the text keeps its dot.
  if (culture.IsInvariant()) return text;
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(culture.Locale(), status);
  if (U_FAILURE(status)) return text;
  std::string separator;
  symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
  if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

std::string UIMonsterInfoPopUp::ReplaceTags(
    std::string text, const std::vector<std::pair<std::string, std::string>>& tags) {
  // The search resumes behind the inserted value, so a value that contains its own tag is not
  // expanded again and the loop ends. Tags must not be empty, because an empty one would match
  // forever. Later tags also see the text that earlier ones inserted.
  for (const auto& [tag, value] : tags) {
    for (std::size_t at = text.find(tag); at != std::string::npos;
         at = text.find(tag, at + value.size()))
      text.replace(at, tag.size(), value);
  }
  return text;
}

float UIMonsterInfoPopUp::ScaleNumber(float oldMin, float oldMax, float newMin, float newMax,
                                      float value) {
  // Linear mapping without clamping: 0.5 from the range 0..1 to -238..237 gives 475 * 0.5 - 238 =
  // -0.5. oldMin and oldMax must differ, since their difference is the divisor.
  return (newMax - newMin) * (value - oldMin) / (oldMax - oldMin) + newMin;
}

// Falls back to the key itself, so a missing translation shows up as its key and not as a blank
// label.
std::string UIMonsterInfoPopUp::Text(const char* key) const {
  if (LocaleManager* locale = LocaleManager::GetInstance())
    if (auto text = locale->GetText(key)) return text->ToString();
  return key;
}

int UIMonsterInfoPopUp::NextLevelPrice() const {
  const TitleData* title = TitleManager::GetInstance().Data();
  // Costs are keyed by the level to be reached: a monster at level 3 looks up entry 4. A result of
  // 0 means that there is no title data or no such entry, which is why SetLevelUpInfo does its own
  // lookup to tell the last level apart.
  const int* price = title ? title->MonsterLevelCosts.Find(monster_state_data_.Level + 1) : nullptr;
  return price ? *price : 0;
}

// [SECTION] Opening

void UIMonsterInfoPopUp::SetMonsterInfo(MonsterData* monster) {
  if (!monster) return;
  monster_data_ = monster;
  const PlayerDataManager* playerData = PlayerDataManager::GetInstance();
  const auto* stored =
      playerData ? playerData->MonstersData().FindMonster(monster->Code()) : nullptr;
  // A monster without a stored record is shown at level 0 with no cards.
  monster_state_data_ = stored ? *stored : PlayerData::MonstersStateData{monster->Code(), 0, 0};
  if (engine::Button* b = upgradeButton.Get()) {
    // The popup is filled again for each monster, so old listeners are cleared first; otherwise
    // every opening would add a handler and one click would run several. This also drops listeners
    // that other code has put on these buttons.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OnUpgradeClicked(); });
  }
  if (engine::Button* b = useButton.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OnUseClicked(); });
  }
  if (engine::Button* b = closeButton.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OnCloseClicked(); });
  }
  SetText(monsterName, monster->Name());
  // Restores the label and the card container, both of which SetLevelUpInfo changes when no
  // further level has a price. This has to come before that call, or a monster at its last level
  // would leave its state behind for the next one.
  SetText(upgradeLabel, Text("monsters_upgrade"));
  if (engine::Image* container = quorinContainerImage.Get())
    container->gameObject()->SetActive(true);
  if (UI3DMonsters* previews = ui3DMonsters.Get()) previews->LoadMonster(monster);
  SetUseButton();
  UpdateExperienceBar();
  SetTypeBadges();
  SetStats();
  // The tags must be rebuilt before SetDescription, which puts them into the text.
  SetStatsTags();
  SetDescription();
  SetLevelUpInfo();
  if (engine::Image* skill = skillImage.Get())
    skill->SetSprite(fmt::format("skill {0}", monster->Code()), SkillAtlas);
  gameObject()->SetActive(true);
}

void UIMonsterInfoPopUp::SetUseButton() {
  engine::Button* button = useButton.Get();
  if (!button || !monster_data_) return;
  // The leader has no further role to take, so its button is hidden. A monster in the battle army
  // is offered the leader role, and one in any other state is offered use.
  if (monster_data_->state == MonsterData::STATE::LEADER) {
    button->gameObject()->SetActive(false);
    return;
  }
  const bool army = monster_data_->state == MonsterData::STATE::BATTLEARMY;
  if (button->transform()->childCount() > 0)
    if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
      label->SetText(Text(army ? "monsters_make_leader" : "monsters_use"));
  // Replaces the handler bound in SetMonsterInfo, so that a click runs exactly the action named on
  // the label.
  button->onClick.RemoveAllListeners();
  if (army)
    button->onClick.AddListener(this, [this] { OnMakeLeaderClicked(); });
  else
    button->onClick.AddListener(this, [this] { OnUseClicked(); });
  button->gameObject()->SetActive(true);
}

void UIMonsterInfoPopUp::SetTypeBadges() {
  if (!monster_data_) return;
  const auto features = FeaturesExtensions::GetValues(monster_data_->Features);
  auto badge = [this](const engine::Ref<engine::Image>& image,
                      const engine::Ref<engine::Text>& name, Features feature) {
    if (engine::Image* i = image.Get(); i && frameLoader)
      i->SetSprite(frameLoader->GetBadge(feature), frameLoader->atlas);
    SetText(name, Text(fmt::format("{0}_{1}", "monsterfeatures", EnumName(feature)).c_str()));
  };
  if (!features.empty()) badge(leftTypeImage, leftTypeName, features[0]);
  engine::Image* right = rightTypeImage.Get();
  // The second badge is switched through the image's parent, so everything grouped under that
  // parent appears and disappears with it. Features after the second are not shown.
  engine::GameObject* rightGroup =
      right && right->transform()->parent() ? right->transform()->parent()->gameObject() : nullptr;
  if (features.size() >= 2) {
    if (rightGroup) rightGroup->SetActive(true);
    badge(rightTypeImage, rightTypeName, features[1]);
  } else if (rightGroup) {
    rightGroup->SetActive(false);
  }
}

void UIMonsterInfoPopUp::SetStats() {
  if (!monster_data_) return;
  const auto& p = monster_data_->Profile;
  SetText(level, std::to_string(monster_state_data_.Level));
  SetText(damage, fmt::format("{0} - {1}", p.MinDamage, p.MaxDamage));
  SetText(attackSpeed, fmt::format("{0} sec", FormatStat(p.AttackSpeed)));
  SetText(range, FormatStat(p.AttackRange));
  SetText(hitPoints, std::to_string(p.HitPoints));
  // The chance is stored as a fraction: 0.15 becomes "15%".
  SetText(criticalChance, fmt::format("{0}%", FormatStat(p.CriticalChance * 100.0f)));
  SetText(moveSpeed, FormatStat(p.MoveSpeed));
}

void UIMonsterInfoPopUp::SetStatsTags() {
  // ReplaceTags applies the pairs in order, so a leftover pair from the previous monster would win
  // over the new one.
  monster_stats_tags_.clear();
  if (!monster_data_) return;
  const auto& skill = monster_data_->Profile.Skill;
  monster_stats_tags_.emplace_back("{damage}", std::to_string(skill.Damage));
  monster_stats_tags_.emplace_back("{duration}", FormatStat(skill.Duration));
  monster_stats_tags_.emplace_back("{buff}", FormatStat(skill.BuffFactor));
  monster_stats_tags_.emplace_back("{speed}", FormatStat(skill.Speed));
}

void UIMonsterInfoPopUp::SetDescription() {
  if (!monster_data_) return;
  std::string text;
  // Unlike Text(), a missing entry here leaves the description empty instead of showing a key.
  if (LocaleManager* locale = LocaleManager::GetInstance())
    if (auto localised = locale->GetText("monsterdescriptions", monster_data_->Code()))
      text = localised->ToString();
  SetText(description, ReplaceTags(std::move(text), monster_stats_tags_));
}

void UIMonsterInfoPopUp::UpdateExperienceBar() {
  const TitleData* title = TitleManager::GetInstance().Data();
  // Without title data, 15 cards are assumed, the same fallback as in SetLevelUpInfo. The count is
  // capped at the need, so 20 of 15 gives 1.0 and the glow stays within the bar; 6 of 15 gives
  // 0.4.
  const int needed = title ? title->GetNextMonsterLevel(monster_state_data_.Level) : 15;
  const float p = needed > 0 ? static_cast<float>(std::min(monster_state_data_.Count, needed)) /
                                   static_cast<float>(needed)
                             : 0.0f;
  engine::Image* bar = experienceBar.Get();
  engine::Transform* glow = glowPivot.Get();
  // A sequence that is still running would go on writing the same bar and glow, so it is stopped
  // before a new one is built.
  bar_sequence_.Kill();
  bar_sequence_ = engine::Tweens::CreateSequence();
  bar_sequence_.SetUnscaledTime(true).SetTarget(this);
  bar_sequence_.SetEase(engine::Ease::OutExpo);
  auto fill = [bar](float to) {
    // The tween outlives this call, so it holds a Ref and checks it at each step; an image
    // destroyed midway is skipped.
    engine::Ref<engine::Image> ref(bar);
    return engine::Tweens::To<float>([ref] { return ref ? ref->fillAmount() : 0.0f; },
                                     [ref](float v) {
                                       if (ref) ref->SetFillAmount(v);
                                     },
                                     to, 0.5f)
        .SetTarget(bar);
  };
  // With some cards collected, bar and glow move together to the new share and the sequence ends
  // there.
  if (p > 0.0f) {
    if (glow) glow->gameObject()->SetActive(true);
    if (bar) bar_sequence_.Append(fill(p));
    if (glow) bar_sequence_.Join(engine::DOLocalMoveX(glow, p * kGlowSpan + kGlowLeft, 0.5f));
    return;
  }
  // With no cards, as after a level-up that used them all, the bar runs to full, drops to empty,
  // and then the level types in with a punch. The same sequence plays when the popup opens on a
  // monster with zero cards.
  if (bar) bar_sequence_.Append(fill(1.0f));
  if (glow) bar_sequence_.Join(engine::DOLocalMoveX(glow, kGlowRight, 0.5f));
  engine::Ref<engine::Image> barRef(bar);
  engine::Ref<engine::Transform> glowRef(glow);
  bar_sequence_.AppendCallback([barRef] {
    if (barRef) barRef->SetFillAmount(0.0f);
  });
  if (engine::Text* label = level.Get()) {
    engine::TextOptions rich;
    rich.richText = true;
    bar_sequence_.Append(
        engine::DOText(label, std::to_string(monster_state_data_.Level), 0.2f, rich));
    bar_sequence_.Join(engine::DOPunchScale(label->transform(), glm::vec3(1.0f), 0.2f, 10, 1.0f));
  }
  // Appended last, so the glow jumps back to the left end only after the level text has finished,
  // or directly after the bar empties if there is no level label.
  bar_sequence_.AppendCallback([glowRef] {
    if (glowRef) {
      glm::vec3 p = glowRef->localPosition();
      glowRef->SetLocalPosition({kGlowLeft, p.y, p.z});
    }
  });
}

void UIMonsterInfoPopUp::SetLevelUpInfo() {
  const TitleData* title = TitleManager::GetInstance().Data();
  const int needed = title ? title->GetNextMonsterLevel(monster_state_data_.Level) : 15;
  SetText(quorinCounter, fmt::format("{0}/{1}", monster_state_data_.Count, needed));
  engine::Button* button = upgradeButton.Get();
  const int* price = title ? title->MonsterLevelCosts.Find(monster_state_data_.Level + 1) : nullptr;
  // No price for the next level is treated as the last level reached; absent title data ends up
  // here too.
  if (!price) {
    SetText(upgradeLabel, Text("monsters_reached"));
    SetText(upgradeCost, Text("monsters_maxlevel"));
    if (engine::Image* container = quorinContainerImage.Get())
      container->gameObject()->SetActive(false);
    if (button) button->SetInteractable(false);
    return;
  }
  SetText(upgradeCost, std::to_string(*price));
  // Too few cards disables the button before gold is looked at, so has_enough_gold_ keeps its
  // earlier value on this path.
  if (monster_state_data_.Count < needed) {
    if (button) button->SetInteractable(false);
    return;
  }
  // The button stays clickable even when gold is short, because the click then opens the gold
  // purchase.
  has_enough_gold_ = CurrencyManager::GetInstance().HasEnoughGold(*price);
  if (button) button->SetInteractable(true);
}

// [SECTION] Level-up

void UIMonsterInfoPopUp::OnUpgradeClicked() {
  if (!monster_data_) return;
  if (!has_enough_gold_) {
    engine::Ref<UIMonsterInfoPopUp> self(this);
    // The callback only recomputes the price, card and gold state. It does not start the level-up,
    // so the player has to press the button again.
    UIBuyGoldWithGems::Open(NextLevelPrice(), [self] {
      if (self) self->SetLevelUpInfo();
    });
    return;
  }
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) return;
  // The load screen stays up across the request and the reload that follows. LevelUp takes it down
  // on failure, UpdateVisualInfo on success.
  UIPlayfabLoadScreen::Instance().Activate();
  // Prevents a second request while this one is pending; SetLevelUpInfo decides afterwards whether
  // the button is enabled again.
  if (engine::Button* b = upgradeButton.Get()) b->SetInteractable(false);
  LevelUpMonsterQuery query;
  query.monsterID = monster_data_->Code();
  // The answer arrives later, when the popup may be gone, so the callback goes through a Ref and
  // does nothing in that case.
  engine::Ref<UIMonsterInfoPopUp> self(this);
  backend->CallCloudScript<LevelUpMonsterQuery>(
      std::move(query),
      [self](const LevelUpMonsterResult& result) {
        if (self) self->LevelUp(result);
      },
      true, true);
}

void UIMonsterInfoPopUp::LevelUp(const LevelUpMonsterResult& result) {
  if (!result.Success) {
    UIPlayfabLoadScreen::Instance().Deactivate();
    SetLevelUpInfo();
    return;
  }
  if (auto* analytics = AnalyticsManager::GetInstance())
    analytics->Sink("UpgradeMonsterButton", "MonstersSection", NextLevelPrice(), "MR");
  if (monster_data_) monster_data_->LevelUp();
  UIPlayerExperience::GetInstace().GiveExperience(result.Experience);
  PlayerDataManager* playerData = PlayerDataManager::GetInstance();
  if (!playerData) return;
  // A non-zero token means a reload is already awaited, so UpdateVisualInfo is not subscribed
  // twice. The subscription comes before LoadData so that the load's event cannot be missed.
  if (reload_token_ == 0)
    reload_token_ = playerData->OnDataLoaded.Add(this, [this] { UpdateVisualInfo(); });
  playerData->LoadData();
}

void UIMonsterInfoPopUp::UpdateVisualInfo() {
  PlayerDataManager* playerData = PlayerDataManager::GetInstance();
  // Ends the subscription after one load; otherwise any later player-data load would redraw the
  // popup and raise OnUpgrade.
  if (playerData) playerData->OnDataLoaded.Remove(reload_token_);
  reload_token_ = 0;
  UIPlayfabLoadScreen::Instance().Deactivate();
  if (!monster_data_ || !playerData) return;
  // The copy must be renewed before the setters below, since they all draw from it or from the
  // monster. OnUpgrade comes last, so its listeners find the popup already up to date.
  if (const auto* stored = playerData->MonstersData().FindMonster(monster_data_->Code()))
    monster_state_data_ = *stored;
  UpdateExperienceBar();
  SetStats();
  SetLevelUpInfo();
  SetStatsTags();
  SetDescription();
  OnUpgrade.Raise(monster_data_);
}

// [SECTION] Closing

void UIMonsterInfoPopUp::Close() {
  // The preview is unloaded by the monster's code. monster_data_ is left set, so handlers of the
  // events raised after Close can still ask monsterData() which monster was meant.
  if (UI3DMonsters* previews = ui3DMonsters.Get(); previews && monster_data_)
    previews->UnloadMonster(monster_data_->Code());
  gameObject()->SetActive(false);
}

void UIMonsterInfoPopUp::OnUseClicked() {
  Close();
  OnUse.Raise();
}

void UIMonsterInfoPopUp::OnMakeLeaderClicked() {
  Close();
  OnMakeLeader.Raise();
}

void UIMonsterInfoPopUp::OnCloseClicked() {
  Close();
  OnClose.Raise();
}

}  // namespace game
