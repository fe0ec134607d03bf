#pragma once
// Where the game asks for the download address of a backend content key. The backend
// connection plugs its client in (UseBackend); tests plug in a local server's addresses. One per
// engine, like every engine service.
#include <functional>
#include <string>

#include "engine/runtime/engine.h"

namespace backend {
class BackendClient;
}

namespace game {

class ContentUrlService : public engine::EngineService {
 public:
  using ResultCallback = std::function<void(const std::string& url)>;
  using ErrorCallback = std::function<void(const std::string& message)>;
  // Answers exactly once, later or at once, through one of the two callbacks.
  using Provider =
      std::function<void(const std::string& key, bool thruCdn, ResultCallback, ErrorCallback)>;

  static ContentUrlService& Current();

  void SetProvider(Provider provider) { provider_ = std::move(provider); }
  bool HasProvider() const { return static_cast<bool>(provider_); }
  // Asks the backend client for the address (its callbacks run in its Poll, on the main
  // thread). The client must outlive the service or be replaced before it goes.
  void UseBackend(backend::BackendClient& client);

  void GetContentDownloadUrl(const std::string& key, bool thruCdn, ResultCallback onResult,
                             ErrorCallback onError);

 private:
  Provider provider_;
};

}  // namespace game
