#pragma once
// The titan selector inside the Home page: it zooms the 3D titans, lets the player browse
// them, unlock one with crystals and choose the titan for matches. A player without a chosen
// titan starts in the open selector, and that first choice starts the first tutorial match.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class TitanData;
class UIMenuSection;

class UITitanSelector : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Text> titanName;
  engine::Ref<engine::Text> titanDescription;
  engine::Ref<engine::Transform> titanBgRoot;
  engine::Ref<engine::Transform> titanViewRoot;
  engine::Ref<engine::Image> crest;
  engine::Ref<engine::RectTransform> titanPanel;
  engine::Ref<engine::CanvasGroup> titanShafts;
  engine::Ref<engine::Button> useButton;
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Text> unlockValue;
  engine::Ref<engine::GameObject> unlockValueGroup;
  engine::Ref<engine::GameObject> lockedLabel;
  engine::Ref<engine::GameObject> headerButtonsGroup;
  engine::Ref<engine::Button> openSelectionButton;
  // Browsing arrows.
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> previousButton;

  void Load();
  void SetVisible(bool visible);
  void SelectTitan();
  void Next();
  void Previous();
  void UseTitan();
  void UnlockTitan();

  float AnimValue() const { return anim_value_; }
  void SetAnimValue(float v);
  bool IsFirstTime() const { return is_first_time_; }
  const std::vector<std::string>& Titans() const { return titans_; }
  int CurrentIndex() const { return current_titan_; }
  TitanData* Current() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void OnTitanUnlocked(TitanData* titan);
  void OnTitanUnlockFailed();
  void EndUnlock();
  void ShowUnlockPrice();

  engine::Ref<engine::CanvasGroup> canvas_;
  engine::Ref<UIMenuSection> section_;
  engine::Ref<engine::RectTransform> crest_root_;
  std::vector<std::string> titans_;
  int current_titan_ = 0;
  float anim_value_ = 0.0f;
  engine::Tween anim_tweener_;
  bool is_first_time_ = false;
  engine::EventToken unlocked_token_ = 0;
  engine::EventToken failed_token_ = 0;
};

}  // namespace game
