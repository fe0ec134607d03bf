#pragma once
// Moves the focus between text input fields with the Tab key, in the order of their tab
// indexes within a named group (equal indexes keep their joining order), wrapping from the last
// active field to the first. Fields of other groups are never reached. Groups are kept per world
// (each engine has its own forms); members that were destroyed drop out when the next member
// joins.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "engine/runtime/input.h"

namespace engine {
class InputField;
class World;
}  // namespace engine

namespace game {

class UIInputSelectOnTab : public engine::MonoBehaviour {
 public:
  engine::KeyCode keyCode = engine::KeyCode::Tab;
  std::string groupName = "default";
  int tabIndex = 0;

  engine::InputField* Field() const { return input_field_.Get(); }
  // Focuses the next active member after the one whose field is selected now.
  void Select();

  // The members of a group of the current world in tab order (live ones only).
  static std::vector<UIInputSelectOnTab*> Group(const std::string& name);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The tab groups of one world, by name.
  struct WorldGroups;
  static std::vector<UIInputSelectOnTab*> Members(const engine::World* world,
                                                  const std::string& name);

  engine::Ref<engine::InputField> input_field_;
  std::uint64_t focused_frame_ = ~std::uint64_t{0};
};

}  // namespace game
