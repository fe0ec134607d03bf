#pragma once
// The UI's start-up loader and service point: links the loading window to the loader manager,
// reads the UI settings of the configuration ("ui_anim_time", "debug") and keeps the crest
// sprites of the monster and titan kinds.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"
#include "game/foundation/game_debug.h"
#include "game/services/features.h"
#include "game/ui/windows/ui_base_window.h"

namespace game {

class UIManager : public GameController<UIManager> {
 public:
  // Seconds: 0.75 until the configuration stage sets it.
  static float& DEFAULT_ANIM_TIME() { return UIAnimationDefaults::DEFAULT_ANIM_TIME(); }

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::UI; }

  // Crest sprite names ("crest_Human", ...), looked up in the sprite atlases.
  std::vector<std::string> crests;

  std::vector<const engine::Sprite*> GetCrests(Features features) const;
  const engine::Sprite* GetCrest(Features features) const;
  const std::vector<std::pair<Features, const engine::Sprite*>>& crestFeatureMap() const {
    return crest_feature_map_;
  }
  bool IsPointerOverUI() const;
  int PointerCount() const;
  bool IsDebug() const { return is_debug_; }
  void SetIsDebug(bool v) { is_debug_ = v; }

  void Init() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void LoadConfigVars(LoadStage& stage);
  std::vector<std::pair<Features, const engine::Sprite*>> crest_feature_map_;
  bool is_debug_ = false;
};

}  // namespace game
