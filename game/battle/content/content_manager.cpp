/*
 * Brings the content cache up to date with the title data's catalogue, then loads the contents
 * that stay resident. The first load stage builds contents_, checks each entry against the cache,
 * fetches one listing of versions and hashes, and downloads what is missing one at a time. The
 * second loads the persistent contents, again one by one, each completion starting the next. A
 * failure still advances its stage, so one bad content doesn't hold up the rest. The LoadStage
 * must outlive the routines and handlers that report to it.
 */
#include "game/battle/content/content_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_cache.h"
#include "engine/core/field_visitor.h"
#include "engine/json/json_reader.h"
#include "engine/net/download_address.h"
#include "engine/net/web_request.h"
#include "game/battle/match/game_contents.h"
#include "game/data/content_url_service.h"
#include "game/services/backend_session.h"
#include "game/services/title_manager.h"

namespace game {

namespace {

// One answer of the address service, shared with its callbacks: they may come after the
// routine that asked is gone.
struct AddressAnswer {
  // Set last, since the waiting routines read url and error as soon as it turns true.
  bool answered = false;
  std::string url;
  std::string error;
};

std::shared_ptr<AddressAnswer> AskAddress(const std::string& key, bool thruCdn) {
  auto answer = std::make_shared<AddressAnswer>();
  // Addresses come from the backend connection unless something else (a test, a tool) set the
  // source first.
  ContentUrlService& addresses = ContentUrlService::Current();
  if (!addresses.HasProvider() && BackendSession::Current().started())
    addresses.UseBackend(BackendSession::Current().Client());
  addresses.GetContentDownloadUrl(
      key, thruCdn,
      [answer](const std::string& url) {
        answer->url = url;
        answer->answered = true;
      },
      [answer](const std::string& error) {
        answer->error = error.empty() ? "no address" : error;
        answer->answered = true;
      });
  return answer;
}

}  // namespace

void ContentManager::Init() {
  SetLoadWeight(20.0f);
  // The second stage relies on the first: it loads from contents_ and from the cache the downloads
  // have filled.
  AddLoadStage([this](LoadStage& s) { InitContents(s); }, 50.0f);
  AddLoadStage([this](LoadStage& s) { LoadContents(s); }, 1.0f);
  InitCompleted();
}

void ContentManager::Fields(engine::FieldVisitor& v) {
  GameController<ContentManager>::Fields(v);
  v.Field("useCDN", useCDN);
  v.Field("listingPath", listingPath);
}

void ContentManager::InitContents(LoadStage& stage) {
  LogInfo("Checking Updatable Content...");
  contents_.clear();
  const TitleData* data = TitleManager::GetInstance().Data();
  if (!data) LogError("There is no title data: the content catalogue is empty");
  if (data) {
    for (const auto& [key, record] : data->Contents) {
      // A copy, because the group's name is the map key and has to be set before Create compares
      // it.
      ContentMetadataGroup group = record;
      group.Name = key;
      for (const auto& metadata : group.Contents) {
        auto content = Content::Create(group, metadata);
        if (!content) {
          LogError("No content class serves the group \"{0}\": its entries are left out", key);
          // Create chooses by group name alone, so the group's other entries would fail the same
          // way.
          break;
        }
        contents_.push_back(std::move(content));
      }
    }
  }
  StartCoroutine(DownloadContents(&stage));
}

engine::Routine ContentManager::DownloadContents(LoadStage* stage) {
  co_await engine::NextFrame{};
  std::vector<std::shared_ptr<Content>> missing;
  auto& cache = engine::AssetBundleCache::Current();
  for (const auto& c : contents_) {
    // An entry that the cache has but can't read counts as missing too; the second check only
    // decides whether to warn.
    if (c->IsCached()) continue;
    if (cache.IsCached(c->AssetKey(), c->Version()))
      LogWarning("<{0}> (version {1}) is damaged in the cache: it is downloaded again",
                 c->AssetKey(), c->Version());
    missing.push_back(c);
  }
  if (missing.empty()) {
    LogInfo("All contents are updated.");
    stage->Complete();
    co_return;
  }
  LogInfo("Updating {0} Assets...", missing.size());
  stage->SetItems(static_cast<int>(missing.size()));
  // Fetched once, before the first download, because DownloadContent takes the expected version
  // and hash from it.
  co_await FetchListing();
  for (const auto& content : missing) {
    co_await DownloadContent(content, stage);
    stage->Advance();
  }
}

// Ends with either listing_ set or listing_error_ saying why not; in the second case each
// DownloadContent that gets an address fails with that text.
engine::Routine ContentManager::FetchListing() {
  listing_.reset();
  listing_error_.clear();
  std::string key = listingPath;
  if (auto at = key.find("{0}"); at != std::string::npos) key.replace(at, 3, PlatformTag());
  auto answer = AskAddress(key, useCDN);
  while (!answer->answered) co_await engine::NextFrame{};
  if (!answer->error.empty() || answer->url.empty()) {
    listing_error_ = "no address for the content listing " + key + ": " + answer->error;
    LogError("Error getting Content Url: {0}", answer->error);
    co_return;
  }
  auto request = engine::WebRequest::Get(engine::RebuildDownloadAddress(answer->url));
  co_await request->SendWebRequest();
  if (request->result() != engine::WebRequestResult::Success) {
    listing_error_ = "the content listing " + key + " could not be read: " + request->error();
    LogError(listing_error_);
    co_return;
  }
  // Unreadable text becomes a null JSON value, which fails the object test below.
  auto doc = engine::ReadJson(request->text()).value_or(nlohmann::json());
  std::map<std::string, ListingEntry> listing;
  bool ok = doc.is_object();
  if (ok) {
    for (const auto& [k, v] : doc.items()) {
      // One bad entry rejects the whole listing. The version must be a non-negative integer, so
      // -1, 3.5 and "3" are all refused; size may be absent and then reads as 0.
      if (!v.is_object() || !v.contains("version") || !v["version"].is_number_unsigned() ||
          !v.contains("sha256") || !v["sha256"].is_string()) {
        listing_error_ = "the content listing " + key + " is malformed at \"" + k + "\"";
        ok = false;
        break;
      }
      listing[k] = {v["version"].get<std::uint32_t>(), v.value("size", std::uint64_t{0}),
                    v["sha256"].get<std::string>()};
    }
  } else {
    listing_error_ = "the content listing " + key + " is not a JSON object";
  }
  if (!ok) {
    LogError(listing_error_);
    co_return;
  }
  listing_ = std::move(listing);
}

void ContentManager::Failed(Content& content, const std::string& error) {
  download_errors_[content.AssetKey()] = error;
  OnDownloadFailed.Raise(content, error);
}

// The content comes by value so that the coroutine's own share keeps it, and the key reference
// into it, alive across the waits.
engine::Routine ContentManager::DownloadContent(std::shared_ptr<Content> content,
                                                LoadStage* stage) {
  const std::string& key = content->AssetKey();
  auto answer = AskAddress(key, useCDN);
  while (!answer->answered) co_await engine::NextFrame{};
  if (!answer->error.empty()) {
    LogError("Error getting Content Url: {0}", answer->error);
    Failed(*content, "no download address: " + answer->error);
    co_return;
  }
  if (answer->url.empty()) {
    Failed(*content, "no download address");
    co_return;
  }
  const std::string url = engine::RebuildDownloadAddress(answer->url);
  if (!listing_) {
    LogError("Error downloading <{0}>: {1}", key, listing_error_);
    Failed(*content, listing_error_);
    co_return;
  }
  auto entry = listing_->find(key);
  // Version() already includes the group's part, so the listing must carry the combined number:
  // for an entry at 30007, a listed 7 or 30006 is refused.
  if (entry == listing_->end() || entry->second.version != content->Version()) {
    const std::string why =
        entry == listing_->end()
            ? "the backend does not list it"
            : "the backend lists version " + std::to_string(entry->second.version) +
                  ", the catalogue asks for " + std::to_string(content->Version());
    LogError("Error downloading <{0}>: {1}", key, why);
    Failed(*content, why);
    co_return;
  }
  LogInfo("Downloading <{0}> (version {1}) from <{2}>...", key, content->Version(), url);
  auto download = engine::AssetBundleCache::Current().Download(url, key, content->Version(),
                                                               entry->second.sha256);
  if (download->isDone() && !download->succeeded()) {
    LogError("Error downloading <{0}>: {1}", key, download->error());
    Failed(*content, download->error());
    co_return;
  }
  while (!download->isDone()) {
    // Held below 1, leaving it to Advance to finish the item.
    stage->SetItemProgress(std::min(download->progress(), 0.99f));
    co_await engine::NextFrame{};
  }
  if (!download->succeeded()) {
    LogError("Error downloading <{0}> from <{1}>: {2}", key, url, download->error());
    Failed(*content, download->error());
  } else {
    LogInfo("<{0}> successfully downloaded ({1} bytes)", key, download->bytes());
  }
}

void ContentManager::LoadContents(LoadStage& stage) {
  int n = 0;
  // Contents already loaded are counted too, and LoadNextContent makes up for them at the end.
  // With 5 persistent contents of which 2 are loaded, 3 loads advance the stage and the closing
  // loop adds the other 2.
  for (const auto& c : contents_)
    if (c->Persistent()) ++n;
  tried_.clear();
  if (n == 0) {
    // The engine compiles no shaders ahead, so there is nothing to warm up.
    stage.Complete();
    return;
  }
  stage.SetItems(n);
  LoadNextContent(stage);
}

void ContentManager::LoadNextContent(LoadStage& stage) {
  std::shared_ptr<Content> next;
  // tried_ keeps a content whose load failed from being picked again; still not loaded, it would
  // otherwise be retried forever.
  for (const auto& c : contents_)
    if (c->Persistent() && !c->IsLoaded() && !tried_.count(c.get())) {
      next = c;
      break;
    }
  if (!next) {
    // Contents loaded before this pass count as done too.
    while (stage.Progress() < 1.0f) stage.Advance();
    return;
  }
  tried_.insert(next.get());
  auto tokens = std::make_shared<std::pair<engine::EventToken, engine::EventToken>>();
  tokens->first = next->OnLoadProgress().Add(
      [&stage](ILoader*, float progress) { stage.SetItemProgress(std::min(progress, 0.99f)); });
  // The handler lives in the content's own event, so it takes a raw pointer: a shared one would
  // make the content own itself. Both handlers are removed when the load ends, so a later load
  // doesn't advance this stage.
  tokens->second = next->OnLoadCompleted().Add([this, &stage, tokens, raw = next.get()](ILoader*) {
    raw->OnLoadProgress().Remove(tokens->first);
    raw->OnLoadCompleted().Remove(tokens->second);
    stage.Advance();
    LoadNextContent(stage);
  });
  next->Load();
}

bool ContentManager::InitGameContents(const GetGameAssetsResult& assets,
                                      const std::vector<GamePlayer>& players, std::string& error) {
  // A failed call leaves game_contents_ null; the previous set isn't kept.
  game_contents_ = GameContents::Create(assets, players, *this, error);
  if (!game_contents_) LogError("{0}", error);
  return game_contents_ != nullptr;
}

void ContentManager::UnloadContents() {
  // Persistent contents ignore this, and one still loading closes when its operation is done. The
  // entries stay in contents_ and can be loaded again.
  for (const auto& c : contents_) c->Unload();
}

}  // namespace game
