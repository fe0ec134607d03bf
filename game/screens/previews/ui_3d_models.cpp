/*
 * Fetches models from the content manager, clones them when they are loaded and hangs them under
 * roots in the scene. WhenModelLoaded is the common gate: it runs the callback at once or after
 * the load, so state the callback reads must be set before the call. Titans and monsters take
 * roots from a pool and line them up along x, while eggs and the display set place clones directly
 * under a transform. Callbacks that arrive late are filtered by handles and, for monsters, by a
 * load number.
 */
#include "game/screens/previews/ui_3d_models.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/content/model_content.h"
#include "game/foundation/extensions/scene_object_extensions.h"
#include "game/foundation/extensions/transform_extensions.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/previews/ui_3d_camera.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/monster_data.h"
#include "game/services/titan_data.h"
#include "game/services/titan_manager.h"

namespace game {

namespace {
void SetAnimated(engine::GameObject* model, bool on) {
  if (!model) return;
  for (auto* animator : model->GetComponentsInChildren<engine::Animator>(true))
    animator->SetEnabled(on);
}
}  // namespace

void WhenModelLoaded(ModelContent* content, const engine::Object* owner,
                     std::function<void(ModelContent*)> done) {
  // With null content the callback never runs, so callers may pass on a failed lookup unchecked.
  if (!content) return;
  if (content->IsLoaded()) {
    // This runs inside the caller's own call, before WhenModelLoaded returns.
    done(content);
    return;
  }
  // Subscribing comes before Load, so a load that completes inside the call is still heard.
  SubscribeOnce<ReplayingEvent<ILoader*>, ILoader*>(content->OnLoadCompleted(), owner,
                                                    [content, done](ILoader*) { done(content); });
  // A content that is already loading is not started again; several requests can wait on the same
  // load.
  if (!content->IsLoading()) content->Load();
}

engine::GameObject* PlaceModel(ModelContent* content, engine::Transform* place) {
  if (!content || !place) return nullptr;
  engine::GameObject* model = content->Instantiate(place->position(), place->rotation());
  if (!model) return nullptr;
  // The clone was made at the world pose of the place, and true keeps that pose through the
  // parenting.
  model->transform()->SetParent(place, true);
  SceneObjectExtensions::SetLayerRecursively(model, place->gameObject()->layer());
  return model;
}

// [SECTION] Model roots

void UI3DModelRoot::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("cameraLocator", cameraLocator);
  v.Field("root", root);
}

void UI3DModelRoot::SetModel(engine::GameObject* model) {
  if (!model) return;
  // Falls back to the component's own transform when no separate root is set.
  engine::Transform* place = ModelRoot();
  model->transform()->SetParent(place, false);
  // Whatever pose the clone had is dropped here, so the model lines up with its root exactly.
  TransformExtensions::Reset(model->transform());
  SceneObjectExtensions::SetLayerRecursively(model, place->gameObject()->layer());
}

// [SECTION] Titans

void UI3DTitans::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("rootPool", rootPool);
  v.Field("rootDistance", rootDistance);
}

void UI3DTitans::Load() {
  TitanManager& titans = TitanManager::GetInstance();
  // Every titan gets a root, owned or not; the subscription below starts the animation of those
  // unlocked later.
  for (TitanData* titan : titans.Titans()) LoadTitan(titan);
  titans.OnTitanUnlocked.Add(this, [this](TitanData* t) { OnTitanUnlocked(t); });
}

void UI3DTitans::LoadTitan(TitanData* titan) {
  if (!titan || !rootPool) return;
  const std::string code = titan->Profile.Properties.Code;
  UI3DModelRoot* root = rootPool->Get<UI3DModelRoot>();
  if (!root) return;
  // The position comes from the number of roots stored so far, so it must be read before this one
  // is added. With the default distance of 5, the third new titan finds two entries and stands at
  // x = 10.
  root->transform()->SetLocalPosition(
      {static_cast<float>(titan_roots_.size()) * rootDistance, 0.0f, 0.0f});
  titan_roots_[code] = root;
  ContentManager* contents = ContentManager::GetInstance();
  auto* content = contents ? contents->GetContent<TitanModel>(code) : nullptr;
  // The load may outlast the root, so the callback checks a handle and gives up when the root is
  // gone.
  engine::Ref<UI3DModelRoot> rootRef(root);
  const bool animated = titan->IsAvailable();
  WhenModelLoaded(content, this, [this, rootRef, code, animated](ModelContent* loaded) {
    if (!rootRef) return;
    engine::GameObject* model = PlaceModel(loaded, rootRef->ModelRoot());
    if (!model) return;
    // Titans that are not available stand still, with their animators disabled.
    SetAnimated(model, animated);
    rootRef->SetModel(model);
    titan_models_[code] = model;
  });
}

void UI3DTitans::OnTitanUnlocked(TitanData* titan) {
  if (!titan) return;
  // An unknown code yields a null model, which SetAnimated ignores.
  SetAnimated(ModelOf(titan->Profile.Properties.Code), true);
}

UI3DModelRoot* UI3DTitans::RootOf(const std::string& titanCode) const {
  // Null covers both a code never stored and a root that has since been destroyed.
  auto it = titan_roots_.find(titanCode);
  return it == titan_roots_.end() ? nullptr : it->second.Get();
}

