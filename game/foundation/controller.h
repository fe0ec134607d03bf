#pragma once
// Manager bases. Controller<T> gives a loader class T a cached global lookup (found in the
// loaded scenes, never created) and a one-shot connectivity probe; GameController<T> (in
// game_controller.h) adds logging under the manager's tag.
#include <memory>
#include <string>

#include "engine/net/web_request.h"
#include "game/foundation/loader.h"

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

  static const std::string& ConnectionCheckEndpoint() {
    return ConnectionCheckSettings::Endpoint();
  }

  static T* GetInstance() {
    if (!GlobalInstance()) GlobalInstance() = Loader::GetInstance<T>();
    return GlobalInstance().Get();
  }

  // Calls back once, later, with true exactly when the probe request reports no error.
  void CheckConnection(ConnectionHandler callback) {
    StartCoroutine(ProbeConnection(std::move(callback)));
  }

 private:
  static engine::Ref<T>& GlobalInstance() {
    static engine::Ref<T> instance;
    return instance;
  }

  static engine::Routine ProbeConnection(ConnectionHandler callback) {
    const std::string& endpoint = ConnectionCheckEndpoint();
    if (endpoint.empty()) {
      engine::Debug::LogWarning("[Controller] no connectivity probe address is set");
      co_await engine::NextFrame{};
      callback(false);
      co_return;
    }
    auto request = engine::WebRequest::Get(endpoint);
    request->SendWebRequest();
    co_await *request;
    callback(request->result() == engine::WebRequestResult::Success);
  }
};

}  // namespace game
