#include "game/services/device_id.h"

#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/runtime/application.h"
#include "platform/crypto/secure_random.h"

namespace game {

namespace {
constexpr std::size_t kDigits = 32;

std::string MakeId() {
  return platform::crypto::RandomHex(kDigits / 2);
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
  // Owner-only, through a temporary file renamed over the old one.
  if (!engine::WriteFileAtomic(file.string(), id)) {
    engine::Debug::LogError("[DeviceId] The device id could not be stored in " + file.string());
    return {};
  }
  return id;
}

std::string DeviceId::Get() {
  return Get(engine::Application::persistentDataPath());
}

}  // namespace game
