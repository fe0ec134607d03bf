// relayd: the match relay service.
//
//   relayd [--config FILE] [--bind ADDRESS] [--port PORT] [--token-key-file FILE]
//
// The token key is required; it comes from --token-key-file, the config's "tokenKeyFile" or
// "tokenKey", or the environment variable RELAY_TOKEN_KEY. Config keys are the fields of
// RelayServerDef plus "bind" and "port".
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/relay/enet_relay_host.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
  stopRequested.store(true);
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  // Same trimming as the backend applies to its copy of the key file.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) {
    out.pop_back();
  }
  return true;
}

template <class T>
bool Take(const nlohmann::json& config, const char* key, T& field, std::string& error) {
  auto it = config.find(key);
  if (it == config.end()) return true;
  try {
    field = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    error = std::string("config field \"") + key + "\" has the wrong type";
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  relay::server::RelayServerDef def = relay::server::DefaultRelayServerDef();
  std::string bind = "0.0.0.0";
  int port = 27100;
  std::string configPath;
  std::string keyFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "relayd: " << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--config") {
      configPath = next();
    } else if (arg == "--bind") {
      bind = next();
    } else if (arg == "--port") {
      port = std::atoi(next().c_str());
    } else if (arg == "--token-key-file") {
      keyFile = next();
    } else {
      std::cerr << "usage: relayd [--config FILE] [--bind ADDRESS] [--port PORT] "
                   "[--token-key-file FILE]\n";
      return 2;
    }
  }

  if (!configPath.empty()) {
    std::string text;
    if (!ReadFile(configPath, text)) {
      std::cerr << "relayd: cannot read config " << configPath << "\n";
      return 1;
    }
    const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
      std::cerr << "relayd: config " << configPath << " is not a JSON object\n";
      return 1;
    }
    std::string error;
    std::string configKeyFile;
    const bool ok =
        Take(config, "bind", bind, error) && Take(config, "port", port, error) &&
        Take(config, "tokenKey", def.tokenKey, error) &&
        Take(config, "tokenKeyFile", configKeyFile, error) &&
        Take(config, "gameVersions", def.gameVersions, error) &&
        Take(config, "authTimeoutSeconds", def.authTimeoutSeconds, error) &&
        Take(config, "peerTimeoutSeconds", def.peerTimeoutSeconds, error) &&
        Take(config, "idleTimeoutSeconds", def.idleTimeoutSeconds, error) &&
        Take(config, "maxPlayersPerRoom", def.maxPlayersPerRoom, error) &&
        Take(config, "maxPlayerTtlMs", def.maxPlayerTtlMs, error) &&
        Take(config, "connectsPerSecondPerAddress", def.connectsPerSecondPerAddress, error) &&
        Take(config, "connectBurstPerAddress", def.connectBurstPerAddress, error) &&
        Take(config, "maxPeers", def.maxPeers, error) &&
        Take(config, "maxRooms", def.maxRooms, error) &&
        Take(config, "maxMalformedPerPeer", def.maxMalformedPerPeer, error);
    if (!ok) {
      std::cerr << "relayd: " << configPath << ": " << error << "\n";
      return 1;
    }
    if (keyFile.empty()) keyFile = configKeyFile;
  }
  if (!keyFile.empty() && !ReadFile(keyFile, def.tokenKey)) {
    std::cerr << "relayd: cannot read token key file " << keyFile << "\n";
    return 1;
  }
  if (def.tokenKey.empty()) {
    if (const char* env = std::getenv("RELAY_TOKEN_KEY")) def.tokenKey = env;
  }
  if (port < 0 || port > 65535) {
    std::cerr << "relayd: port out of range\n";
    return 1;
  }
  for (const std::string& problem : relay::server::CheckRelayServerDef(def)) {
    std::cerr << "relayd: " << problem << "\n";
  }
  if (!relay::server::CheckRelayServerDef(def).empty()) return 1;

  std::string error;
  auto host =
      relay::server::EnetRelayHost::Create(def, bind, static_cast<std::uint16_t>(port), &error);
  if (!host) {
    std::cerr << "relayd: " << error << "\n";
    return 1;
  }
  host->server().SetLog([](const std::string& line) { std::cerr << "relayd: " << line << "\n"; });
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "relayd listening on " << bind << ":" << host->port() << std::endl;
  host->Run(stopRequested);
  std::cout << "relayd stopped" << std::endl;
  return 0;
}