engine::GameObject* UI3DTitans::ModelOf(const std::string& titanCode) const {
  auto it = titan_models_.find(titanCode);
  return it == titan_models_.end() ? nullptr : it->second.Get();
}

void UI3DTitans::Select(const std::string& titanCode, bool fade) {
  UI3DModelRoot* root = RootOf(titanCode);
  if (!root) {
    GameDebug::LogWarning("There is no titan with {0} code.", titanCode);
    return;
  }
  if (UI3DViewManager* manager = UI3DViewManager::GetInstance())
    if (UI3DCamera* camera = manager->Camera()) camera->MoveTo(root, fade);
}

// [SECTION] The detail popup's monster

void UI3DMonsters::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("rootPool", rootPool);
  v.Field("rootDistance", rootDistance);
}

void UI3DMonsters::LoadMonster(MonsterData* monster) {
  if (!monster || !rootPool) return;
  monster_data_ = monster;
  // Roots are taken from the pool here and given back in UnloadMonster, so each load should be
  // paired with an unload of the same code.
  UI3DModelRoot* root = rootPool->Get<UI3DModelRoot>();
  if (!root) return;
  root->transform()->SetLocalPosition(
      {static_cast<float>(monster_roots_.size()) * rootDistance, 0.0f, 0.0f});
  monster_roots_[monster->Code()] = root;
  root_ = root;
  ContentManager* contents = ContentManager::GetInstance();
  model_ = contents ? contents->GetContent<MonsterModel>(monster->Code()) : nullptr;
  // The number is raised and copied before the request because ModelLoaded may run immediately. It
  // also reads root_, model_ and monster_data_, which is why they are set above.
  const std::uint64_t load = ++load_;
  WhenModelLoaded(model_, this, [this, load](ModelContent*) { ModelLoaded(load); });
}

void UI3DMonsters::ModelLoaded(std::uint64_t load) {
  // Unloaded (or another monster asked for) before the model arrived: nothing to show.
  if (load != load_ || !root_ || !model_ || !monster_data_) return;
  engine::GameObject* model =
      model_->Instantiate(root_->ModelRoot()->position(), root_->ModelRoot()->rotation());
  if (!model) return;
  model_instance_ = model;
  // These parts of the battle model are switched off for the preview; a model without them is
  // fine.
  for (const char* hidden : {"{audio}", "{skill}"})
    if (engine::Transform* child = model->transform()->Find(hidden))
      child->gameObject()->SetActive(false);
  // The projectile root is looked for at any depth below the model.
  if (engine::Transform* projectiles =
          TransformExtensions::FindChildRecursive(model->transform(), "{projectileroot}"))
    projectiles->gameObject()->SetActive(false);
  SetAnimated(model, monster_data_->IsAvailable());
  root_->SetModel(model);
}

void UI3DMonsters::UnloadMonster(const std::string& monsterCode) {
  // Makes a pending load stale. If load 3 is still on its way, load_ becomes 4 and ModelLoaded(3)
  // returns without placing anything.
  ++load_;
  if (ContentManager* contents = ContentManager::GetInstance())
    if (auto* content = contents->GetContent<MonsterModel>(monsterCode)) content->Unload();
  auto it = monster_roots_.find(monsterCode);
  if (it != monster_roots_.end()) {
    if (UI3DModelRoot* root = it->second.Get(); root && rootPool) rootPool->Return(root);
    // Removing the entry also frees its place in the row: after loading and unloading a single
    // monster, the next one is again at x = 0.
    monster_roots_.erase(it);
  }
  // The model hangs under the root just returned to the pool, so it is destroyed here to keep it
  // from showing up with the root's next user.
  if (engine::GameObject* model = model_instance_.Get()) engine::World::Require().Destroy(model);
  model_instance_ = engine::Ref<engine::GameObject>();
}

// [SECTION] Eggs, incubators and the display set

void UI3DEggs::Load() {
  ContentManager* contents = ContentManager::GetInstance();
  auto* content = contents ? contents->GetContent<EggModel>("common") : nullptr;
  // Shared with UI3DIncubator, which changes only the Placed hook. The hook runs after model_ is
  // stored and never receives null.
  WhenModelLoaded(content, this, [this](ModelContent* loaded) {
    engine::GameObject* model = PlaceModel(loaded, transform());
    if (!model) return;
    model_ = model;
    Placed(model);
  });
}

void UI3DIncubator::Placed(engine::GameObject* model) {
  // A model without children is left as it is.
  if (model->transform()->childCount() > 0)
    model->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void UI3DView::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("titanRoot", titanRoot);
}

void UI3DView::Load() {
  // The names are content keys, looked up in the same way as titan codes.
  for (const char* name : {"human", "forest", "mechanical", "night"}) LoadTitan(name);
}

void UI3DView::LoadTitan(const std::string& name) {
  ContentManager* contents = ContentManager::GetInstance();
  auto* content = contents ? contents->GetContent<TitanModel>(name) : nullptr;
  // The callback copies this handle, so the place may be destroyed during the load without harm.
  engine::Ref<engine::Transform> place = titanRoot;
  WhenModelLoaded(content, this, [place](ModelContent* loaded) {
    if (place) PlaceModel(loaded, place.Get());
  });
}

}  // namespace game
