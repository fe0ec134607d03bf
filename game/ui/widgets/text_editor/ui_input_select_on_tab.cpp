/*
 * Hands the keyboard focus round a named group of input fields. Awake enters each component into a
 * map held per world and keeps the group sorted. Update watches for the key while its own field is
 * focused and calls Select, which filters the group down to usable members and activates the one
 * after the selected field. Select also stamps the frame number on the member it focuses, which is
 * how that member's Update recognizes the key press that brought the focus.
 */
#include "game/ui/widgets/text_editor/ui_input_select_on_tab.h"

#include <algorithm>
#include <map>

#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/runtime/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace game {

struct UIInputSelectOnTab::WorldGroups {
  std::map<std::string, std::vector<engine::Ref<UIInputSelectOnTab>>> byName;
};

void UIInputSelectOnTab::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("keyCode", keyCode);
  v.Field("groupName", groupName);
  v.Field("tabIndex", tabIndex);
}

void UIInputSelectOnTab::Awake() {
  input_field_ = GetComponent<engine::InputField>();
  engine::World* world = this->world();
  if (!world) return;
  // The group is joined under the name held at this moment, and sorting happens only when a member
  // joins. Changing groupName later does not move the member, and a new tabIndex takes effect at
  // the next join.
  auto& members = engine::WorldLocal<WorldGroups>(*world).byName[groupName];
  // Dead references have to go before the sort, whose comparison dereferences every member.
  std::erase_if(members, [](const auto& m) { return !m; });
  if (std::find(members.begin(), members.end(), this) == members.end()) members.emplace_back(this);
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a->tabIndex < b->tabIndex; });
}

std::vector<UIInputSelectOnTab*> UIInputSelectOnTab::Group(const std::string& name) {
  return Members(engine::World::Current(), name);
}

// Looks up without creating anything: no world, no groups yet or an unknown name gives an empty
// list. Members destroyed since the last join are skipped.
std::vector<UIInputSelectOnTab*> UIInputSelectOnTab::Members(const engine::World* world,
                                                             const std::string& name) {
  std::vector<UIInputSelectOnTab*> out;
  const auto* groups = world ? engine::FindWorldLocal<WorldGroups>(*world) : nullptr;
  if (!groups) return out;
  auto it = groups->byName.find(name);
  if (it == groups->byName.end()) return out;
  for (const auto& m : it->second)
    if (UIInputSelectOnTab* member = m.Get()) out.push_back(member);
  return out;
}

void UIInputSelectOnTab::Update() {
  const engine::InputField* field = input_field_.Get();
  if (!field || !field->isFocused() || !engine::Input::GetKeyDown(keyCode)) return;
  // A field focused by this very key press waits for the next one: fields take the focus at
  // once, so the next member's own update in this frame would otherwise pass it on again.
  if (focused_frame_ == engine::Time::frameCount()) return;
  Select();
}

void UIInputSelectOnTab::Select() {
  std::vector<UIInputSelectOnTab*> active;
  for (UIInputSelectOnTab* m : Members(world(), groupName)) {
    const engine::InputField* f = m->Field();
    if (m->gameObject()->activeInHierarchy() && f && f->enabled()) active.push_back(m);
  }
  const engine::EventSystem* events = engine::EventSystem::current();
  const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // Select starts from the event system's selected object, so without one, or when it belongs to
  // no active member, the focus stays where it is.
  if (!selected) return;
  for (std::size_t i = 0; i < active.size(); ++i) {
    if (active[i]->Field()->gameObject() != selected) continue;
    // The remainder wraps the end round: with three active members, index 2 leads to (2 + 1) % 3 =
    // 0. A lone member activates its own field again.
    UIInputSelectOnTab* next = active[(i + 1) % active.size()];
    next->focused_frame_ = engine::Time::frameCount();
    next->Field()->ActivateInputField();
    return;
  }
}

}  // namespace game
