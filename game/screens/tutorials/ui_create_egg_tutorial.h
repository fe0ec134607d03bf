#pragma once
// The egg tutorial after the first match: the hand leads to the Eggs page, the empty
// incubator's panel, the creation panel's two slots filled with the monsters "01-000" and
// "01-002", create, and the new egg's early opening.
#include "engine/core/ref.h"
#include "game/screens/tutorials/ui_menu_tutorial.h"

namespace game {

class MonsterData;
class UIEggCreation;
class UIEggs;
class UIMonsterItem;

class UICreateEggTutorial : public UIMenuTutorial {
 public:
  using TutorialCompleted = std::function<void()>;
  static constexpr int CreateView = 3;  // the incubator panel that opens the creation panel
  static constexpr int OpenView = 4;    // the panel that opens an incubating egg
  static constexpr const char* LeftCode = "01-000";
  static constexpr const char* RightCode = "01-002";

  UICreateEggTutorial();

 private:
  void Press1();
  void Press2();
  void Press3();
  void Press4();
  void Press5();
  void Press6();
  void Press7();
  void Press8();
  engine::Button* LeftButton() const;
  engine::Button* RightButton() const;
  UIMonsterItem* ListCard(MonsterData* monster) const;

  engine::Ref<UIEggs> eggsSection;
  engine::Ref<UIEggCreation> eggCreationScreen;
  glm::vec3 action_point_{0.0f};
  MonsterData* left_monster_ = nullptr;
  MonsterData* right_monster_ = nullptr;
};

}  // namespace game
