#pragma once
// The downloadable content catalogue, a start-up loader (weight 20, after the backend
// connection): the title data's "contents" become one Content per entry; stage 1 downloads, one
// at a time, every bundle whose (key, version) the cache lacks, each checked against the
// backend's listing ("bundles/<platform>/index.json": key -> version, size, SHA-256) before it
// enters the cache; stage 2 loads the persistent contents. Lookups by type and name; the match's
// contents are unloaded after it.
//
// A failed download is logged, kept in DownloadErrors and raised with OnDownloadFailed; start-up
// goes on, and a later load of that content fails with "Couldn't find content: ...".
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/event.h"
#include "game/battle/content/content.h"
#include "game/foundation/game_debug.h"

namespace game {

class GameContents;
class GamePlayer;
struct GetGameAssetsResult;

class ContentManager : public GameController<ContentManager> {
 public:
  struct ListingEntry {
    std::uint32_t version = 0;
    std::uint64_t size = 0;
    std::string sha256;
  };

  GameDebug::Tag DebugTag() const override { return GameDebug::Tag::Content; }
  static const char* PlatformTag() { return ContentPlatformTag(); }

  // Scene settings.
  bool useCDN = true;
  std::string listingPath = "bundles/{0}/index.json";  // {0}: the platform tag

  const std::vector<std::shared_ptr<Content>>& contents() const { return contents_; }

  // The first content that is a T and is called `name`; null and an error when there is none.
  template <class T>
  T* GetContent(const std::string& name) const {
    for (const auto& c : contents_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->Name() == name) return t;
    LogError("Content \"{0}\" of type \"{1}\" doesn't exist!", name,
             engine::UnqualifiedTypeName(typeid(T)));
    return nullptr;
  }

  // Unloads every content that is not persistent.
  void UnloadContents();

  // The current match's contents, built from the backend's merged match assets; kept until the
  // next match. False, with `error` set and no contents kept, when the answer is broken.
  bool InitGameContents(const GetGameAssetsResult& assets, const std::vector<GamePlayer>& players,
                        std::string& error);
  GameContents* GetGameContents() const { return game_contents_.get(); }

  // AssetKey -> why its download failed, for this run.
  const std::map<std::string, std::string>& DownloadErrors() const { return download_errors_; }
  engine::Event<Content&, const std::string&> OnDownloadFailed;

  void Init() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void InitContents(LoadStage& stage);
  void LoadContents(LoadStage& stage);
  void LoadNextContent(LoadStage& stage);
  engine::Routine DownloadContents(LoadStage* stage);
  engine::Routine FetchListing();
  engine::Routine DownloadContent(std::shared_ptr<Content> content, LoadStage* stage);
  void Failed(Content& content, const std::string& error);

  std::vector<std::shared_ptr<Content>> contents_;
  std::optional<std::map<std::string, ListingEntry>> listing_;
  std::string listing_error_;
  std::map<std::string, std::string> download_errors_;
  std::set<const Content*> tried_;
  std::shared_ptr<GameContents> game_contents_;
};

}  // namespace game
