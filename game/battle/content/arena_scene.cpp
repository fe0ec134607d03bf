/*
 * Opens an arena's scene bundle additively and gives back what it changed when the content closes.
 * Content's load routine drives it: LoadAssetBundle starts the scene load, ProcessLoad collects
 * the roots and the material once that is over and hands the title-data record to LoadParams, and
 * ReleaseLoad undoes it all. The render settings are global, so the values from before the arena
 * wait in saved_lighting_ between LoadParams and ReleaseLoad.
 */
#include "game/battle/content/arena_scene.h"

#include <filesystem>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/render/renderer.h"
#include "game/services/title_manager.h"

namespace game {

std::vector<engine::GameObject*> ArenaScene::RootObjects() const {
  std::vector<engine::GameObject*> out;
  // References that test empty are skipped, so the result can be shorter than root_objects_.
  for (const auto& r : root_objects_)
    if (r) out.push_back(r.Get());
  return out;
}

std::shared_ptr<ContentOperation> ArenaScene::LoadAssetBundle() {
  const auto scenes = AssetBundle()->GetAllScenePaths();
  if (!AssetBundle()->isStreamedSceneAssetBundle() || scenes.empty()) {
    Fail("Can't load ArenaScene Content. " + AssetKey() + " is not a scene bundle.");
    return nullptr;
  }
  // Only the first scene path counts, and its bare file name is the scene name:
  // "Scenes/Lava.unity" gives "Lava". CloseBundle derives the name the same way, so the two must
  // stay in step.
  scene_name_ = std::filesystem::path(scenes.front()).stem().string();
  scene_load_ = engine::SceneManager::LoadSceneAsync(scene_name_, engine::LoadSceneMode::Additive);
  // The callbacks hold their own share of the operation, as ProcessLoad moves the member away.
  auto op = scene_load_;
  return std::make_shared<ContentOperation>(
      ContentOperation{[op] { return op->isDone; }, [op] { return op->progress; }});
}

bool ArenaScene::ProcessLoad(ContentOperation&) {
  auto op = std::move(scene_load_);
  engine::Scene* scene = engine::SceneManager::GetSceneByName(scene_name_);
  if (!op || op->failed || !scene) {
    Fail("Can't load ArenaScene Content. The scene \"" + scene_name_ + "\" of " + AssetKey() +
         " could not be opened.");
    return false;
  }
  root_objects_.clear();
  material_.reset();
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    root_objects_.emplace_back(root);
    if (!material_)
      if (auto* renderer = root->GetComponentInChildren<engine::Renderer>(true))
        material_ = renderer->sharedMaterial();
  }
  const TitleData* data = TitleManager::GetInstance().Data();
  const ArenaParams* found = data ? data->ArenaParams.Find(Name()) : nullptr;
  if (!found) {
    // Without its record the arena has no guardian and no lighting to play with.
    Fail("ArenaParams could not be found for \"" + Name() + "\" Arena");
    return false;
  }
  LoadParams(*found);
  return true;
}

void ArenaScene::LoadParams(const ArenaParams& arenaParams) {
  params_ = arenaParams;
  // Init runs on the copy, leaving the title data's own record alone.
  params_->MonsterProfile.Init(1);
  // Saved once only: a second call would otherwise record the arena's own light as the one to
  // restore.
  if (!saved_lighting_)
    saved_lighting_ = Lighting{
        engine::RenderSettings::ambientMode(), engine::RenderSettings::ambientSkyColor(),
        engine::RenderSettings::ambientEquatorColor(), engine::RenderSettings::ambientGroundColor(),
        engine::RenderSettings::ambientIntensity()};
  const auto& l = arenaParams.Lighting;
  engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
  engine::RenderSettings::SetAmbientSkyColor(l.SkyColor);
  engine::RenderSettings::SetAmbientEquatorColor(l.EquatorColor);
  engine::RenderSettings::SetAmbientGroundColor(l.GroundColor);
  engine::RenderSettings::SetAmbientIntensity(l.IndirectIntensity);
}

void ArenaScene::ReleaseLoad() {
  // A failed or cancelled load gets here too, possibly before LoadParams ran, and then there is no
  // lighting to restore.
  if (saved_lighting_) {
    engine::RenderSettings::SetAmbientMode(saved_lighting_->mode);
    engine::RenderSettings::SetAmbientSkyColor(saved_lighting_->sky);
    engine::RenderSettings::SetAmbientEquatorColor(saved_lighting_->equator);
    engine::RenderSettings::SetAmbientGroundColor(saved_lighting_->ground);
    engine::RenderSettings::SetAmbientIntensity(saved_lighting_->intensity);
    saved_lighting_.reset();
  }
  root_objects_.clear();
  material_.reset();
  params_.reset();
  scene_load_.reset();
}

}  // namespace game
