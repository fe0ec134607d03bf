#pragma once
// The models of the menu's 3D set: the roots that hold one model each with the place a camera
// frames it from, the titans side by side, the monster of the detail popup, and the egg and
// incubator of the eggs page. Models come from their contents; a content that is not loaded
// yet is loaded first, and the model appears when the load completes.
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "game/foundation/pools/pooleable_behaviour.h"

namespace game {

class MonsterData;
class MonsterModel;
class ModelContent;
class TitanData;

class UI3DModelRoot : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> cameraLocator;
  engine::Ref<engine::Transform> root;

  engine::Transform* CameraLocator() const { return cameraLocator.Get(); }
  engine::Transform* ModelRoot() const { return root ? root.Get() : transform(); }
  // Places the model under the root with a reset local transform and the root's layer.
  void SetModel(engine::GameObject* model);

  void Fields(engine::FieldVisitor& v) override;
};

class UI3DTitans : public engine::MonoBehaviour {
 public:
  engine::Ref<PooleableBehaviour> rootPool;
  float rootDistance = 5.0f;

  void Load();
  void LoadTitan(TitanData* titan);
  // Frames the titan's root with the titans' camera; an unknown code only warns.
  void Select(const std::string& titanCode, bool fade);
  UI3DModelRoot* RootOf(const std::string& titanCode) const;
  engine::GameObject* ModelOf(const std::string& titanCode) const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnTitanUnlocked(TitanData* titan);
  std::map<std::string, engine::Ref<UI3DModelRoot>> titan_roots_;
  std::map<std::string, engine::Ref<engine::GameObject>> titan_models_;
};

class UI3DMonsters : public engine::MonoBehaviour {
 public:
  engine::Ref<PooleableBehaviour> rootPool;
  float rootDistance = 5.0f;

  void LoadMonster(MonsterData* monster);
  void UnloadMonster(const std::string& monsterCode);
  engine::GameObject* ModelInstance() const { return model_instance_.Get(); }
  UI3DModelRoot* Root() const { return root_.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ModelLoaded(std::uint64_t load);
  std::map<std::string, engine::Ref<UI3DModelRoot>> monster_roots_;
  MonsterModel* model_ = nullptr;
  MonsterData* monster_data_ = nullptr;
  engine::Ref<UI3DModelRoot> root_;
  engine::Ref<engine::GameObject> model_instance_;
  // Counts loads, so a load that completes after its monster was unloaded is dropped.
  std::uint64_t load_ = 0;
};

// The egg model "common" at this component's place and layer.
class UI3DEggs : public engine::MonoBehaviour {
 public:
  virtual void Load();
  engine::GameObject* Model() const { return model_.Get(); }

 protected:
  virtual void Placed(engine::GameObject*) {}
  engine::Ref<engine::GameObject> model_;
};

// The same model as an incubator: its first child (the egg itself) hidden.
class UI3DIncubator : public UI3DEggs {
 protected:
  void Placed(engine::GameObject* model) override;
};

// The four titans at one root (a display set no code loads by itself).
class UI3DView : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> titanRoot;
  void Load();
  void LoadTitan(const std::string& name);
  void Fields(engine::FieldVisitor& v) override;
};

// Calls `done` with the content once it is loaded (at once when it already is); the call is
// dropped when `owner` is destroyed first.
void WhenModelLoaded(ModelContent* content, const engine::Object* owner,
                     std::function<void(ModelContent*)> done);
// A clone of the content's model at `place`, parented under it with its layer.
engine::GameObject* PlaceModel(ModelContent* content, engine::Transform* place);

}  // namespace game
