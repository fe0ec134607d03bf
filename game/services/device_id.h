#pragma once
// This device's stable id for the backend login: a random id made once and kept twice in the
// persistent data folder, in the file "device_id" and in its copy "device_id.copy", both readable
// by the owner only. A damaged or missing copy is restored from the other one, and a damaged file
// is first set aside (renamed with ".damaged") with a clear message, so that damage to one file
// never starts a new account silently. Only when neither copy can be read is a new id made (the
// device then logs in as a new player), and that is logged as an error.
#include <filesystem>
#include <string>

namespace game {

class DeviceId {
 public:
  static constexpr const char* FileName = "device_id";
  static constexpr const char* CopyFileName = "device_id.copy";
  static constexpr const char* DamagedSuffix = ".damaged";

  // The id of the device whose persistent data folder is `folder`; empty when no id can be read
  // or stored there (the error is logged).
  static std::string Get(const std::filesystem::path& folder);
  // The same for the running application's persistent data folder.
  static std::string Get();

  // 32 lower-case hexadecimal digits.
  static bool IsWellFormed(const std::string& id);
};

}  // namespace game
