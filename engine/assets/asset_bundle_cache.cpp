/*
 * Checks bundle files, files them on disk under hashed names and hands out open bundles. Download
 * fetches into a part file, the request's completion event runs Finish, and Finish passes the file
 * to Store, which verifies, renames and prunes. Open then unpacks a stored file and mounts it. The
 * disk decides what is cached; open_ only holds weak references to bundles that callers own, while
 * running_ and finished_ keep downloads alive through their last event.
 */
#include "engine/assets/asset_bundle_cache.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/net/web_request.h"
#include "engine/runtime/application.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
void SetCacheError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
std::string KeyHash(const std::string& key) {
  return Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
}
}  // namespace

// Releases the downloads parked by Finish, whose requests could not be destroyed from inside their
// own handler.
void AssetBundleCache::OnFrameBegin() {
  finished_.clear();
}

// A refused download has no request but is already done, so it reports 1, as a failed one does.
float BundleDownload::progress() const {
  if (done_) return 1.0f;
  return request_ ? request_->downloadProgress() : 0.0f;
}

AssetBundleCache::AssetBundleCache(Engine& engine)
    : engine_(engine),
      root_((fs::path(engine.application().persistentDataPath) / "bundles").string()) {}

// Bundles may outlive the cache through their callers' shared pointers; Detach makes their later
// Unload skip the database. Requests still running are disposed because their handlers capture
// this cache.
AssetBundleCache::~AssetBundleCache() {
  for (auto& [id, weak] : open_)
    if (auto bundle = weak.lock()) bundle->Detach();
  for (auto& d : running_)
    if (d->request_) d->request_->Dispose();
}

AssetBundleCache& AssetBundleCache::Current() {
  return Engine::Require().Service<AssetBundleCache>();
}

// open_ is keyed without the root, so FindOpen still finds bundles opened under the former one.
void AssetBundleCache::SetRoot(std::string folder) {
  root_ = std::move(folder);
}

// Narrower than the rule for entry paths: 256 characters instead of 512, and no spaces. The empty
// key fails in IsSafeBundlePath.
bool AssetBundleCache::IsValidKey(const std::string& key) {
  return key.size() <= 256 && key.find(' ') == std::string::npos && IsSafeBundlePath(key);
}

std::string AssetBundleCache::Id(const std::string& key, std::uint32_t version) const {
  return KeyHash(key) + "-" + std::to_string(version);
}

std::string AssetBundleCache::BundlePath(const std::string& key, std::uint32_t version) const {
  return (fs::path(root_) / "files" / (Id(key, version) + ".bundle")).string();
}

bool AssetBundleCache::IsCached(const std::string& key, std::uint32_t version) const {
  if (!IsValidKey(key)) return false;
  std::error_code ec;
  return fs::is_regular_file(BundlePath(key, version), ec);
}

// Looks at header and manifest only; the entry digests are checked when the bundle is unpacked. An
// open bundle skips the read.
bool AssetBundleCache::IsReadable(const std::string& key, std::uint32_t version) const {
  if (!IsCached(key, version)) return false;
  return FindOpen(key, version) || ReadCachedManifest(key, version, nullptr);
}

std::optional<BundleManifest> AssetBundleCache::ReadCachedManifest(const std::string& key,
                                                                   std::uint32_t version,
                                                                   std::string* error) const {
  const std::string file = BundlePath(key, version);
  auto manifest = ReadBundleManifest(file, error);
  if (manifest && manifest->version != version) {
    SetCacheError(error, file + ": carries version " + std::to_string(manifest->version));
    return std::nullopt;
  }
  return manifest;
}

bool AssetBundleCache::Store(const std::string& file, const std::string& key, std::uint32_t version,
                             const std::string& expectedSha256, std::string* error) {
  auto fail = [&](const std::string& why) {
    SetCacheError(error, why);
    std::error_code ignored;
    fs::remove(file, ignored);
    return false;
  };
  if (!IsValidKey(key)) return fail("'" + key + "' is not a valid bundle key");
  std::string readError;
  auto sha = Sha256OfFile(file, &readError);
  if (!sha) return fail(readError);
  // The digests are compared as text, so letter case matters. An empty expected value is a
  // refusal, not a skipped check.
  if (expectedSha256.empty() || *sha != expectedSha256)
    return fail("<" + key + "> failed its checksum (SHA-256 " + *sha + ", expected " +
                (expectedSha256.empty() ? std::string("none") : expectedSha256) + ")");
  auto manifest = ReadBundleManifest(file, &readError);
  if (!manifest) return fail(readError);
  if (manifest->version != version)
    return fail("<" + key + "> carries version " + std::to_string(manifest->version) +
                ", expected " + std::to_string(version));
  const fs::path target = BundlePath(key, version);
  std::error_code ec;
  // The result in ec is overwritten by the rename, which fails by itself if the folder is missing.
  fs::create_directories(target.parent_path(), ec);
  fs::rename(file, target, ec);
  if (ec) return fail(target.string() + ": cannot be moved into the cache (" + ec.message() + ")");
  // Runs after the rename, so a failed move leaves the other versions in place.
  PruneOlder(key, version);
  return true;
}

// Removes the other versions of the key, higher ones included. With keep 7, "<hash>-6.bundle" and
// the folder "<hash>-6" go unless version 6 is open; a leftover "<hash>-7.unpacking" goes too,
// since its name differs from the kept id.
void AssetBundleCache::PruneOlder(const std::string& key, std::uint32_t keep) {
  const std::string prefix = KeyHash(key) + "-";
  const std::string kept = Id(key, keep);
  for (const char* sub : {"files", "open"}) {
    std::error_code ec;
    const fs::path dir = fs::path(root_) / sub;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      std::string id = name.ends_with(".bundle") ? name.substr(0, name.size() - 7) : name;
      if (id == kept) continue;
      // Tests whether the object is alive, not whether it is mounted: an unloaded bundle that
      // someone still holds keeps its files.
      if (auto it = open_.find(id); it != open_.end() && !it->second.expired()) continue;
      stale.push_back(entry.path());
    }
    // Deletion waits until the listing has ended, because it is unspecified what a directory
    // iterator sees of entries removed meanwhile.
    for (const auto& p : stale) fs::remove_all(p, ec);
  }
}

std::shared_ptr<BundleDownload> AssetBundleCache::Download(const std::string& url,
                                                           const std::string& key,
                                                           std::uint32_t version,
                                                           const std::string& expectedSha256) {
  auto d = std::make_shared<BundleDownload>();
  d->key_ = key;
  d->version_ = version;
  d->url_ = url;
  d->expectedSha256_ = expectedSha256;
  if (!IsValidKey(key) || expectedSha256.empty()) {
    d->done_ = true;
    d->error_ = !IsValidKey(key) ? "'" + key + "' is not a valid bundle key"
                                 : "<" + key + "> has no checksum to check the download against";
    return d;
  }
  std::error_code ec;
  const fs::path incoming = fs::path(root_) / "incoming";
  fs::create_directories(incoming, ec);
  d->partFile_ = (incoming / (Id(key, version) + ".part")).string();
  // Clears what an interrupted run may have left under this name.
  fs::remove(d->partFile_, ec);
  d->request_ = WebRequest::GetFile(url, d->partFile_);
  running_.push_back(d);
  // The handler takes a raw pointer because the download owns the request that raises it; a shared
  // pointer there would form a cycle. running_ keeps the object alive until Finish, even if the
  // caller drops its own pointer. The handler is added before sending, so an early completion is
  // not missed.
  BundleDownload* raw = d.get();
  d->request_->completed().Add([this, raw](WebRequest&) { Finish(*raw); });
  d->request_->SendWebRequest();
  return d;
}

// Sets bytes, error and the done flag before raising completed, so listeners read the final state.
// The download also leaves running_ first, so a listener may call Download, which appends to that
// vector.
void AssetBundleCache::Finish(BundleDownload& d) {
  WebRequest& request = *d.request_;
  d.bytes_ = request.downloadedBytes();
  if (request.result() != WebRequestResult::Success) {
    d.error_ = request.error().empty() ? "download failed" : request.error();
    std::error_code ec;
    fs::remove(d.partFile_, ec);
  } else {
    std::string error;
    if (!Store(d.partFile_, d.key_, d.version_, d.expectedSha256_, &error)) d.error_ = error;
  }
  d.done_ = true;
  // Keep the object alive through its own event, then let it go.
  std::shared_ptr<BundleDownload> keep;
  for (auto it = running_.begin(); it != running_.end(); ++it)
    if (it->get() == &d) {
      keep = *it;
      running_.erase(it);
      break;
    }
  d.completed.Raise(d);
  // The request is still raising this very handler: release it at the next frame start.
  if (keep) finished_.push_back(std::move(keep));
}

// An expired entry and one whose bundle was unloaded both count as not open.
std::shared_ptr<AssetBundle> AssetBundleCache::FindOpen(const std::string& key,
                                                        std::uint32_t version) const {
  auto it = open_.find(Id(key, version));
  if (it == open_.end()) return nullptr;
  auto bundle = it->second.lock();
  return bundle && bundle->isLoaded() ? bundle : nullptr;
}

std::shared_ptr<AssetBundle> AssetBundleCache::Open(const std::string& key, std::uint32_t version,
                                                    std::string* error) {
  if (!IsCached(key, version)) {
    SetCacheError(error,
                  "<" + key + "> (version " + std::to_string(version) + ") is not in the cache");
    return nullptr;
  }
  if (auto open = FindOpen(key, version)) return open;
  const std::string file = BundlePath(key, version);
  // A cached file that no longer reads as the bundle it was checked to be (damaged on disk after
  // the download) is dropped, so the next catalogue check downloads it again instead of failing
  // on every start. A fault of the unpack folder (a full disk) keeps the file.
  auto dropDamaged = [&] {
    std::error_code ignored;
    fs::remove(file, ignored);
    if (error) *error += "; the damaged bundle was removed from the cache";
    return nullptr;
  };
  auto manifest = ReadCachedManifest(key, version, error);
  if (!manifest) return dropDamaged();
  const std::string id = Id(key, version);
  const std::string folder = (fs::path(root_) / "open" / id).string();
  std::error_code ec;
  bool damaged = false;
  // An existing folder is reused without hashing again, because UnpackBundle renames it into place
  // only after its entries have passed.
  if (!fs::is_directory(folder, ec) && !UnpackBundle(file, *manifest, folder, error, &damaged))
    return damaged ? dropDamaged() : nullptr;
  auto bundle = std::make_shared<AssetBundle>(&engine_.Service<AssetDatabase>(), key, version,
                                              std::move(*manifest), folder);
  // The reference is weak, so the bundle unmounts when its last holder lets go. An unloaded
  // predecessor still held elsewhere is replaced here; its destructor later finds it unmounted and
  // leaves the root alone.
  open_[id] = bundle;
  return bundle;
}

}  // namespace engine
