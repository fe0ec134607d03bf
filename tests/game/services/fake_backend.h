#pragma once
// A scripted backend transport: every call is recorded and answered at once by the handler of
// its call name (a result object, an error record, or no answer at all), so executor and stage
// tests run on the engine clock alone.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/protocol/backend_transport.h"

namespace services_test {

struct FakeAnswer {
  enum class Kind { Data, Error, NoAnswer } kind = Kind::Data;
  nlohmann::json body;  // the "data" object, or the "error" object
  static FakeAnswer Data(nlohmann::json data) { return {Kind::Data, std::move(data)}; }
  static FakeAnswer Error(int code, std::string message, nlohmann::json details = nullptr) {
    nlohmann::json error = {{"code", code}, {"name", "Scripted"}, {"message", message}};
    if (!details.is_null()) error["details"] = details;
    return {Kind::Error, error};
  }
  static FakeAnswer Lost() { return {Kind::NoAnswer, nullptr}; }
};

class FakeBackend final : public backend::protocol::BackendTransport {
 public:
  using Handler = std::function<FakeAnswer(const nlohmann::json& body)>;
  struct Call {
    std::string name;
    nlohmann::json body;
    std::string requestId;
    std::string text;  // the body as it came over the wire
  };

  std::map<std::string, Handler> handlers;
  std::vector<Call> calls;

  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls)
      if (c.name == name) ++n;
    return n;
  }

  // A cloud function answer record around a result (null: the function answered nothing).
  static nlohmann::json CloudResult(nlohmann::json result,
                                    nlohmann::json logs = nlohmann::json::array()) {
    return {{"functionName", "f"},
            {"executionTimeSeconds", 0.0125},
            {"apiRequestsIssued", 2},
            {"memoryConsumedBytes", 512},
            {"logs", logs},
            {"hasError", false},
            {"functionResult", std::move(result)}};
  }
  static nlohmann::json ScriptError(const std::string& text) {
    return {{"functionName", "f"},
            {"hasError", true},
            {"error", {{"error", text}, {"message", text}, {"stackTrace", "at f"}}},
            {"functionResult", nullptr}};
  }

  void Send(backend::protocol::TransportRequest request, Completion done) override {
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    calls.push_back({request.call, body, request.requestId, request.body});
    backend::protocol::TransportResponse response;
    auto it = handlers.find(request.call);
    FakeAnswer answer = it != handlers.end() ? it->second(body) : DefaultAnswer(request.call);
    switch (answer.kind) {
      case FakeAnswer::Kind::Data:
        response.status = 200;
        response.body = nlohmann::json{{"data", answer.body}}.dump();
        break;
      case FakeAnswer::Kind::Error:
        response.status = 400;
        response.body = nlohmann::json{{"error", answer.body}}.dump();
        break;
      case FakeAnswer::Kind::NoAnswer:
        response.status = 0;
        response.transportError = "connection refused";
        break;
    }
    done(std::move(response));
  }

 private:
  static FakeAnswer DefaultAnswer(const std::string& call) {
    if (call == "LoginWithDeviceId")
      return FakeAnswer::Data({{"playerId", "P1"}, {"sessionTicket", "T"}});
    if (call == "GetPlayerCombinedInfo")
      return FakeAnswer::Data(
          {{"playerId", "P1"},
           {"infoResultPayload", {{"virtualCurrency", {{"EC", 7}, {"MR", 70}}}}}});
    return FakeAnswer::Data(nlohmann::json::object());
  }
};

}  // namespace services_test
