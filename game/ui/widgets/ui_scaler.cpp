/*
 * UIScaler writes one shared factor in Awake, and each UILinkedScaler reads it once in Start, so a
 * later change does not reach scalers that have already started.
 */
#include "game/ui/widgets/ui_scaler.h"

#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"

namespace game {

namespace {
// Held as an engine service, so the factor belongs to the engine instance.
struct SharedScale : engine::EngineService {
  float value = 1.0f;
};
}  // namespace

float UIScaler::newScale() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Service<SharedScale>().value : 1.0f;
}

void UIScaler::SetNewScale(float scale) {
  engine::Engine::Require().Service<SharedScale>().value = scale;
}

float UIScaler::ScaleFor(float width, float height, float target) {
  if (height <= 0.0f || target <= 0.0f) return 1.0f;
  // For 1080 by 2400 and a target of 0.5625 the ratio is 0.45 and the factor 0.8.
  const float r = width / height;
  return r < target ? r / target : 1.0f;
}

void UIScaler::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("targetAspectRatio", targetAspectRatio);
}

void UIScaler::Awake() {
  SetNewScale(ScaleFor(static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()), targetAspectRatio));
}

void UILinkedScaler::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("scale", scale);
}

void UILinkedScaler::Start() {
  const float s = UIScaler::newScale();
  // A factor of 1 leaves the object's own local scale alone; the cases below overwrite it.
  if (s == 1.0f) return;
  switch (scale) {
    case SCALE::ALL:
      transform()->SetLocalScale({s, s, 1.0f});
      break;
    case SCALE::HORIZONTAL:
      transform()->SetLocalScale({s, 1.0f, 1.0f});
      break;
    case SCALE::VERTICAL:
      transform()->SetLocalScale({1.0f, s, 1.0f});
      break;
  }
}

}  // namespace game
