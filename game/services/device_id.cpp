#include "game/services/device_id.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <random>

#include "engine/core/debug.h"
#include "engine/runtime/application.h"

namespace game {

namespace {
constexpr std::size_t kDigits = 32;

std::string MakeId() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(kDigits);
  while (id.size() < kDigits) {
    std::uint32_t bits = random();
    for (int i = 0; i < 8 && id.size() < kDigits; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

// Writes the id owner-only, through a temporary file renamed over the old one.
bool Store(const std::filesystem::path& file, const std::string& id) {
  const std::filesystem::path temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
}  // namespace

bool DeviceId::IsWellFormed(const std::string& id) {
  if (id.size() != kDigits) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceId::Get(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / FileName;
  {
    std::ifstream in(file, std::ios::binary);
    std::string id;
    if (in && std::getline(in, id) && IsWellFormed(id)) return id;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string id = MakeId();
  if (!Store(file, id)) {
    engine::Debug::LogError("[DeviceId] The device id could not be stored in " + file.string());
    return {};
  }
  return id;
}

std::string DeviceId::Get() {
  return Get(engine::Application::persistentDataPath());
}

}  // namespace game
