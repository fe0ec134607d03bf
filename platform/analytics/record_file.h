#pragma once
// The two ways the local platform services keep their records in the persistent data folder:
// an append-only log of one JSON object a line, and a document rewritten whole through a
// temporary file flushed to disk and renamed into place (a reader never sees half of it). Both make
// the file's folder when it is missing and report failure instead of throwing: a record that cannot
// be written never stops the game.
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace records {

// Appends `value` as one line; false when the file cannot be written.
bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& value);

// Replaces the file's content with `text`; false (the old content kept) when it cannot be
// written.
bool WriteWhole(const std::filesystem::path& file, std::string_view text);

}  // namespace records
