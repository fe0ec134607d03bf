#pragma once
// The display-name popup: a name of 3 to 25 UTF-16 units, without control characters, enables
// accept; accepting stores it on the backend and closes the popup. Made by the Home page's
// name button, or by the player data when the account has no name yet (then it cannot be
// closed).
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace game {

class UIPlayerNameSelector : public engine::MonoBehaviour {
 public:
  static constexpr const char* TemplateName = "Screens/NameInputScreen";
  static constexpr int MinLength = 3;
  static constexpr int MaxLength = 25;

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> closeButton;

  const std::string& PlayerName() const { return player_name_; }
  void EndEdit(const std::string& name);
  void SetNewName();
  void OnCloseClicked();
  void HideCloseButton();

  // The text without control characters, and its length in UTF-16 units (-1: not UTF-8).
  static std::string StripControlCharacters(std::string_view text);
  static int Utf16Length(std::string_view text);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void SetButtons(bool interactable);
  std::string player_name_;
};

}  // namespace game
