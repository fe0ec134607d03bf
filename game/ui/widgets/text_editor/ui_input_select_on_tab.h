#pragma once
// Moves the focus between text input fields with the Tab key, in the order of their tab
// indexes within a named group (equal indexes keep their joining order), wrapping from the last
// active field to the first. Fields of other groups are never reached. Groups are shared by the
// whole run; members that were destroyed drop out when the next member joins.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "engine/runtime/input.h"

namespace engine {
class InputField;
}

namespace game {

class UIInputSelectOnTab : public engine::MonoBehaviour {
 public:
  engine::KeyCode keyCode = engine::KeyCode::Tab;
  std::string groupName = "default";
  int tabIndex = 0;

  engine::InputField* Field() const { return input_field_.Get(); }
  // Focuses the next active member after the one whose field is selected now.
  void Select();

  // The members of a group in tab order (live ones only).
  static std::vector<UIInputSelectOnTab*> Group(const std::string& name);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  static std::map<std::string, std::vector<engine::Ref<UIInputSelectOnTab>>>& InputGroups();

  engine::Ref<engine::InputField> input_field_;
  std::uint64_t focused_frame_ = ~std::uint64_t{0};
};

}  // namespace game
