// relayd: the match relay service. See kUsage for the flags.
//
// The token key is required; it comes from --token-key-file, the config's "tokenKeyFile" or
// "tokenKey", or the environment variable RELAY_TOKEN_KEY. Config keys are the fields of
// RelayServerDef plus "bind", "port" and "logLevel"; any other key is refused.
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/common/command_line.h"
#include "server/common/service_log.h"
#include "server/relay/enet_relay_host.h"

namespace {

using services::LogLevel;

relay::server::EnetRelayHost* g_host = nullptr;  // woken by SIGINT/SIGTERM

// The handler only passes the stop request on; the logging and cleanup wait in main until Run
// returns. Once main has cleared g_host, a late signal finds null and does nothing.
void OnSignal(int) {
  if (g_host != nullptr) g_host->RequestStop();
}

constexpr const char* kUsage = R"(usage: relayd [flags]
  --config FILE          JSON settings (see server/relay/README.md); flags override it
  --bind ADDRESS         listen address (default 127.0.0.1)
  --port PORT            UDP port, 0 for any free one (default 27100)
  --token-key-file FILE  the key the backend signs relay tokens with
  --log-level LEVEL      debug, info, warning or error (default info)
  --help, --version
)";

// A file that cannot be opened gives false and leaves out as it was. An empty file still succeeds,
// with an empty string.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  // Same trimming as the backend applies to its copy of the key file.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) {
    // Only the end is trimmed: "abc \r\n" loses its newline, carriage return and space in turn and
    // becomes "abc". Leading blanks and tabs stay part of the text.
    out.pop_back();
  }
  return true;
}

// Built up in layers: these defaults first, then ApplyConfig, then the command-line flags in main,
// each overwriting what came before.
struct Settings {
  relay::server::RelayServerDef def = relay::server::DefaultRelayServerDef();
  std::string bind = "127.0.0.1";
  int port = 27100;
  std::string keyFile;
  std::string logLevel = "info";
};

