#pragma once
// This device's stable id for the backend login: a random id made once and kept in the file
// "device_id" of the persistent data folder, readable by the owner only. A missing or damaged
// file is replaced by a new id (the device then logs in as a new player).
#include <filesystem>
#include <string>

namespace game {

class DeviceId {
 public:
  static constexpr const char* FileName = "device_id";

  // The id of the device whose persistent data folder is `folder`; empty when no id can be read
  // or stored there (the error is logged).
  static std::string Get(const std::filesystem::path& folder);
  // The same for the running application's persistent data folder.
  static std::string Get();

  // 32 lower-case hexadecimal digits.
  static bool IsWellFormed(const std::string& id);
};

}  // namespace game
