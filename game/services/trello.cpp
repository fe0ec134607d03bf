/*
 * Talks to the card board service in routines that each send one web request and check its reply.
 * Reads go through Read and ReadObjects and replace a stored list; uploads go through Upload and
 * Post and yield the new object's id. State carries over between calls: boards must be read before
 * one is selected, a board selected before its lists are read, and lists read before a card can be
 * made for one by name. Failures found here are thrown as TrelloException, with request errors
 * passed through Scrub first.
 */
#include "game/services/trello.h"

#include <utility>

#include "engine/json/json_reader.h"
#include "engine/net/web_form.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game::TrelloAPI {

namespace {

// What each request reports when it fails; a reason follows after ": ".
constexpr const char* kConnectionFailure = "Connection to the Trello servers was not possible";
constexpr const char* kCardsFailure = "Something went wrong: ";
constexpr const char* kCardUploadFailure = "Could not upload new card to Trello";
constexpr const char* kListUploadFailure = "Could not upload the new list to Trello";

constexpr const char* kHidden = "***";

// Strips every trailing slash, since the paths appended to the base begin with one.
std::string TrimBase(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// Without a web request system the request would fail after logging its address, which holds
// the credentials; fail here instead.
void CheckTransport(const std::string& failure) {
  if (!engine::WebRequestSystem::Current())
    throw TrelloException("{}: {}", failure, "no web request system is running");
}

// The text under `key`, or null when the object has none or it is not a text.
const std::string* TextField(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Trello::Trello(std::string key, std::string token, std::string baseUrl)
    : key_(std::move(key)), token_(std::move(token)) {
  const std::string base = TrimBase(std::move(baseUrl));
  // No closing slash here, because the query follows directly. The board and list addresses below
  // end in one so that an id can be appended.
  memberBaseUrl_ = base + "/1/members/me";
  boardBaseUrl_ = base + "/1/boards/";
  listBaseUrl_ = base + "/1/lists/";
  cardBaseUrl_ = base + "/1/cards/";
}

// [SECTION] Reading ----------------------------------------------------------------------------

engine::Routine Trello::PopulateBoardsRoutine() {
  co_await Read(boards_, memberBaseUrl_, "&boards=all", kConnectionFailure, "boards");
}

engine::Routine Trello::PopulateListsRoutine() {
  // Emptied before the check, so a call without a selected board also leaves no lists behind.
  lists_.reset();
  if (currentBoardId_.empty())
    throw TrelloException("Cannot retreive the lists, you have not selected a board yet.");
  co_await Read(lists_, boardBaseUrl_ + engine::WebForm::Escape(currentBoardId_), "&lists=all",
                kConnectionFailure, "lists");
  for (const auto& list : *lists_) {
    const std::string* name = TextField(list, "name");
    const std::string* id = TextField(list, "id");
    // try_emplace keeps an existing entry: if two lists are both named "Bugs", with ids a1 and b2,
    // the name stays with a1. Lists lacking a text name or id are skipped.
    if (name && id) cachedLists_.try_emplace(*name, *id);
  }
}

engine::Routine Trello::PopulateCardsFromListRoutine(std::string listId) {
  cards_.reset();
  if (listId.empty())
    throw TrelloException("Cannot retreive the cards, you have not selected a list yet.");
  co_await Read(cards_, listBaseUrl_ + engine::WebForm::Escape(listId), "&cards=all", kCardsFailure,
                "cards");
}

// The strings are taken by value because they must live in the routine's frame across the wait.
// `target` is a reference to a member of the client, and `replyKey` a literal.
engine::Routine Trello::Read(std::optional<JsonObjects>& target, std::string path,
                             std::string query, std::string failure, const char* replyKey) {
  target.reset();
  CheckTransport(failure);
  // Credentials() opens the query with "?", so `query` has to begin with "&".
  auto request = engine::WebRequest::Get(path + Credentials() + query);
  co_await *request;
  // Assigned only once the reply has passed all checks; if one throws, `target` stays empty.
  target = ReadObjects(*request, failure, replyKey);
}

// Boards without a text name or id are passed over. If no boards were read, the earlier selection
// is left as it was.
void Trello::SetCurrentBoard(const std::string& name) {
  if (!boards_)
    throw TrelloException(
        "You have not yet populated the list of boards, so one cannot be selected.");
  for (const auto& board : *boards_) {
    const std::string* boardName = TextField(board, "name");
    const std::string* id = TextField(board, "id");
    if (boardName && id && *boardName == name) {
      currentBoardId_ = *id;
      return;
    }
  }
  // Without this a failed selection would leave the former board active, and later lists would be
  // read from or created on it.
  currentBoardId_.clear();
  throw TrelloException("No such board found.");
}

// [SECTION] Writing ----------------------------------------------------------------------------

TrelloCard Trello::NewCard(const std::string& listName) const {
  auto cached = cachedLists_.find(listName);
  if (cached == cachedLists_.end()) throw TrelloException("List specified not found.");
  // The other fields keep their defaults, so the card goes to the bottom of the list unless `pos`
  // is changed.
  TrelloCard card;
  card.idList = cached->second;
  return card;
}

TrelloCard Trello::NewCard(const std::string& title, const std::string& description,
                           const std::string& listName, bool newCardsOnTop) const {
  TrelloCard card = NewCard(listName);
  card.name = title;
  card.desc = description;
  if (newCardsOnTop) card.pos = "top";
  return card;
}

TrelloList Trello::NewList() const {
  if (currentBoardId_.empty())
    throw TrelloException("Cannot create a list if there is no board selected.");
  TrelloList list;
  list.idBoard = currentBoardId_;
  return list;
}

TrelloList Trello::NewList(const std::string& name) const {
  TrelloList list = NewList();
  list.name = name;
  return list;
}

// The fields are views into `card`. That holds because Upload is a plain function, not a routine:
// it reads them into the form before this call returns.
TrelloUploadRoutine Trello::UploadCardRoutine(TrelloCard card) {
  return Upload(cardBaseUrl_,
                {{"name", card.name},
                 {"desc", card.desc},
                 {"pos", card.pos},
                 {"due", card.due},
                 {"idList", card.idList}},
                kCardUploadFailure);
}

TrelloUploadRoutine Trello::UploadListRoutine(TrelloList list) {
  return Upload(listBaseUrl_, {{"name", list.name}, {"idBoard", list.idBoard}, {"pos", list.pos}},
                kListUploadFailure);
}

TrelloUploadRoutine Trello::Upload(const std::string& path, FormFields fields,
                                   std::string failure) {
  engine::WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  // Shared by the posting routine, which writes the id, and the returned object, which hands it
  // out. If the upload is started as a plain routine, the routine's share keeps the string alive.
  auto id = std::make_shared<std::string>();
  return TrelloUploadRoutine(Post(path + Credentials(), std::move(form), std::move(failure), id),
                             id);
}

// Url, form and failure text are owned by the routine's frame, since the work starts only when it
// is awaited or started, after Upload has returned.
engine::Routine Trello::Post(std::string url, engine::WebForm form, std::string failure,
                             std::shared_ptr<std::string> id) {
  CheckTransport(failure);
  auto request = engine::WebRequest::Post(std::move(url), form);
  co_await *request;
  nlohmann::json value = ReadReply(*request, failure, "id");
  // Checked here because get<std::string>() on another type would throw the JSON library's
  // exception instead of a TrelloException.
  if (!value.is_string()) throw TrelloException("{}: the reply's \"id\" is not a text", failure);
  *id = value.get<std::string>();
}

// [SECTION] Replies ----------------------------------------------------------------------------

std::string Trello::Credentials() const {
  return "?key=" + engine::WebForm::Escape(key_) + "&token=" + engine::WebForm::Escape(token_);
}

// Hides both spellings of each credential: the percent-encoded one that the address carries and
// the raw one.
std::string Trello::Scrub(std::string text) const {
  for (const std::string* secret : {&key_, &token_}) {
    text = StringExtensions::ReplaceAll(text, engine::WebForm::Escape(*secret), kHidden);
    text = StringExtensions::ReplaceAll(text, *secret, kHidden);
  }
  return text;
}

nlohmann::json Trello::ReadReply(const engine::WebRequest& request, const std::string& failure,
                                 const char* replyKey) const {
  // Tested first, so the reply's text is parsed only for a request that succeeded. An empty error
  // text becomes "Network error", so the message still gives a reason.
  if (request.result() != engine::WebRequestResult::Success)
    throw TrelloException("{}: {}", failure,
                          Scrub(request.error().empty() ? "Network error" : request.error()));
  nlohmann::json reply;
  // A parse error is turned into a TrelloException that keeps the original as its inner exception.
  try {
    reply = engine::ParseJsonBounded(request.text());
  } catch (const nlohmann::json::exception&) {
    // The parser's own text quotes the reply, which is not ours to repeat.
    throw TrelloException("{}: the reply is not JSON", std::current_exception(), failure);
  }
  if (!reply.is_object()) throw TrelloException("{}: the reply is not a JSON object", failure);
  auto value = reply.find(replyKey);
  if (value == reply.end()) throw TrelloException("{}: the reply has no \"{}\"", failure, replyKey);
  // `reply` ends with this call, so the value is moved out of it instead of copied.
  return std::move(*value);
}

Trello::JsonObjects Trello::ReadObjects(const engine::WebRequest& request,
                                        const std::string& failure, const char* replyKey) const {
  nlohmann::json value = ReadReply(request, failure, replyKey);
  // An empty array passes and gives an empty list, which differs from no list at all. One entry
  // that is not an object rejects the whole reply, so later code can search every item by key.
  bool objects = value.is_array();
  for (const auto& item : value) objects = objects && item.is_object();
  if (!objects)
    throw TrelloException("{}: the reply's \"{}\" is not a list of objects", failure, replyKey);
  return value.get<JsonObjects>();
}

}  // namespace game::TrelloAPI
