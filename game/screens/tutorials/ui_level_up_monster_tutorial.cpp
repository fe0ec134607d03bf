/*
 * Leads the player through one level-up and on to the next match, with each step performing the
 * press just made and moving the hand to the next control. The constructor looks up the pages, the
 * popup and the monster's card, and subscribes to the popup's upgrade event. That event sets
 * answered_, which Press4 waits for before the hand can close the popup. Turns of the hand add up:
 * 140 degrees at the start, 0 after Press1, -140 after Press3 and 0 again after Press4.
 */
#include "game/screens/tutorials/ui_level_up_monster_tutorial.h"

#include "engine/core/debug.h"
#include "game/screens/menu/ui_home.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_button.h"
#include "game/screens/menu/ui_monster_info_popup.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_monsters.h"
#include "game/screens/overlays/ui_playfab_load_screen.h"
#include "game/services/monster_manager.h"

namespace game {

namespace {
constexpr int kMonstersPage = 1;
constexpr int kHomePage = 2;
}  // namespace

UILevelUpMonsterTutorial::UILevelUpMonsterTutorial() {
  UIMenu* menu = UIMenu::GetInstance();
  const auto* sections = menu ? &menu->Sections() : nullptr;
  if (sections && kMonstersPage < static_cast<int>(sections->size()))
    monstersSection =
        engine::Ref<UIMonsters>(dynamic_cast<UIMonsters*>((*sections)[kMonstersPage]));
  // Home is optional here, unlike the Monsters page: without it the last steps have no button to
  // click, but the tutorial still runs to its end.
  if (sections && kHomePage < static_cast<int>(sections->size()))
    homeSection = engine::Ref<UIHome>(dynamic_cast<UIHome*>((*sections)[kHomePage]));
  if (!monstersSection) {
    engine::Debug::LogError("[UILevelUpMonsterTutorial] Menu page 1 is not the Monsters page");
    return;
  }
  if (engine::Transform* popup = monstersSection->transform()->Find("MonsterInfoPopUp"))
    infoPopUp = popup->gameObject()->GetComponent<UIMonsterInfoPopUp>();
  MonsterManager& monsters = MonsterManager::GetInstance();
  // The search stops at the first monster with the code, even when no card is bound to it; card_
  // then stays null and CardButton gives null.
  for (MonsterData* monster : monsters.AvailableMonsters()) {
    if (monster->Code() != MonsterCode) continue;
    if (auto it = monsters.monstersUIBinding.find(monster); it != monsters.monstersUIBinding.end())
      card_ = engine::Ref<UIMonsterItem>(it->second);
    break;
  }
  card_point_ = CentredPointOf(CardButton());
  play_point_ = CentredPointOf(homeSection ? homeSection->playButton.Get() : nullptr);
  // The level-up's answer arrives as the popup's upgrade event.
  if (UIMonsterInfoPopUp* popup = infoPopUp.Get())
    upgrade_token_ = popup->OnUpgrade.Add([this](MonsterData*) { answered_ = true; });
  engine::Button* bar = menu && kMonstersPage < static_cast<int>(menu->Buttons().size())
                            ? menu->Buttons()[kMonstersPage]->GetComponent<engine::Button>()
                            : nullptr;
  NextStep(bar, Jump::Up, 0.0f, {}, [this] { Press1(); });
}

// The handler captures this, and the popup can outlive the tutorial, so the subscription has to go
// first.
UILevelUpMonsterTutorial::~UILevelUpMonsterTutorial() {
  if (UIMonsterInfoPopUp* popup = infoPopUp.Get()) popup->OnUpgrade.Remove(upgrade_token_);
}

engine::Button* UILevelUpMonsterTutorial::CardButton() const {
  return card_ ? card_->selectionButton.Get() : nullptr;
}

void UILevelUpMonsterTutorial::Press1() {
  NextStep(
      card_point_, Jump::Down, -HandRotation,
      [this] {
        if (monstersSection) monstersSection->Show(false);
      },
      [this] { Press2(); });
}

// The hand drops three world units below the card's point, from y 10 to y 7 for example, since the
// press that follows is for the options menu and not for the card.
void UILevelUpMonsterTutorial::Press2() {
  NextStep(
      card_point_ + glm::vec3(0, -3, 0), Jump::Down, 0.0f, [this] { Click(CardButton()); },
      [this] { Press3(); });
}

void UILevelUpMonsterTutorial::Press3() {
  NextStep(
      infoPopUp ? infoPopUp->upgradeButton.Get() : nullptr, Jump::Up, -HandRotation,
      [this] {
        UIMonsterOptionsMenu* menu =
            monstersSection ? monstersSection->monsterOptionsMenu.Get() : nullptr;
        Click(menu ? menu->infoButton.Get() : nullptr);
      },
      [this] { Press4(); });
}

// The wait is tested right after the upgrade click. If the load overlay is not active by then, the
// hand takes presses at once.
void UILevelUpMonsterTutorial::Press4() {
  NextStep(
      infoPopUp ? infoPopUp->closeButton.Get() : nullptr, Jump::Up, HandRotation,
      [this] {
        // Cleared before the click, so an answer raised during the click itself is not lost.
        answered_ = false;
        Click(infoPopUp ? infoPopUp->upgradeButton.Get() : nullptr);
      },
      [this] { Press5(); },
      // Closing waits for the level-up's answer (or its refusal, which hides the overlay).
      [this] { return answered_ || !UIPlayfabLoadScreen::Instance().isActive(); });
}

void UILevelUpMonsterTutorial::Press5() {
  NextStep(
      play_point_, Jump::Up, 0.0f,
      [this] {
        Click(infoPopUp ? infoPopUp->closeButton.Get() : nullptr);
        if (homeSection) homeSection->Show(false);
      },
      [this] { Press6(); });
}

void UILevelUpMonsterTutorial::Press6() {
  // Fetched before EndTutorial, whose completion handlers may drop this object; the click
  // afterwards touches no member.
  engine::Button* play = homeSection ? homeSection->playButton.Get() : nullptr;
  EndTutorial();
  Click(play);
}

}  // namespace game
