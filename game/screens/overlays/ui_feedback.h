#pragma once
// The feedback form: the player types a short message that is posted as a card, titled with
// the player's backend id, to a list of the card-board service. The form connects as soon as
// it starts, sends once, thanks the player and closes itself 2 s later; close dismisses it.
// A send waits for the connection still being made (or makes it again after a failed one),
// and one upload runs at a time.
//
// The service's address, key and token, the board and the list are settings of the form's
// template, empty in the game: the key and token are credentials, used only to build the
// client, never shown or logged. The card's title and text are bounded in length and carry no
// control characters (the text keeps its line breaks).
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace game {

namespace TrelloAPI {
class Trello;
}

class UIFeedback : public engine::MonoBehaviour {
 public:
  static constexpr const char* TemplateName = "Screens/FeedbackPopup";
  static constexpr std::size_t MinLength = 3;        // UTF-16 units
  static constexpr std::size_t MaxTitleLength = 64;  // code points
  static constexpr std::size_t MaxTextLength = 2000;
  static constexpr float ThanksTime = 2.0f;

  std::string trelloUrl;
  std::string trelloKey;
  std::string trelloToken;
  std::string boardName;
  std::string listName;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::GameObject> succesfulGroup;

  void InputChanged(const std::string& input);
  void SendFeedback();
  const std::string& feedback() const { return feedback_; }

  // At most `maxCodePoints` code points of `text` without control characters (line breaks
  // kept when `keepLineBreaks`); invalid UTF-8 bytes are dropped.
  static std::string Clean(const std::string& text, std::size_t maxCodePoints, bool keepLineBreaks);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Connect();
  engine::Routine Upload();
  // Set once the board and its lists were read.
  std::shared_ptr<TrelloAPI::Trello> trello_;
  bool connecting_ = false;
  bool uploading_ = false;
  std::string feedback_;
};

}  // namespace game
