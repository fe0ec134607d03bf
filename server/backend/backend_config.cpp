#include "server/backend/backend_config.h"

#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/crypto/key_file.h"

namespace backend::server {

#ifndef MONSTER_DATA_FROM_BIN
#define MONSTER_DATA_FROM_BIN "../share/monster-arena"
#endif

BackendConfig DefaultBackendConfig() {
  BackendConfig config;
  // Started outside a source tree, an installed backendd serves the content installed beside
  // it (<prefix>/share/monster-arena/content/backend).
  std::error_code ec;
  if (!std::filesystem::is_directory(config.contentDir, ec)) {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto installed =
        (exe.parent_path() / MONSTER_DATA_FROM_BIN / "content" / "backend").lexically_normal();
    if (!ec && std::filesystem::is_directory(installed, ec)) config.contentDir = installed.string();
  }
  return config;
}

void ApplyConfigFile(BackendConfig& config, const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ConfigError(file.string() + ": cannot be read");
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) throw ConfigError(file.string() + ": not a JSON object");
  for (const auto& item : json.items()) {
    // Named copies of the item's parts: lambdas cannot capture structured bindings in clang 14.
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    auto text = [&](std::string& field) {
      if (!value.is_string()) throw ConfigError(file.string() + ": " + key + " must be a text");
      field = value.get<std::string>();
    };
    auto number = [&](auto& field) {
      using T = std::remove_reference_t<decltype(field)>;
      if (!value.is_number_integer())
        throw ConfigError(file.string() + ": " + key + " must be an integer");
      const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                                   : std::in_range<T>(value.get<std::int64_t>());
      if (!fits) throw ConfigError(file.string() + ": " + key + " is out of range");
      field = static_cast<T>(value.is_number_unsigned() ? value.get<std::uint64_t>()
                                                        : value.get<std::int64_t>());
    };
    if (key == "dataDir")
      text(config.dataDir);
    else if (key == "databaseFile")
      text(config.databaseFile);
    else if (key == "databaseUrl")
      text(config.databaseUrl);
    else if (key == "contentDir")
      text(config.contentDir);
    else if (key == "titleId")
      text(config.titleId);
    else if (key == "bindAddress")
      text(config.bindAddress);
    else if (key == "port")
      number(config.port);
    else if (key == "publicBaseUrl")
      text(config.publicBaseUrl);
    else if (key == "cdnBaseUrl")
      text(config.cdnBaseUrl);
    else if (key == "threadPoolSize")
      number(config.threadPoolSize);
    else if (key == "ioThreads")
      number(config.ioThreads);
    else if (key == "headerTimeoutMs")
      number(config.headerTimeoutMs);
    else if (key == "bodyTimeoutMs")
      number(config.bodyTimeoutMs);
    else if (key == "idleTimeoutMs")
      number(config.idleTimeoutMs);
    else if (key == "maxConnections")
      number(config.maxConnections);
    else if (key == "maxConnectionsPerAddress")
      number(config.maxConnectionsPerAddress);
    else if (key == "maxBodyBytes")
      number(config.maxBodyBytes);
    else if (key == "sessionTtlSeconds")
      number(config.sessionTtlSeconds);
    else if (key == "relayTokenTtlSeconds")
      number(config.relayTokenTtlSeconds);
    else if (key == "relayTokenKeyFile")
      text(config.relayTokenKeyFile);
    else if (key == "storeReceiptKeyFile")
      text(config.storeReceiptKeyFile);
    else if (key == "storageConnections")
      number(config.storageConnections);
    else if (key == "fullSync") {
      if (!value.is_boolean())
        throw ConfigError(file.string() + ": fullSync must be true or false");
      config.fullSync = value.get<bool>();
    } else if (key == "logLevel")
      text(config.logLevel);
    else
      throw ConfigError(file.string() + ": unknown setting '" + key + "'");
  }
}

std::vector<std::string> ValidateBackendConfig(const BackendConfig& c) {
  std::vector<std::string> problems;
  if (c.dataDir.empty()) problems.push_back("dataDir is empty");
  if (c.databaseFile.empty()) problems.push_back("databaseFile is empty");
  if (c.port < 0 || c.port > 65535) problems.push_back("port must be 0 to 65535");
  if (c.threadPoolSize < 2 || c.threadPoolSize > 4096)
    problems.push_back("threadPoolSize must be 2 to 4096");
  if (c.ioThreads < 1 || c.ioThreads > 64) problems.push_back("ioThreads must be 1 to 64");
  for (auto [name, value] :
       {std::pair{"headerTimeoutMs", c.headerTimeoutMs},
        std::pair{"bodyTimeoutMs", c.bodyTimeoutMs}, std::pair{"idleTimeoutMs", c.idleTimeoutMs}}) {
    if (value < 10 || value > 600000)
      problems.push_back(std::string(name) + " must be 10 to 600000");
  }
  if (c.maxConnections < 1) problems.push_back("maxConnections must be at least 1");
  if (c.maxConnectionsPerAddress < 1)
    problems.push_back("maxConnectionsPerAddress must be at least 1");
  if (c.maxBodyBytes < 1024) problems.push_back("maxBodyBytes must be at least 1024");
  if (c.sessionTtlSeconds < 60) problems.push_back("sessionTtlSeconds must be at least 60");
  if (c.relayTokenTtlSeconds < 60) problems.push_back("relayTokenTtlSeconds must be at least 60");
  if (c.storageConnections < 1) problems.push_back("storageConnections must be at least 1");
  if (c.logLevel != "debug" && c.logLevel != "info" && c.logLevel != "warning" &&
      c.logLevel != "error") {
    problems.push_back("logLevel must be debug, info, warning or error");
  }
  return problems;
}

std::string LoadOrCreateKey(const std::filesystem::path& file) {
  try {
    return platform::crypto::LoadOrCreateKeyFile(file);
  } catch (const std::runtime_error& e) {
    throw ConfigError(e.what());
  }
}

}  // namespace backend::server
