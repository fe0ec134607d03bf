/*
 * Prepares the UI at start-up and answers questions about crests and pointers afterwards. Init
 * builds the map from kinds to sprite names and queues a load stage that reads the configuration.
 * The crest getters walk that map and resolve the sprites on demand, so they find nothing before
 * Init has run. The pointer queries keep no state and read the current input on each call.
 */
#include "game/ui/ui_manager.h"

#include "engine/render/sprite.h"
#include "engine/runtime/engine.h"
#include "engine/ui/event_system.h"
#include "game/data/config.h"
#include "game/screens/overlays/ui_load_screen.h"

namespace game {

void UIManager::Fields(engine::FieldVisitor& v) {
  GameController::Fields(v);
  v.Field("crests", crests);
  v.Field("crestAtlas", crestAtlas);
}

void UIManager::Init() {
  if (UILoadScreen* screen = Singleton<UILoadScreen>::GetInstance()) screen->LinkToLoaderManager();
  SetLoadWeight(5);
  AddLoadStage([this](LoadStage& s) { LoadConfigVars(s); }, 1);
  // A repeated Init rebuilds the map instead of adding to it.
  crest_feature_map_.clear();
  for (const std::string& name : crests) {
    std::string kind = name;
    // Removes every occurrence, searching from the start each time: "crest_Human" becomes "Human",
    // the text ParseFeatures receives.
    for (auto at = kind.find("crest_"); at != std::string::npos; at = kind.find("crest_"))
      kind.erase(at, 6);
    auto features = ParseFeatures(kind);
    if (!features) {
      // A misnamed sprite would stop the loader's start-up; it is skipped instead.
      LogError("Crest sprite '{0}' names no kind; it is skipped", name);
      continue;
    }
    // When two sprites name the same kind, the later name wins but keeps the earlier one's place.
    // That order decides which crest GetCrest returns.
    auto it = std::find_if(crest_feature_map_.begin(), crest_feature_map_.end(),
                           [&](const auto& e) { return e.first == *features; });
    if (it != crest_feature_map_.end())
      it->second = name;
    else
      crest_feature_map_.emplace_back(*features, name);
  }
  InitCompleted();
}

// Completes the stage with or without a configuration, so a scene lacking one still loads, with
// the animation time and debug flag left as they were.
void UIManager::LoadConfigVars(LoadStage& stage) {
  Config* config = Config::GetInstance();
  if (!config) {
    LogError("No configuration loader in the scene: window animations use {0} s",
             DEFAULT_ANIM_TIME());
  } else {
    // The accessor returns a reference, so this sets the value shared by everything that reads
    // UIAnimationDefaults.
    DEFAULT_ANIM_TIME() = config->Var("ui_anim_time").ToFloat();
    if (DEFAULT_ANIM_TIME() == 0.0f)
      LogWarning(
          "The configuration gives no usable \"ui_anim_time\": every window changes without "
          "animation");
      // Development builds follow the configuration's "debug" var; release builds are never in
      // debug.
#ifdef NDEBUG
    constexpr bool kDevelopmentBuild = false;
#else
    constexpr bool kDevelopmentBuild = true;
#endif
    is_debug_ = kDevelopmentBuild && config->Var("debug").ToBool();
  }
  stage.Complete();
}

const engine::Sprite* UIManager::FindCrest(const std::string& name) const {
  engine::SpriteLibrary& library = engine::Sprites::library();
  engine::SpriteLibrary::Lookup result;
  std::shared_ptr<const engine::Sprite> sprite;
  if (!crestAtlas.empty()) sprite = library.TryFind(crestAtlas, name, &result);
  if (!sprite) sprite = library.TryFind({}, name, &result);
  // The insert succeeds only the first time, so each missing name is logged once however often it
  // is requested.
  if (!sprite && missing_crests_.insert(name).second)
    LogError("Crest sprite '{0}' is neither in atlas '{1}' nor loaded on its own", name,
             crestAtlas);
  // The caller gets no ownership: the local shared pointer ends here, so the sprite lives only as
  // long as something else holds it.
  return sprite.get();
}

// A matching kind whose sprite is missing adds a null entry, so callers must check each element.
std::vector<const engine::Sprite*> UIManager::GetCrests(Features features) const {
  std::vector<const engine::Sprite*> out;
  for (const auto& [kind, name] : crest_feature_map_)
    if (HasAll(features, kind)) out.push_back(FindCrest(name));
  return out;
}

const engine::Sprite* UIManager::GetCrest(Features features) const {
  auto all = GetCrests(features);
  return all.empty() ? nullptr : all.front();
}

int UIManager::PointerCount() const {
  int n = 0;
  for (const auto& t : engine::Input::touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) ++n;
  // A held left button counts as one more pointer: two active touches plus the button give 3.
  if (engine::Input::GetMouseButton(0)) ++n;
  return n;
}

bool UIManager::IsPointerOverUI() const {
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) return false;
  for (const auto& t : engine::Input::touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled &&
        es->IsPointerOverGameObject(t.fingerId))
      return true;
  // The mouse is asked about as pointer -1, and only while its button is held; hovering alone does
  // not count.
  return engine::Input::GetMouseButton(0) && es->IsPointerOverGameObject(-1);
}

}  // namespace game
