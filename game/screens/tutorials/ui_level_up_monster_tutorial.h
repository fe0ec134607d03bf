#pragma once
// The level-up tutorial after the egg tutorial: the hand leads to the Monsters page, the card
// of monster "01-000", its options menu's info button, the detail popup's upgrade and close
// buttons, and Home's Play button, which starts the next match once the tutorial has ended.
#include "engine/core/ref.h"
#include "game/screens/tutorials/ui_menu_tutorial.h"

namespace game {

class MonsterData;
class UIHome;
class UIMonsterInfoPopUp;
class UIMonsterItem;
class UIMonsters;

class UILevelUpMonsterTutorial : public UIMenuTutorial {
 public:
  using TutorialCompleted = std::function<void()>;
  static constexpr const char* MonsterCode = "01-000";

  UILevelUpMonsterTutorial();
  ~UILevelUpMonsterTutorial() override;

 private:
  void Press1();
  void Press2();
  void Press3();
  void Press4();
  void Press5();
  void Press6();
  engine::Button* CardButton() const;

  engine::Ref<UIMonsters> monstersSection;
  engine::Ref<UIMonsterInfoPopUp> infoPopUp;
  engine::Ref<UIHome> homeSection;
  engine::Ref<UIMonsterItem> card_;
  glm::vec3 card_point_{0.0f};
  glm::vec3 play_point_{0.0f};
  bool answered_ = false;
  engine::EventToken upgrade_token_ = 0;
};

}  // namespace game
