// The backend's request handling, every call and cloud function, on a temporary SQLite database
// with the game's seed content, as one logged-in player sends them.
//
// The input is "<call name>\n<request id>\n<body>". Every answer is a JSON object with a status
// of its kind: a refused request is a 4xx with an error record; a 5xx (the service failing
// itself) is a finding. The currency balances always agree with their ledger.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/json/json_reader.h"
#include "server/backend/backend_service.h"
#include "server/backend/seed_data.h"
#include "server/backend/sqlite_storage.h"

namespace {

using namespace backend::server;

struct Backend {
  std::filesystem::path dir;
  std::shared_ptr<BackendService> service;
  std::string ticket;

  Backend() {
    dir = std::filesystem::temp_directory_path() /
          ("backend-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "files");
    auto storageDef = DefaultSqliteStorageDef();
    storageDef.path = (dir / "backend.sqlite").string();
    auto def = DefaultBackendServiceDef();
    def.randomSeed = 7;
    def.contentFilesDir = dir / "files";
    def.publicBaseUrl = "http://127.0.0.1:9";
    def.relayTokenKey = "fuzz-relay-key-0123456789abcdef0123";
    def.storeReceiptKey = "fuzz-store-receipt-key-0123456789abcdef";
    service = std::make_shared<BackendService>(
        std::make_shared<SqliteStorage>(storageDef),
        std::make_shared<const SeedData>(SeedData::Load(MONSTER_BACKEND_CONTENT_DIR)), def);
    const auto login =
        service->Handle({"LoginWithDeviceId", R"({"deviceId": "fuzz-device"})", "", ""});
    ticket = nlohmann::json::parse(login.body)["data"]["sessionTicket"].get<std::string>();
  }
  ~Backend() {
    service.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

Backend& TheBackend() {
  static Backend backend;
  return backend;
}

[[noreturn]] void Finding(const std::string& what, const ApiRequest& request,
                          const ApiResponse& response) {
  std::fprintf(stderr, "%s\ncall=%s status=%d\nbody=%.2000s\nanswer=%.2000s\n", what.c_str(),
               request.call.c_str(), response.status, request.body.c_str(), response.body.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\n');
  const std::size_t second = first == std::string_view::npos ? first : input.find('\n', first + 1);
  if (second == std::string_view::npos) return -1;  // not of the form; keep it out of the corpus
  Backend& backend = TheBackend();
  ApiRequest request;
  request.call = std::string(input.substr(0, first));
  request.requestId = std::string(input.substr(first + 1, second - first - 1));
  request.body = std::string(input.substr(second + 1));
  request.sessionTicket = backend.ticket;
  const ApiResponse response = backend.service->Handle(request);

  const auto answer = engine::ReadJson(response.body);
  if (!answer || !answer->is_object())
    Finding("the answer is not a JSON object", request, response);
  if (response.status >= 500) Finding("the service failed", request, response);
  if (response.status == 200 ? !answer->contains("data") : !answer->contains("error"))
    Finding("the answer does not match its status", request, response);
  if (!backend.service->CheckLedger().empty())
    Finding("a balance disagrees with its ledger", request, response);
  return 0;
}
