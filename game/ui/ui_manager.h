#pragma once
// The UI's start-up loader and service point: links the loading window to the loader manager,
// reads the UI settings of the configuration ("ui_anim_time", "debug") and keeps the crest
// sprites of the monster and titan kinds.
#include <set>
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

  // Crest sprite names ("crest_Human", ...) and the atlas they are in. The map from kinds to
  // crests is built from the names at start-up, before any atlas need be loaded; the sprites are
  // looked up when a crest is asked for (the atlas loads on that first use), in `crestAtlas`
  // first, then among the sprites loaded or registered by name.
  std::vector<std::string> crests;
  std::string crestAtlas = "Crests";

  std::vector<const engine::Sprite*> GetCrests(Features features) const;
  const engine::Sprite* GetCrest(Features features) const;
  // Each kind with the name of its crest sprite, in the order of `crests`.
  const std::vector<std::pair<Features, std::string>>& crestFeatureMap() const {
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
  const engine::Sprite* FindCrest(const std::string& name) const;
  std::vector<std::pair<Features, std::string>> crest_feature_map_;
  mutable std::set<std::string, std::less<>> missing_crests_;  // reported once each
  bool is_debug_ = false;
};

}  // namespace game
