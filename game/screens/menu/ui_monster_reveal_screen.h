#pragma once
// The reveal popup of a hatched or bought monster: its card pops in, and continue sends the
// card flying to the Monsters button; then the experience the egg gave flies to Home.
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace game {

class MonsterData;
class UIMonsterFrameLoader;
class UIMonsterItem;

class UIMonsterRevealScreen : public engine::MonoBehaviour {
 public:
  engine::Ref<UIMonsterItem> monsterItem;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Graphic> backgroundImage;
  engine::Ref<engine::Graphic> shaftsImage;
  engine::Ref<UIMonsterFrameLoader> frameLoader;
  engine::Ref<engine::RectTransform> monstersSectionButton;

  void PreActivateScreen();
  void Init(MonsterData* monster);
  void Open();
  void Close();
  void Reset();

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool is_initialized_ = false;
  engine::Sequence sequence_;
};

}  // namespace game
