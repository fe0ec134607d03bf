/*
 * Turns typed text into a card upload through two coroutines that share state flags. Start runs
 * Connect, which sets trello_ only when the board and its lists have been read; SendFeedback runs
 * Upload, which waits on connecting_ and, if trello_ is still null, runs Connect itself.
 * InputChanged keeps feedback_ and the send button in step with the field. Clean and Utf16Length
 * share one UTF-8 decoder, so the length check and the posted text skip the same invalid bytes.
 */
#include "game/screens/overlays/ui_feedback.h"

#include "engine/core/debug.h"
#include "engine/core/field_visitor.h"
#include "engine/core/world.h"
#include "game/services/playfab_manager.h"
#include "game/services/trello.h"

namespace game {

namespace {
// Decodes one UTF-8 sequence at `i`; false for an invalid one (then `i` moves one byte).
bool NextCodePoint(const std::string& s, std::size_t& i, char32_t& out, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes. A continuation
  // byte such as 0xA9 matches no pattern and gives 0.
  std::size_t n = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
  if (n == 0 || i + n > s.size()) {
    ++i;
    return false;
  }
  char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, since the byte that broke the sequence may itself start a
      // valid character.
      ++i;
      return false;
    }
    // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, and (3 << 6) | 0x29 gives
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (0xC0 0x80 decodes to 0, below the two-byte minimum of 0x80), values
  // past the Unicode range and surrogates.
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  out = cp;
  length = n;
  i += n;
  return true;
}

std::size_t Utf16Length(const std::string& s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t n = 0;
    // A code point from 0x10000 up takes two units, so an emoji of that range and one letter reach
    // the MinLength of 3.
    if (NextCodePoint(s, i, cp, n)) units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}
}  // namespace

std::string UIFeedback::Clean(const std::string& text, std::size_t maxCodePoints,
                              bool keepLineBreaks) {
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < maxCodePoints;) {
    const std::size_t start = i;
    char32_t cp = 0;
    std::size_t n = 0;
    if (!NextCodePoint(text, i, cp, n)) continue;
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    // Dropped characters do not count towards the limit, which applies to what is kept.
    if (control && !(keepLineBreaks && cp == U'\n')) continue;
    out.append(text, start, n);
    ++count;
  }
  return out;
}

void UIFeedback::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("trelloUrl", trelloUrl);
  v.Field("trelloKey", trelloKey);
  v.Field("trelloToken", trelloToken);
  v.Field("boardName", boardName);
  v.Field("listName", listName);
  v.Field("sendButton", sendButton);
  v.Field("closeButton", closeButton);
  v.Field("inputField", inputField);
  v.Field("succesfulGroup", succesfulGroup);
}

void UIFeedback::Awake() {
  if (engine::Button* b = sendButton.Get()) {
    b->SetInteractable(false);
    b->onClick.AddListener(this, [this] { SendFeedback(); });
  }
  if (engine::InputField* field = inputField.Get()) {
    field->onValueChanged.AddListener(this, [this](const std::string& s) { InputChanged(s); });
    field->onEndEdit.AddListener(this, [this](const std::string& s) { InputChanged(s); });
  }
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener(this, [this] { engine::World::Require().Destroy(gameObject()); });
}

void UIFeedback::Start() {
  StartCoroutine(Connect());
}

engine::Routine UIFeedback::Connect() {
  if (trelloUrl.empty() || trelloKey.empty() || trelloToken.empty()) {
    engine::Debug::LogWarning("[UIFeedback] The feedback board is not configured");
    co_return;
  }
  connecting_ = true;
  auto trello = std::make_shared<TrelloAPI::Trello>(trelloKey, trelloToken, trelloUrl);
  try {
    co_await trello->PopulateBoardsRoutine();
    trello->SetCurrentBoard(boardName);
    co_await trello->PopulateListsRoutine();
    trello_ = std::move(trello);
  } catch (const TrelloAPI::TrelloException& e) {
    engine::Debug::LogWarning(std::string("[UIFeedback] ") + e.what());
  }
  // Cleared after success and after a caught failure alike, because a waiting Upload resumes only
  // when this is false.
  connecting_ = false;
}

void UIFeedback::InputChanged(const std::string& input) {
  const bool enough = Utf16Length(input) >= MinLength;
  feedback_ = enough ? input : std::string();
  if (engine::Button* b = sendButton.Get()) b->SetInteractable(enough);
}

void UIFeedback::SendFeedback() {
  // Typing during an upload can enable the button again through InputChanged, so this flag is what
  // holds uploads to one at a time.
  if (uploading_) return;
  uploading_ = true;
  if (engine::Button* b = sendButton.Get()) b->SetInteractable(false);
  if (engine::Button* b = closeButton.Get()) b->SetInteractable(false);
  StartCoroutine(Upload());
}

// The card goes out once the board is connected: a send pressed while the form still connects
// waits for it, and one after a failed connection connects again first.
engine::Routine UIFeedback::Upload() {
  if (connecting_) co_await engine::WaitUntil{[this] { return !connecting_; }};
  if (!trello_) co_await Connect();
  bool sent = false;
  try {
    // Thrown here so that a missing connection takes the same path as a failed upload.
    if (!trello_) throw TrelloAPI::TrelloException("The feedback board is not connected");
    PlayFabManager* backend = PlayFabManager::GetInstance();
    const std::string title = Clean(backend ? backend->PlayerID() : "", MaxTitleLength, false);
    const std::string text = Clean(feedback_, MaxTextLength, true);
    co_await trello_->UploadCardRoutine(trello_->NewCard(title, text, listName, true));
    sent = true;
  } catch (const TrelloAPI::TrelloException& e) {
    engine::Debug::LogWarning(std::string("[UIFeedback] ") + e.what());
  }
  uploading_ = false;
  if (!sent) {
    // Nothing was posted: the player may try again or leave.
    if (engine::Button* b = closeButton.Get()) b->SetInteractable(true);
    // Checks the field's present text, which may have changed during the upload, to decide whether
    // sending is enabled again.
    InputChanged(inputField ? inputField->text() : feedback_);
    co_return;
  }
  if (engine::InputField* field = inputField.Get()) field->gameObject()->SetActive(false);
  if (engine::GameObject* thanks = succesfulGroup.Get()) thanks->SetActive(true);
  co_await engine::WaitForSeconds{ThanksTime};
  engine::World::Require().Destroy(gameObject());
}

}  // namespace game
