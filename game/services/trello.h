#pragma once
// The feedback board client: a small client of the card board service's REST interface
// (version 1). It reads the member's boards, selects one by name, reads that board's lists and
// caches their ids by name, and creates cards (and lists) on them.
//
//   TrelloAPI::Trello trello(key, token);                  // settings of the caller
//   co_await trello.PopulateBoardsRoutine();
//   trello.SetCurrentBoard(boardName);
//   co_await trello.PopulateListsRoutine();
//   std::string id = co_await trello.UploadCardRoutine(
//       trello.NewCard(playerId, feedbackText, listName, true));
//
// Every failure is a thrown TrelloException: from the routines it reaches the routine that
// awaits them (a routine started on its own ends with it, logged). The routines run on the main
// thread, one after another, and use the client, so the client must outlive them.
//
// Key and token go only into the query of the requests: they are never logged and never part of
// an exception message (a web request error that echoes them is scrubbed). Ids and names placed
// in a request's path are percent-encoded, so no value can change the path or the query.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routine/routine.h"
#include "game/services/trello_types.h"

namespace engine {
class WebForm;
class WebRequest;
}  // namespace engine

namespace game::TrelloAPI {

class Trello {
 public:
  // The service's public API address; deployments and tests give their own.
  static constexpr const char* kDefaultBaseUrl = "https://api.trello.com";

  // `baseUrl` is scheme and host (and port) without the version path; a trailing "/" is ignored.
  Trello(std::string key, std::string token, std::string baseUrl = kDefaultBaseUrl);

  // The request addresses: the base address followed by "/1/members/me", "/1/boards/",
  // "/1/lists/" and "/1/cards/".
  const std::string& memberBaseUrl() const { return memberBaseUrl_; }
  const std::string& boardBaseUrl() const { return boardBaseUrl_; }
  const std::string& listBaseUrl() const { return listBaseUrl_; }
  const std::string& cardBaseUrl() const { return cardBaseUrl_; }

  // --- Reading ---
  // Replace `boards` with the member's boards.
  engine::Routine PopulateBoardsRoutine();
  // Replace `lists` with the selected board's lists and cache each new list name's id (the
  // first list of a name keeps it). Throws when no board is selected.
  engine::Routine PopulateListsRoutine();
  // Replace `cards` with the cards of the list `listId`. Throws for an empty id.
  engine::Routine PopulateCardsFromListRoutine(std::string listId);

  // Selects the first read board whose "name" is exactly `name`. Throws when no boards were
  // read; when none matches, clears the selection and throws.
  void SetCurrentBoard(const std::string& name);
  // A board is selected.
  bool IsConnected() const { return !currentBoardId_.empty(); }
  bool IsListCached(const std::string& listName) const { return cachedLists_.contains(listName); }

  // --- Writing ---
  // A card for the cached list `listName`; throws for a list name not in the cache.
  TrelloCard NewCard(const std::string& listName) const;
  // As above, with name and description; `newCardsOnTop` puts it at the top of the list.
  TrelloCard NewCard(const std::string& title, const std::string& description,
                     const std::string& listName, bool newCardsOnTop) const;
  // A list for the selected board; throws when no board is selected.
  TrelloList NewList() const;
  TrelloList NewList(const std::string& name) const;
  // Create the card or list; the awaited routine gives the new object's "id".
  TrelloUploadRoutine UploadCardRoutine(TrelloCard card);
  TrelloUploadRoutine UploadListRoutine(TrelloList list);

  // --- What was read (none until the first read ends well; none again while one runs) ---
  using JsonObjects = std::vector<nlohmann::json>;
  const std::optional<JsonObjects>& boards() const { return boards_; }
  const std::optional<JsonObjects>& lists() const { return lists_; }
  const std::optional<JsonObjects>& cards() const { return cards_; }
  // The selected board's id; empty when none is selected.
  const std::string& currentBoardId() const { return currentBoardId_; }
  // List name to list id, from every list read; never emptied.
  const std::map<std::string, std::string>& cachedLists() const { return cachedLists_; }

 private:
  std::string Credentials() const;
  // Empties `target`, then reads the objects under `replyKey` of the reply to a GET of `path`
  // with the credentials and `query` into it.
  engine::Routine Read(std::optional<JsonObjects>& target, std::string path, std::string query,
                       std::string failure, const char* replyKey);
  // The reply's value under `replyKey`; throws `failure` with the reason for a failed request
  // or a reply that is not a JSON object holding that key.
  nlohmann::json ReadReply(const engine::WebRequest& request, const std::string& failure,
                           const char* replyKey) const;
  JsonObjects ReadObjects(const engine::WebRequest& request, const std::string& failure,
                          const char* replyKey) const;
  std::string Scrub(std::string text) const;
  using FormFields = std::initializer_list<std::pair<std::string_view, std::string_view>>;
  // The upload that posts `fields` as a form to `path` with the credentials.
  TrelloUploadRoutine Upload(const std::string& path, FormFields fields, std::string failure);
  // Posts `form` to `url`; the reply's "id" goes into `id`.
  engine::Routine Post(std::string url, engine::WebForm form, std::string failure,
                       std::shared_ptr<std::string> id);

  std::string key_;
  std::string token_;
  std::string memberBaseUrl_;
  std::string boardBaseUrl_;
  std::string listBaseUrl_;
  std::string cardBaseUrl_;

  std::optional<JsonObjects> boards_;
  std::optional<JsonObjects> lists_;
  std::optional<JsonObjects> cards_;
  std::string currentBoardId_;
  std::map<std::string, std::string> cachedLists_;
};

}  // namespace game::TrelloAPI
