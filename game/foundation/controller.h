#pragma once
// Manager bases. Controller<T> gives a loader class T a cached lookup per world (found in the
// loaded scenes, never created) and a one-shot connectivity probe; GameController<T> (in
// game_controller.h) adds logging under the manager's tag.
#include <functional>
#include <memory>
#include <string>

#include "engine/net/web_request.h"
#include "game/foundation/loader.h"
#include "game/foundation/world_cached_instance.h"

namespace game {

// The address the connectivity probe fetches with a plain GET. A setting: the game points it
// at its backend's health address when the backend starts, so no outside page is needed.
struct ConnectionCheckSettings {
  static std::string& Endpoint() {
    static std::string endpoint;
    return endpoint;
  }
};

template <class T>
class Controller : public Loader {
 public:
  using ConnectionHandler = std::function<void(bool hasConnection)>;
  // The same answer with what went wrong: the probe address and the cause ("HTTP 404",
  // "Couldn't connect to server", ...), empty when the probe succeeded.
  using ConnectionReport = std::function<void(bool hasConnection, const std::string& failure)>;

  static const std::string& ConnectionCheckEndpoint() {
    return ConnectionCheckSettings::Endpoint();
  }

  // The current world's T (each world caches its own); nothing outside a world.
  static T* GetInstance() { return WorldCachedInstance<T>(); }

  // Calls back once, later, with true exactly when the probe request reports no error.
  void CheckConnection(ConnectionHandler callback) {
    StartCoroutine(ProbeConnection(
        [callback = std::move(callback)](bool ok, const std::string&) { callback(ok); }));
  }
  void CheckConnectionWithCause(ConnectionReport callback) {
    StartCoroutine(ProbeConnection(std::move(callback)));
  }

 private:
  static engine::Routine ProbeConnection(ConnectionReport callback) {
    const std::string endpoint = ConnectionCheckEndpoint();
    if (endpoint.empty()) {
      engine::Debug::LogWarning("[Controller] no connectivity probe address is set");
      co_await engine::NextFrame{};
      callback(false, "no connectivity probe address is set");
      co_return;
    }
    auto request = engine::WebRequest::Get(endpoint);
    request->SendWebRequest();
    co_await *request;
    const bool ok = request->result() == engine::WebRequestResult::Success;
    std::string failure;
    if (!ok) {
      // The request's own text names an HTTP status ("HTTP/1.1 404 Not Found") or the transfer
      // failure ("Couldn't connect to server").
      failure = endpoint + ": " + (request->error().empty() ? "no answer" : request->error());
    }
    callback(ok, failure);
  }
};

}  // namespace game
