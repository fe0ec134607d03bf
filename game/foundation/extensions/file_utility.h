#pragma once
// Files, folders and web addresses: media types by extension, copying and emptying a folder
// tree, deriving a file path with another extension or folder, and query parameters of an
// address. Paths that come from outside (a copied tree's entries, a file name set into a
// folder) never leave the folder they are meant for.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/foundation/extensions/string_extensions.h"

namespace game {

// The outcome of a file operation that visits many paths: it goes on past a failing path and
// lists every failure ("<path>: <reason>").
struct FileOperationResult {
  std::vector<std::string> failures;
  bool ok() const { return failures.empty(); }
};

class FileUtility {
 public:
  // Lower-case extension (no dot) to media type; 188 entries.
  static const std::unordered_map<std::string, std::string>& MIMETypesDictionary();
  // The media type of the path's extension (case-insensitive), else "unknown/unknown".
  static std::string GetMIMEType(std::string_view filePath);
  // folder / relative, when the relative path stays inside the folder ("a/../b" does, "../b"
  // and absolute paths do not).
  static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                            const std::filesystem::path& relative);
};

class DirectoryInfoExtensions {
 public:
  // Copies every folder and file below `directory` to the same relative place below
  // `destinationPath` (created when missing), overwriting files already there. Symbolic links
  // are copied as links, never followed.
  static FileOperationResult Copy(const std::filesystem::path& directory,
                                  const std::filesystem::path& destinationPath);
  // Deletes every file directly in the folder, then every subfolder with its contents; the
  // folder itself stays. Links are removed, not followed.
  static FileOperationResult Empty(const std::filesystem::path& directory);
};

class FileInfoExtensions {
 public:
  // The path with its extension changed (a missing leading dot is added; none removes it).
  // Nothing on disk changes.
  static std::filesystem::path SetExtension(const std::filesystem::path& fileInfo,
                                            std::optional<std::string_view> extension);
  // The file's name inside `directory`; empty when the path has no proper file name ("", ".",
  // ".."), which would name a folder instead. Nothing on disk changes.
  static std::optional<std::filesystem::path> SetDirectory(const std::filesystem::path& fileInfo,
                                                           const std::filesystem::path& directory);
};

class UriExtensions {
 public:
  using QueryParameters = std::vector<std::pair<std::string, std::string>>;

  // Name-value pairs of the address's path and query matched by "[?|&]([\w.]+)=([^?|^&]+)",
  // in order and still escaped; a pair with an empty value is skipped. A name given twice
  // throws std::invalid_argument.
  static QueryParameters ParseQueryString(std::string_view uri);
  // The parameter converted to T (text, bool, integer or floating point; numbers in the current
  // culture); empty when it is missing, given twice or does not convert.
  template <class T>
  static std::optional<T> GetParameter(std::string_view uri, std::string_view parameter);
};

template <class T>
std::optional<T> UriExtensions::GetParameter(std::string_view uri, std::string_view parameter) {
  QueryParameters parameters;
  try {
    parameters = ParseQueryString(uri);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  for (const auto& [name, value] : parameters) {
    if (name != parameter) continue;
    if constexpr (std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (std::is_same_v<T, bool>) {
      return StringExtensions::ToBoolean(value);
    } else if constexpr (std::is_integral_v<T>) {
      T number{};
      const char* begin = value.data() + (value.starts_with('+') ? 1 : 0);
      const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), number);
      if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
      return number;
    } else {
      static_assert(std::is_floating_point_v<T>, "GetParameter converts to text, bool or numbers");
      const double number =
          StringExtensions::ToDouble(value, std::numeric_limits<double>::quiet_NaN());
      if (std::isnan(number)) return std::nullopt;
      return static_cast<T>(number);
    }
  }
  return std::nullopt;
}

}  // namespace game
