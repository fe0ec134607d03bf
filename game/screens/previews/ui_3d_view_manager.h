#pragma once
// The 3D set behind the menu pages and its four cameras: the titans (Home), the egg and the
// incubator (Eggs) and the monster of the detail popup. Each page switches to its camera when
// shown; the set hides while a match is loaded.
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/foundation/singleton.h"
#include "game/screens/previews/ui_3d_camera.h"
#include "game/screens/previews/ui_3d_models.h"

namespace game {

class UI3DViewManager : public Singleton<UI3DViewManager> {
 public:
  enum class CAMERA_TYPE { INCUBATORS = 0, MONSTERS = 1, TITANS = 2 };

  engine::Ref<UI3DCamera> titansCamera;
  engine::Ref<engine::Camera> eggsCamera;
  engine::Ref<engine::Camera> incubatorCamera;
  engine::Ref<engine::Camera> monstersCamera;
  engine::Ref<UI3DTitans> titans;
  engine::Ref<UI3DEggs> eggs;
  engine::Ref<UI3DIncubator> incubators;
  engine::Ref<UI3DMonsters> monsters;

  UI3DCamera* Camera() const { return titansCamera.Get(); }
  UI3DTitans* Titans() const { return titans.Get(); }
  UI3DMonsters* Monsters() const { return monsters.Get(); }

  void Load();
  void ChangeCamera(CAMERA_TYPE type);
  void HideAllCameras();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetCameras(bool titans, bool eggs, bool incubator, bool monsters);
  bool loaded_ = false;
};

}  // namespace game
