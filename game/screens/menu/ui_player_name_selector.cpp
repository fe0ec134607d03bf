/*
 * Turns what the player types into a checked display name and sends it to the backend. Text events
 * from the input field run through EndEdit, which leaves either an accepted name or an empty
 * string in player_name_ and switches the accept button to match. SetNewName sends that stored
 * name; success copies the answer into the player data and destroys the popup, while an error
 * gives the buttons back for another try.
 */
#include "game/screens/menu/ui_player_name_selector.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "game/services/backend_session.h"
#include "game/services/player_data_manager.h"
#include "game/services/playfab_manager.h"

namespace game {

namespace {
// Bytes of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  return 0;
}
}  // namespace

// Works on bytes: tab, newline and DEL go, and "A\tb" becomes "Ab". The pair 0xC2 0x85 is dropped
// whole, while 0xC2 0xA9 is kept, its second byte copied on the next pass.
std::string UIPlayerNameSelector::StripControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) continue;
    // C1 controls (U+0080..U+009F) are encoded as 0xC2 0x80..0x9F.
    if (c == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) {
        // Skips the second byte too; left behind, it would be a stray continuation byte that makes
        // Utf16Length return -1.
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

int UIPlayerNameSelector::Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
    // The zero test also keeps the loop moving, since a step of 0 would never end. A sequence cut
    // off by the end of the text fails as well.
    if (n == 0 || i + n > text.size()) return -1;
    units += n == 4 ? 2 : 1;  // characters beyond the basic plane take a surrogate pair
    i += n;
  }
  return units;
}

void UIPlayerNameSelector::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("inputField", inputField);
  v.Field("acceptButton", acceptButton);
  v.Field("closeButton", closeButton);
}

void UIPlayerNameSelector::Awake() {
  player_name_.clear();
  if (engine::Button* accept = acceptButton.Get()) {
    accept->SetInteractable(false);
    accept->onClick.AddListener(this, [this] { SetNewName(); });
  }
  if (engine::Button* close = closeButton.Get())
    close->onClick.AddListener(this, [this] { OnCloseClicked(); });
  if (engine::InputField* field = inputField.Get()) {
    field->onEndEdit.AddListener(this, [this](const std::string& t) { EndEdit(t); });
    field->onValueChanged.AddListener(this, [this](const std::string& t) { EndEdit(t); });
  }
}

// Serves both each change and the end of editing, so the button follows the typing. A length of -1
// fails the MinLength test, so malformed text needs no check of its own.
void UIPlayerNameSelector::EndEdit(const std::string& name) {
  const std::string clean = StripControlCharacters(name);
  const int length = Utf16Length(clean);
  const bool valid = !clean.empty() && length >= MinLength && length <= MaxLength;
  player_name_ = valid ? clean : std::string();
  if (engine::Button* accept = acceptButton.Get()) accept->SetInteractable(valid);
}

void UIPlayerNameSelector::SetButtons(bool interactable) {
  if (engine::Button* accept = acceptButton.Get()) accept->SetInteractable(interactable);
  if (engine::Button* close = closeButton.Get()) close->SetInteractable(interactable);
}

void UIPlayerNameSelector::SetNewName() {
  if (player_name_.empty()) return;
  // Both buttons stay off while the request runs, so it cannot be sent twice. The offline and
  // error paths must switch them on again.
  SetButtons(false);
  PlayFabManager* backend = PlayFabManager::GetInstance();
  if (!backend || backend->IsOffline()) {
    SetButtons(true);
    return;
  }
  // The answer may come after the popup is gone: it holds a handle, not the popup.
  engine::Ref<UIPlayerNameSelector> self(this);
  BackendSession::Current().Client().UpdateDisplayName(
      {player_name_},
      [self](const backend::protocol::DisplayNameResult& result) {
        // The player data takes the name from the answer, even when the popup is already gone.
        if (PlayerDataManager* data = PlayerDataManager::GetInstance())
          data->UpdateDisplayName(result.displayName);
        if (self) engine::World::Require().Destroy(self->gameObject());
      },
      [self](const backend::protocol::BackendError& error) {
        engine::Debug::LogError("[PlayerName] Error: " + error.message);
        if (self) self->SetButtons(true);
      });
}

void UIPlayerNameSelector::OnCloseClicked() {
  engine::World::Require().Destroy(gameObject());
}

void UIPlayerNameSelector::HideCloseButton() {
  // Deactivates the whole object, because SetButtons changes only the interactable flag and so
  // cannot bring the button back.
  if (engine::Button* close = closeButton.Get()) close->gameObject()->SetActive(false);
}

}  // namespace game
