/*
 * Small independent components that react to being enabled, to a click or to a phase by changing
 * sibling order, playing a sound or switching objects on and off.
 */
#include "game/ui/widgets/ui_scene_behaviours.h"

#include <algorithm>

namespace game {

void UIBringToFront::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("root", root);
}

void UIBringToFront::Awake() {
  if (!root) root = transform();
}

void UIBringToFront::OnEnable() {
  engine::Transform* r = root.Get();
  // With root left at its default, the own transform, nothing is reparented and the object only
  // moves to the end of its siblings.
  if (r && r != transform() && transform()->parent() != r) transform()->SetParent(r, false);
  transform()->SetAsLastSibling();
}

void UIPlaySound::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("source", source);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
}

void UIPlaySound::OnPointerClick(engine::PointerEventData&) {
  // An unset source falls back to one on this object.
  engine::AudioSource* s = source ? source.Get() : GetComponent<engine::AudioSource>();
  if (!s) return;
  // Out-of-range settings are limited: a pitch of 3 plays at 2.
  s->SetPitch(std::clamp(pitch, 0.0f, 2.0f));
  s->SetVolume(std::clamp(volume, 0.0f, 1.0f));
  s->Play();
}

void UIButtonActivate::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("target", target);
  v.Field("state", state);
  v.Field("toggleMode", toggleMode);
}

void UIButtonActivate::OnPointerClick(engine::PointerEventData&) {
  engine::GameObject* t = target.Get();
  if (!t) return;
  // In toggle mode state is ignored.
  t->SetActive(toggleMode ? !t->activeSelf() : state);
}

void ActivateOn::ActivableObject::Fields(engine::FieldVisitor& v) {
  v.Field("phase", phase);
  v.Field("target", target);
  v.Field("status", status);
}

void ActivateOn::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("targets", targets);
}

void ActivateOn::Apply(Phase phase) {
  // Records apply in list order, so for one target and phase the last one wins.
  for (const ActivableObject& record : targets)
    if (record.phase == phase)
      if (engine::GameObject* t = record.target.Get()) t->SetActive(record.status);
}

}  // namespace game
