/*
 * Keeps the on/off state of toggles and, through their group, the rule that one toggle is on at a
 * time. Clicks, submits and the public setters all end in Toggle::Set, which stores the state,
 * lets an active group react and then raises the event. A group acts only on toggles registered
 * with it; they register in OnEnable or SetGroup and leave in OnDisable.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.Get() == group) return;
  if (auto* old = group_.Get()) old->UnregisterToggle(this);
  group_ = Ref<ToggleGroup>(group);
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (group && IsActive()) {
    group->RegisterToggle(this);
    if (is_on_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  if (auto* g = group_.Get()) {
    g->RegisterToggle(this);
    if (is_on_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (auto* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool on, bool sendCallback) {
  if (is_on_ == on) return;
  is_on_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // The new state is stored before the group is asked: AnyTogglesOn must see this toggle as off
    // to know whether it was the last one, and as on so that switching the others off is not
    // refused. Their events come before this toggle's own.
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      is_on_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  if (is_on_ != on && !on) return;  // switch-off refused: nothing changed
  if (sendCallback) onValueChanged.Invoke(is_on_);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
  InternalToggle();
}

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("isOn", is_on_);
  v.Field("graphic", graphic);
  v.Field("group", group_);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  Ref<Toggle> ref(toggle);
  if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase(toggles_, Ref<Toggle>(toggle));
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Listeners may add or remove toggles during the loop, so it walks a copy.
  auto copy = toggles_;
  for (auto& t : copy) {
    if (!t || t.Get() == toggle) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.Get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto active = ActiveToggles();
  return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last toggle back on.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (auto& t : copy) {
    if (!t) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  // Dead references go first, so that front() below is a live toggle.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    NotifyToggleOn(toggles_.front().Get());
  }
}

void ToggleGroup::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine
