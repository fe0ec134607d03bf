/*
 * Maps items to files under one folder and reads, writes and dates those files. Paths are built by
 * GetAbsolutePath, whose empty result the other methods treat as a refusal. WriteBytes leaves a
 * stamp that ReadTimestamp parses, and HasToUpdate compares it with the item's own timestamp.
 */
#include "game/data/cache_manager.h"

#include <charconv>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"

namespace game {

namespace {
namespace fs = std::filesystem;

// Compares path text only, after "." and ".." are folded; the disk is not consulted. With folder
// "cache", "a/../b.txt" becomes "cache/b.txt" and passes, while "../x" becomes "x" and fails.
bool Inside(const fs::path& folder, const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  fs::path joined = (folder / relative).lexically_normal();
  fs::path base = folder.lexically_normal();
  // The form with both end iterators stops at the shorter path, so a joined path shorter than the
  // folder is not read past its end.
  auto [b, j] = std::mismatch(base.begin(), base.end(), joined.begin(), joined.end());
  // A trailing empty element (folder written with a final slash) still counts as the folder.
  return (b == base.end() || (std::next(b) == base.end() && b->empty())) && j != joined.end();
}

std::string StampPath(const std::string& absolutePath) {
  return absolutePath + ".timestamp";
}
}  // namespace

std::string CacheManager::GetAbsolutePath(const ICacheable& item) const {
  fs::path relative(item.RelativePath());
  if (!Inside(fs::path(dataPath_), relative)) {
    engine::Debug::LogError("[Cache] Refused the item path \"" + item.RelativePath() +
                            "\": it must stay inside " + dataPath_);
    return {};
  }
  return (fs::path(dataPath_) / relative).lexically_normal().string();
}

std::optional<std::string> CacheManager::ReadBytes(const ICacheable& item,
                                                   std::string* error) const {
  std::string path = GetAbsolutePath(item);
  if (path.empty()) {
    if (error) *error = "the item path leaves the cache folder";
    return std::nullopt;
  }
  return engine::ReadFile(path, error);
}

bool CacheManager::WriteBytes(const ICacheable& item, std::string_view content,
                              std::string* error) {
  std::string path = GetAbsolutePath(item);
  if (path.empty()) {
    if (error) *error = "the item path leaves the cache folder";
    return false;
  }
  std::error_code ec;
  // Parent folders are made on demand, so an item may use a nested path such as "a/b.bin".
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Invalidate first: from here until the new stamp lands the copy counts as out of date.
  fs::remove(StampPath(path), ec);
  if (ec) {
    if (error) *error = "cannot remove the old stamp: " + ec.message();
    return false;
  }
  if (!engine::WriteFileAtomic(path, content, error)) return false;
  // If only the stamp fails, the result is false and the new copy stays without a stamp.
  return engine::WriteFileAtomic(StampPath(path), std::to_string(item.Timestamp()), error);
}

std::int64_t CacheManager::ReadTimestamp(const std::string& absolutePath) const {
  auto text = engine::ReadFile(StampPath(absolutePath));
  if (!text) return -1;
  std::int64_t value = 0;
  auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text has to be one number: "12" gives 12, but "12a" or "12" with a line break gives
  // -1.
  if (ec != std::errc() || p != text->data() + text->size() || text->empty()) return -1;
  return value;
}

bool CacheManager::HasToUpdate(const ICacheable& item) const {
  std::string path = GetAbsolutePath(item);
  // A refused path reports an update as needed, although WriteBytes will refuse it too.
  if (path.empty()) return true;
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  // Equal stamps count as current: item 5 against stamp 5 needs nothing, item 6 does.
  return item.Timestamp() > ReadTimestamp(path);
}

}  // namespace game
