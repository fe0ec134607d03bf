/*
 * Starts the loading of the set once and decides which of its cameras draw. ChangeCamera and
 * HideAllCameras both go through SetCameras, which writes every switch on each call, so no camera
 * stays on from the page before. Match events hide and show the whole object without touching
 * those switches.
 */
#include "game/screens/previews/ui_3d_view_manager.h"

#include "engine/render/camera.h"
#include "game/battle/match/game_manager.h"
#include "game/screens/previews/ui_3d_camera.h"
#include "game/screens/previews/ui_3d_models.h"

namespace game {

void UI3DViewManager::Fields(engine::FieldVisitor& v) {
  Singleton::Fields(v);
  v.Field("titansCamera", titansCamera);
  v.Field("eggsCamera", eggsCamera);
  v.Field("incubatorCamera", incubatorCamera);
  v.Field("monstersCamera", monstersCamera);
  v.Field("titans", titans);
  v.Field("eggs", eggs);
  v.Field("incubators", incubators);
  v.Field("monsters", monsters);
}

void UI3DViewManager::Load() {
  // The menu asks once the contents are ready; a second call would place every model twice.
  if (loaded_) return;
  loaded_ = true;
  // The monster holder is not loaded here: its model depends on which monster is asked for through
  // LoadMonster.
  if (UI3DTitans* t = titans.Get()) t->Load();
  if (UI3DEggs* e = eggs.Get()) e->Load();
  if (UI3DIncubator* i = incubators.Get()) i->Load();
  if (GameManager* match = GameManager::GetInstance()) {
    // Only the object is switched off, so the page's camera choice still stands when the match
    // finishes.
    match->OnGameLoaded.Add(this, [this](GameManager*) { gameObject()->SetActive(false); });
    match->OnGameFinished.Add(this, [this](GameManager*) { gameObject()->SetActive(true); });
  }
}

void UI3DViewManager::SetCameras(bool titansOn, bool eggsOn, bool incubatorOn, bool monstersOn) {
  // This one is reached through UI3DCamera, whose camera handle is null until its Awake has run;
  // the switch is skipped in that case.
  if (UI3DCamera* c = titansCamera.Get())
    if (engine::Camera* camera = c->ViewCamera()) camera->SetEnabled(titansOn);
  if (engine::Camera* c = eggsCamera.Get()) c->SetEnabled(eggsOn);
  if (engine::Camera* c = incubatorCamera.Get()) c->SetEnabled(incubatorOn);
  if (engine::Camera* c = monstersCamera.Get()) c->SetEnabled(monstersOn);
}

void UI3DViewManager::ChangeCamera(CAMERA_TYPE type) {
  switch (type) {
    case CAMERA_TYPE::TITANS:
      SetCameras(true, false, false, false);
      break;
    case CAMERA_TYPE::MONSTERS:
      SetCameras(false, false, false, true);
      break;
    case CAMERA_TYPE::INCUBATORS:
      // The only type with two cameras on, as the egg and the incubator are shown together.
      SetCameras(false, true, true, false);
      break;
  }
}

void UI3DViewManager::HideAllCameras() {
  SetCameras(false, false, false, false);
}

}  // namespace game
