#pragma once
// Local copies of items in a folder, each beside a stamp file ("<copy>.timestamp", the item's
// version as decimal text), so a caller fetches an item again only when it is newer than its
// copy.
//
// Crash safety: a write first removes the old stamp, then replaces the copy (temporary file and
// rename), then writes the new stamp the same way. Whatever moment a crash hits, a copy is
// either whole with its own stamp, or has no stamp and counts as out of date: a stale or torn
// copy is never reported as current. Relative paths must stay inside the cache folder; one that
// does not is refused (an error, nothing read or written).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ICacheable {
 public:
  virtual ~ICacheable() = default;
  virtual std::string RelativePath() const = 0;
  virtual std::int64_t Timestamp() const = 0;
  virtual void SetTimestamp(std::int64_t timestamp) = 0;
};

class CacheManager {
 public:
  explicit CacheManager(std::string dataPath) : dataPath_(std::move(dataPath)) {}

  // The copy's path, or empty when the item's relative path leaves the cache folder.
  std::string GetAbsolutePath(const ICacheable& item) const;

  // The whole copy; none (with the reason in `error`) when it cannot be read.
  std::optional<std::string> ReadBytes(const ICacheable& item, std::string* error = nullptr) const;
  std::optional<std::string> ReadText(const ICacheable& item, std::string* error = nullptr) const {
    return ReadBytes(item, error);
  }
  // Stores the copy and its stamp; false (with the reason) when either cannot be written.
  bool WriteBytes(const ICacheable& item, std::string_view content, std::string* error = nullptr);
  bool WriteText(const ICacheable& item, std::string_view content, std::string* error = nullptr) {
    return WriteBytes(item, content, error);
  }
  // True without a copy, or when the item is newer than the stored stamp (a missing or
  // unreadable stamp counts as -1).
  bool HasToUpdate(const ICacheable& item) const;

  const std::string& dataPath() const { return dataPath_; }

 private:
  std::int64_t ReadTimestamp(const std::string& absolutePath) const;

  std::string dataPath_;
};

}  // namespace game
