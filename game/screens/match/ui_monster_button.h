#pragma once
// The row of launch buttons at the bottom of the match window, one per monster of the battle
// army. A monster is launched by dragging its button onto a spawn point of the player's side,
// or by tapping the button (point-and-click mode: every spawn point is marked) and then the
// terrain. A launched button fades out and comes back when its controller is Ready again; while
// the monster is dead it shows the whole seconds left before it revives.
//
// The point-and-click mode is one slot per engine shared by all buttons. Ending the mode from
// any button ends the active button's terrain subscription, so no button keeps listening to the
// terrain after its mode is over.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/units/monster_controller.h"

namespace game {

class SpawnLocator;
class UIGame;
class UISkillButton;

class UIMonsterButton : public engine::MonoBehaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerClickHandler {
 public:
  static constexpr const char* ThumbnailAtlas = "Thumbnails";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::CanvasGroup> root;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::CanvasGroup> deadGroup;
  engine::Ref<engine::Text> deadCooldown;

  // The button in point-and-click mode on the current engine, or null.
  static UIMonsterButton* PointAndClickActive();

  // The active button of the mode, or null when the mode ended.
  engine::Event<UIMonsterButton*> OnPointClickModeChanged;

  void Init(MonsterController* controller);
  // Lets go of the controller (the match ends; its controllers go with the unload).
  void Release();
  MonsterController* Controller() const { return controller_; }
  UISkillButton* SkillButton() const { return skillButton_.Get(); }
  void SetAnimPlaying(bool playing);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StatusChanged(MonsterController::Status status);
  void ReviveProgress(float progress);
  bool CanDrag() const;
  void BeginDragLogic(const engine::PointerEventData& eventData);
  void EndDragLogic();
  void OnTerrainClick(const engine::PointerEventData* eventData);
  engine::Routine DisablePointAndClick();
  void Unsubscribe();
  void SetRootUsable(bool usable);
  UIGame* Game() const;
  void RestoreRoot();

  MonsterController* controller_ = nullptr;
  engine::EventToken statusToken_ = 0, reviveToken_ = 0, terrainToken_ = 0;
  engine::Ref<engine::RectTransform> rootTransform_;
  engine::Ref<UISkillButton> skillButton_;
  engine::Ref<engine::Canvas> canvas_;
  engine::RefBase game_;
  bool valid_ = false;
  SpawnLocator* spawn_ = nullptr;
  const engine::CanvasCamera* pressEventCamera_ = nullptr;
  engine::Tween scaleTween_;
};

class UIMonsterMenu : public engine::MonoBehaviour {
 public:
  void Init();
  // One button per local monster controller, in order; buttons beyond them are hidden.
  void Load();
  void Release();
  const std::vector<UIMonsterButton*>& Buttons() const { return buttons_; }

 private:
  void OnPointClickModeChanged(UIMonsterButton* sender);
  std::vector<UIMonsterButton*> buttons_;
};

}  // namespace game
