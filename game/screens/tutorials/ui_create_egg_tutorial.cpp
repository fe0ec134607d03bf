/*
 * Leads the player from the menu bar to the early opening of a new egg, as a chain of steps in
 * which a press on the hand stands for a press on the control under it. Each step hands NextStep
 * the action owed for the press just made, the next place for the hand, and a listener that starts
 * the following step. The action therefore always belongs to the control named one step earlier.
 * The constructor finds the page, the creation panel and the two monsters that the later steps
 * use.
 */
#include "game/screens/tutorials/ui_create_egg_tutorial.h"

#include "engine/core/debug.h"
#include "game/screens/menu/ui_egg_creation.h"
#include "game/screens/menu/ui_eggs.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_button.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/services/monster_data.h"

namespace game {

namespace {
// Indexes both the menu's sections and its bar buttons, so the two lists must keep the same order.
constexpr int kEggsPage = 3;

// Gives null when there is no menu or too few buttons; the hand then goes to the world origin. The
// index must not be negative, as only the upper bound is checked.
engine::Button* BarButton(int index) {
  UIMenu* menu = UIMenu::GetInstance();
  if (!menu || index >= static_cast<int>(menu->Buttons().size())) return nullptr;
  return menu->Buttons()[static_cast<std::size_t>(index)]->GetComponent<engine::Button>();
}
}  // namespace

UICreateEggTutorial::UICreateEggTutorial() {
  UIMenu* menu = UIMenu::GetInstance();
  if (menu && kEggsPage < static_cast<int>(menu->Sections().size()))
    eggsSection = engine::Ref<UIEggs>(dynamic_cast<UIEggs*>(menu->Sections()[kEggsPage]));
  // Without the page no step is started, so the hand never gets a listener from here.
  if (!eggsSection) {
    engine::Debug::LogError("[UICreateEggTutorial] Menu page 3 is not the Eggs page");
    return;
  }
  if (engine::Transform* panel = eggsSection->transform()->Find("CreateMonsterPanel"))
    eggCreationScreen = panel->gameObject()->GetComponent<UIEggCreation>();
  if (UIEggCreation* panel = eggCreationScreen.Get()) {
    for (const auto& [monster, card] : panel->monsterList()) {
      if (monster->Code() == LeftCode) left_monster_ = monster;
      if (monster->Code() == RightCode) right_monster_ = monster;
    }
  }
  // Taken before the page is shown; the x comes from the canvas, so a page still off to the side
  // does not matter.
  action_point_ = CentredPointOf(eggsSection->GetActionButton(CreateView));
  NextStep(BarButton(kEggsPage), Jump::Up, 0.0f, {}, [this] { Press1(); });
}

engine::Button* UICreateEggTutorial::LeftButton() const {
  return eggCreationScreen ? eggCreationScreen->monsterButtonLeft.Get() : nullptr;
}
engine::Button* UICreateEggTutorial::RightButton() const {
  return eggCreationScreen ? eggCreationScreen->monsterButtonRight.Get() : nullptr;
}
UIMonsterItem* UICreateEggTutorial::ListCard(MonsterData* monster) const {
  if (!eggCreationScreen) return nullptr;
  auto it = eggCreationScreen->monsterList().find(monster);
  return it == eggCreationScreen->monsterList().end() ? nullptr : it->second.Get();
}

void UICreateEggTutorial::Press1() {
  NextStep(
      action_point_, Jump::Down, -HandRotation,
      [this] {
        if (eggsSection) eggsSection->Show(false);
      },
      [this] { Press2(); });
}

void UICreateEggTutorial::Press2() {
  NextStep(
      LeftButton(), Jump::Down, 0.0f,
      [this] { Click(eggsSection ? eggsSection->GetActionButton(CreateView) : nullptr); },
      [this] { Press3(); });
}

// The hand stays over the left slot: the next press picks the left monster directly instead of
// pointing at its card in the list.
void UICreateEggTutorial::Press3() {
  NextStep(
      LeftButton(), Jump::Down, 0.0f, [this] { Click(LeftButton()); }, [this] { Press4(); });
}

void UICreateEggTutorial::Press4() {
  NextStep(
      RightButton(), Jump::Down, 0.0f,
      [this] {
        if (eggCreationScreen) eggCreationScreen->OnMonsterSelected(left_monster_);
      },
      [this] { Press5(); });
}

void UICreateEggTutorial::Press5() {
  NextStep(
      ListCard(right_monster_), Jump::Down, 0.0f, [this] { Click(RightButton()); },
      [this] { Press6(); });
}

void UICreateEggTutorial::Press6() {
  NextStep(
      eggCreationScreen ? eggCreationScreen->createEggButton.Get() : nullptr, Jump::Down, 0.0f,
      [this] {
        if (eggCreationScreen) eggCreationScreen->OnMonsterSelected(right_monster_);
      },
      [this] { Press7(); });
}

// A position is passed, not the button, so the hand stays at that point instead of following. It
// is read before the create click runs, because arguments are evaluated before NextStep starts.
void UICreateEggTutorial::Press7() {
  engine::Ref<UIEggs> eggs = eggsSection;
  NextStep(
      PositionOf(eggsSection ? eggsSection->GetActionButton(OpenView) : nullptr), Jump::Up,
      -HandRotation,
      [this] { Click(eggCreationScreen ? eggCreationScreen->createEggButton.Get() : nullptr); },
      [this] { Press8(); },
      // Opening needs the egg the backend is making: the incubating panel shows it.
      [eggs] {
        engine::Button* open = eggs ? eggs->GetActionButton(OpenView) : nullptr;
        return open && open->gameObject()->activeInHierarchy() && open->interactable();
      });
}

void UICreateEggTutorial::Press8() {
  engine::Button* open = eggsSection ? eggsSection->GetActionButton(OpenView) : nullptr;
  Click(open);
  EndTutorial();
}

}  // namespace game