// Applies a config file; throws services::UsageError naming the file and the key.
void ApplyConfig(Settings& s, const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) throw services::UsageError("cannot read config " + path);
  // With exceptions turned off, a syntax error yields a discarded value, so bad JSON and a
  // non-object such as [1] end in the same error below.
  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object())
    throw services::UsageError("config " + path + " is not a JSON object");
  auto& d = s.def;
  std::string keyFile;
  // One entry per accepted key, so a new setting has to be added here or it is refused as unknown.
  // The lambdas hold references to locals and must not outlive this call.
  const std::map<std::string, std::function<void(const nlohmann::json&)>> fields = {
      {"bind", [&](const auto& v) { s.bind = v.template get<std::string>(); }},
      {"port",
       [&](const auto& v) {
         // The value goes through its JSON text because get<int>() would quietly turn 3.5 into 3.
         s.port = static_cast<int>(services::ParseWholeNumber("port", v.dump(), 0, 65535));
       }},
      {"logLevel", [&](const auto& v) { s.logLevel = v.template get<std::string>(); }},
      {"tokenKey", [&](const auto& v) { d.tokenKey = v.template get<std::string>(); }},
      {"tokenKeyFile", [&](const auto& v) { keyFile = v.template get<std::string>(); }},
      {"gameVersions", [&](const auto& v) { v.get_to(d.gameVersions); }},
      {"authTimeoutSeconds", [&](const auto& v) { v.get_to(d.authTimeoutSeconds); }},
      {"peerTimeoutSeconds", [&](const auto& v) { v.get_to(d.peerTimeoutSeconds); }},
      {"idleTimeoutSeconds", [&](const auto& v) { v.get_to(d.idleTimeoutSeconds); }},
      {"maxPlayersPerRoom",
       [&](const auto& v) {
         // The upper bound keeps the cast exact: without it 300 would wrap to 44.
         d.maxPlayersPerRoom = static_cast<std::uint8_t>(
             services::ParseWholeNumber("maxPlayersPerRoom", v.dump(), 1, 255));
       }},
      {"maxPlayerTtlMs", [&](const auto& v) { v.get_to(d.maxPlayerTtlMs); }},
      {"connectsPerSecondPerAddress",
       [&](const auto& v) { v.get_to(d.connectsPerSecondPerAddress); }},
      {"connectBurstPerAddress", [&](const auto& v) { v.get_to(d.connectBurstPerAddress); }},
      {"maxPeers", [&](const auto& v) { v.get_to(d.maxPeers); }},
      {"maxRooms", [&](const auto& v) { v.get_to(d.maxRooms); }},
      {"maxMalformedPerPeer", [&](const auto& v) { v.get_to(d.maxMalformedPerPeer); }},
      {"maxHeldBytesPerPeer", [&](const auto& v) { v.get_to(d.maxHeldBytesPerPeer); }},
  };
  for (const auto& [key, value] : config.items()) {
    auto field = fields.find(key);
    if (field == fields.end()) throw services::UsageError(path + ": unknown setting '" + key + "'");
    // Only type errors from the JSON library are reworded here. Other exceptions, such as those of
    // the number parser, pass through to the handler in main.
    try {
      field->second(value);
    } catch (const nlohmann::json::exception&) {
      throw services::UsageError(path + ": " + key + " has the wrong type");
    }
  }
  // The path is only noted here and the file is read later in main, so a path given by flag can
  // replace it before the configured file is ever opened.
  if (s.keyFile.empty()) s.keyFile = keyFile;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  std::string configPath;
  services::CommandLine line("relayd", kUsage, MONSTER_VERSION);
  line.Option("--config", [&](const std::string& path) { configPath = path; });
  std::string bindFlag, keyFlag, levelFlag;
  // Port 0 is a valid request for any free port, so "flag not given" needs a value outside the
  // range.
  int portFlag = -1;
  line.Option("--bind", [&](const std::string& address) { bindFlag = address; });
  line.Number("--port", 0, 65535, [&](long long port) { portFlag = static_cast<int>(port); });
  line.Option("--token-key-file", [&](const std::string& file) { keyFlag = file; });
  line.Option("--log-level", [&](const std::string& level) { levelFlag = level; });
  if (auto exit = line.Parse(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
    return *exit;
  try {
    // Flags override the file, whatever their order on the line.
    if (!configPath.empty()) ApplyConfig(s, configPath);
    if (!bindFlag.empty()) s.bind = bindFlag;
    if (portFlag >= 0) s.port = portFlag;
    if (!keyFlag.empty()) s.keyFile = keyFlag;
    if (!levelFlag.empty()) s.logLevel = levelFlag;
    // Checked after the file and flags are merged, so the level is valid from either source and
    // the dereference below always has a value.
    if (!services::ParseLogLevel(s.logLevel))
      throw services::UsageError("--log-level: '" + s.logLevel +
                                 "' is not debug, info, warning or error");
  } catch (const std::exception& error) {
    std::cerr << "relayd: " << error.what() << "\n";
    return 2;
  }
  const services::ServiceLog log("relayd", *services::ParseLogLevel(s.logLevel));

  // A key file replaces a "tokenKey" from the config, since ReadFile overwrites the same field.
  // The environment is consulted only if the key is still empty after this.
  if (!s.keyFile.empty() && !ReadFile(s.keyFile, s.def.tokenKey)) {
    log.Write(LogLevel::Error, "cannot read token key file " + s.keyFile);
    return 1;
  }
  if (s.def.tokenKey.empty()) {
    if (const char* env = std::getenv("RELAY_TOKEN_KEY")) s.def.tokenKey = env;
  }
  const auto problems = relay::server::CheckRelayServerDef(s.def);
  for (const std::string& problem : problems) log.Write(LogLevel::Error, problem);
  // All problems are logged before leaving. Status 2 stands for bad usage or settings, 1 for a key
  // file or host that failed at run time.
  if (!problems.empty()) return 2;

  std::string error;
  auto host = relay::server::EnetRelayHost::Create(s.def, s.bind,
                                                   static_cast<std::uint16_t>(s.port), &error);
  if (!host) {
    log.Write(LogLevel::Error, error);
    return 1;
  }
  // The callback keeps a reference to log, which works because log is declared before host and so
  // is destroyed after it.
  host->server().SetLog([&log](const std::string& message) { log.Write(LogLevel::Info, message); });
  // Set before the handlers are installed, so that the first signal already finds the host.
  g_host = host.get();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The port comes from the host, not the settings, because with port 0 the real number is known
  // only after binding.
  log.Write(LogLevel::Info, "listening on " + s.bind + ":" + std::to_string(host->port()));
  std::cout << "relayd listening on " << s.bind << ":" << host->port() << std::endl;
  host->Run();
  // Cleared while the host still exists; it is destroyed when main returns, and a signal in
  // between must not reach it.
  g_host = nullptr;
  log.Write(LogLevel::Info, "stopped");
  std::cout << "relayd stopped" << std::endl;
  return 0;
}
