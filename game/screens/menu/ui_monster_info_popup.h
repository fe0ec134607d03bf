#pragma once
// The monster detail popup of the monsters page: the monster's 3D preview, name, level, type
// badges, combat stats, skill picture and description, the cards towards the next level and
// that level's gold price. From it the player levels the monster up ("LevelUpMonster"), buys
// missing gold with crystals, or uses the monster / makes it the leader (the options menu
// answers those two).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/player_data.h"

namespace game {

class MonsterData;
class UI3DMonsters;
class UIMonsterFrameLoader;
struct LevelUpMonsterResult;

class UIMonsterInfoPopUp : public engine::MonoBehaviour {
 public:
  using UpgradeEvent = std::function<void(MonsterData*)>;
  using UseEvent = std::function<void()>;
  using MakeLeaderEvent = std::function<void()>;
  using CloseEvent = std::function<void()>;
  static constexpr const char* SkillAtlas = "Skills";

  engine::Ref<engine::Image> leftTypeImage, rightTypeImage, experienceBar, quorinContainerImage,
      skillImage;
  engine::Ref<engine::Transform> glowPivot;
  engine::Ref<engine::Button> closeButton, upgradeButton, useButton;
  engine::Ref<engine::Text> leftTypeName, rightTypeName, upgradeCost, upgradeLabel, quorinCounter,
      monsterName, level, description, damage, attackSpeed, range, hitPoints, criticalChance,
      moveSpeed;
  engine::Ref<UI3DMonsters> ui3DMonsters;
  engine::Ref<UIMonsterFrameLoader> frameLoader;

  void SetMonsterInfo(MonsterData* monster);
  void SetUseButton();
  void SetTypeBadges();
  void SetStats();
  void SetStatsTags();
  void SetDescription();
  void UpdateExperienceBar();
  void SetLevelUpInfo();
  void OnUpgradeClicked();
  void LevelUp(const LevelUpMonsterResult& result);
  void UpdateVisualInfo();
  void OnUseClicked();
  void OnMakeLeaderClicked();
  void OnCloseClicked();
  static float ScaleNumber(float oldMin, float oldMax, float newMin, float newMax, float value);

  // A float stat in the current culture's general form: 7 significant digits (0.15 x 100
  // shows "15", 1.1 shows "1.1", or "1,1" in a culture with a decimal comma).
  static std::string FormatStat(float value);
  // Replaces every placeholder of `tags` (in order) in `text`.
  static std::string ReplaceTags(std::string text,
                                 const std::vector<std::pair<std::string, std::string>>& tags);

  MonsterData* monsterData() const { return monster_data_; }
  bool hasEnoughGold() const { return has_enough_gold_; }

  engine::Event<MonsterData*> OnUpgrade;
  engine::Event<> OnUse;
  engine::Event<> OnMakeLeader;
  engine::Event<> OnClose;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Close();
  std::string Text(const char* key) const;
  int NextLevelPrice() const;
  MonsterData* monster_data_ = nullptr;
  PlayerData::MonstersStateData monster_state_data_;
  std::vector<std::pair<std::string, std::string>> monster_stats_tags_;
  bool has_enough_gold_ = false;
  engine::EventToken reload_token_ = 0;
  engine::Sequence bar_sequence_;
};

}  // namespace game
