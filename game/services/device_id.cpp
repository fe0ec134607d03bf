#include "game/services/device_id.h"

#include <fstream>
#include <optional>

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

// What one copy holds: nothing (no file), a readable id, or damage.
struct Copy {
  std::filesystem::path file;
  bool exists = false;
  std::optional<std::string> id;
  bool damaged() const { return exists && !id; }
};

Copy Read(const std::filesystem::path& file) {
  Copy copy{file};
  std::error_code ec;
  copy.exists = std::filesystem::exists(file, ec);
  if (!copy.exists) return copy;
  std::ifstream in(file, std::ios::binary);
  std::string id;
  if (in && std::getline(in, id) && DeviceId::IsWellFormed(id)) copy.id = id;
  return copy;
}

// Keeps a damaged file for whoever looks into it, out of the way of the restored one.
void SetAside(const Copy& copy, const std::string& why) {
  std::filesystem::path aside = copy.file;
  aside += DeviceId::DamagedSuffix;
  std::error_code ec;
  std::filesystem::rename(copy.file, aside, ec);
  engine::Debug::LogWarning("[DeviceId] " + copy.file.string() + " was damaged (" + why +
                            "); it was kept as " + aside.string());
}

bool Store(const std::filesystem::path& file, const std::string& id) {
  // Owner-only, through a temporary file renamed over the old one.
  if (engine::WriteFileAtomic(file.string(), id)) return true;
  engine::Debug::LogError("[DeviceId] The device id could not be stored in " + file.string());
  return false;
}
}  // namespace

bool DeviceId::IsWellFormed(const std::string& id) {
  if (id.size() != kDigits) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceId::Get(const std::filesystem::path& folder) {
  Copy main = Read(folder / FileName);
  Copy copy = Read(folder / CopyFileName);
  if (main.id && copy.id && *main.id == *copy.id) return *main.id;

  if (main.id || copy.id) {
    // One readable copy: it wins (the main file when both read but differ), the other is
    // restored from it.
    const std::string id = main.id ? *main.id : *copy.id;
    Copy& stale = main.id ? copy : main;
    if (stale.exists) SetAside(stale, stale.damaged() ? "unreadable" : "another id than its copy");
    engine::Debug::LogWarning("[DeviceId] " + stale.file.string() + " restored from " +
                              (main.id ? main.file : copy.file).string());
    Store(stale.file, id);  // the id still works from the other copy if this fails
    return id;
  }

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (main.damaged() || copy.damaged()) {
    if (main.exists) SetAside(main, "unreadable");
    if (copy.exists) SetAside(copy, "unreadable");
    engine::Debug::LogError(
        "[DeviceId] Neither copy of the device id can be read: this device starts a new account");
  }
  const std::string id = MakeId();
  if (!Store(main.file, id)) return {};
  Store(copy.file, id);
  return id;
}

std::string DeviceId::Get() {
  return Get(engine::Application::persistentDataPath());
}

}  // namespace game
