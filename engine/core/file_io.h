#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or nullopt (with the reason in `error`) when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`:
// readers see the old or the new content, never a truncated one. On failure (full disk, no
// rights) the old file is untouched, the temporary removed, and `error` tells why.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace engine
