/*
 * Writes the services' records to disk, by appending a line or replacing a whole file.
 */
#include "platform/analytics/record_file.h"

#include <fstream>
#include <system_error>

#include "engine/core/file_io.h"

namespace records {
namespace {
// A folder error is not reported here; the open that follows then fails.
void MakeFolder(const std::filesystem::path& file) {
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
}
}  // namespace

bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& value) {
  MakeFolder(file);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out) return false;
  // dump() without indentation escapes line breaks inside strings, keeping one record per line.
  out << value.dump() << '\n';
  return static_cast<bool>(out);
}

bool WriteWhole(const std::filesystem::path& file, std::string_view text) {
  return engine::WriteFileAtomic(file.string(), text);
}

}  // namespace records
