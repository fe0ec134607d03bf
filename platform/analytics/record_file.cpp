#include "platform/analytics/record_file.h"

#include <fstream>
#include <system_error>

namespace records {
namespace {
void MakeFolder(const std::filesystem::path& file) {
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
}
}  // namespace

bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& value) {
  MakeFolder(file);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out) return false;
  out << value.dump() << '\n';
  return static_cast<bool>(out);
}

bool WriteWhole(const std::filesystem::path& file, std::string_view text) {
  MakeFolder(file);
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace records
