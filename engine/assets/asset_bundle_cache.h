#pragma once
// The device's bundle cache, under "<persistent data>/bundles" by default:
//   files/<id>-<version>.bundle   complete, checked bundles (id = SHA-256 of the key, in hex, so
//                                 no key from outside ever becomes a path)
//   open/<id>-<version>/          their unpacked entries, made when a bundle is first opened
//   incoming/                     downloads in progress
// A bundle enters the cache only through Store (or a Download, which ends in Store): the file's
// SHA-256 must equal the expected one and its manifest must read and carry the version asked
// for; it is then renamed into place, and older versions of the same key are removed unless
// open. IsCached is a file test, so a half-written or unchecked file never counts.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_format.h"
#include "engine/core/event.h"
#include "engine/runtime/engine.h"

namespace engine {

class WebRequest;

// One bundle download: the body goes to a temporary file, is checked, then moved into the cache.
class BundleDownload {
 public:
  const std::string& key() const { return key_; }
  std::uint32_t version() const { return version_; }
  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && error_.empty(); }
  // Why it failed (network, disk, checksum, manifest); empty while running or on success.
  const std::string& error() const { return error_; }
  float progress() const;
  std::uint64_t bytes() const { return bytes_; }
  // Raised once, at a frame start, when the download ends either way.
  Event<BundleDownload&> completed;

 private:
  friend class AssetBundleCache;
  std::string key_;
  std::uint32_t version_ = 0;
  std::string url_;
  std::string expectedSha256_;
  std::string partFile_;
  std::unique_ptr<WebRequest> request_;
  bool done_ = false;
  std::string error_;
  std::uint64_t bytes_ = 0;
};

class AssetBundleCache : public EngineService {
 public:
  explicit AssetBundleCache(Engine& engine);
  ~AssetBundleCache() override;

  static AssetBundleCache& Current();

  const std::string& root() const { return root_; }
  // Moves the cache (tests, tools). Bundles already open stay where they are.
  void SetRoot(std::string folder);

  // A key the cache accepts: '/'-separated plain names, as the backend serves them.
  static bool IsValidKey(const std::string& key);
  bool IsCached(const std::string& key, std::uint32_t version) const;
  // Cached, and either open or with a header and manifest that still read as that version: a
  // file cut short or overwritten on the disk after its download counts as missing.
  bool IsReadable(const std::string& key, std::uint32_t version) const;
  std::string BundlePath(const std::string& key, std::uint32_t version) const;

  // Checks `file` (SHA-256, manifest, version) and moves it into the cache. On failure the file
  // is removed and `error` says why; nothing in the cache changes.
  bool Store(const std::string& file, const std::string& key, std::uint32_t version,
             const std::string& expectedSha256, std::string* error);

  // Starts a download of `url` into the cache; refused (a done, failed download) for an invalid
  // key or a missing checksum.
  std::shared_ptr<BundleDownload> Download(const std::string& url, const std::string& key,
                                           std::uint32_t version,
                                           const std::string& expectedSha256);

  // Opens a cached bundle (unpacking and checking its entries the first time). A bundle that is
  // open already is returned as is, so two loads never mount it twice. Null with `error` when
  // it is not cached or cannot be read.
  std::shared_ptr<AssetBundle> Open(const std::string& key, std::uint32_t version,
                                    std::string* error);
  // The open bundle of (key, version), or null.
  std::shared_ptr<AssetBundle> FindOpen(const std::string& key, std::uint32_t version) const;

  void OnFrameBegin() override;

 private:
  std::string Id(const std::string& key, std::uint32_t version) const;
  // The manifest of the cached file of (key, version) when it reads as that version.
  std::optional<BundleManifest> ReadCachedManifest(const std::string& key, std::uint32_t version,
                                                   std::string* error) const;
  void Finish(BundleDownload& download);
  void PruneOlder(const std::string& key, std::uint32_t keep);

  Engine& engine_;
  std::string root_;
  std::map<std::string, std::weak_ptr<AssetBundle>> open_;
  std::vector<std::shared_ptr<BundleDownload>> running_;
  std::vector<std::shared_ptr<BundleDownload>> finished_;
};

}  // namespace engine
