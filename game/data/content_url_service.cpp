/*
 * Requests for a download address go to one replaceable provider function, and UseBackend installs
 * one that forwards them to a backend client.
 */
#include "game/data/content_url_service.h"

#include "platform/backend/backend_client.h"

namespace game {

ContentUrlService& ContentUrlService::Current() {
  return engine::Engine::Require().Service<ContentUrlService>();
}

void ContentUrlService::UseBackend(backend::BackendClient& client) {
  provider_ = [&client](const std::string& key, bool thruCdn, ResultCallback onResult,
                        ErrorCallback onError) {
    backend::protocol::ContentUrlRequest request;
    request.key = key;
    request.thruCdn = thruCdn;
    // The lambdas hold copies of the callbacks, since the answer may come in a later Poll, after
    // this call has returned.
    client.GetContentDownloadUrl(
        request, [onResult](const backend::protocol::ContentUrlResult& r) { onResult(r.url); },
        [onError](const backend::BackendError& e) { onError(e.message); });
    // An answer that is already there (an in-process backend) is handed over at once.
    client.Poll();
  };
}

void ContentUrlService::GetContentDownloadUrl(const std::string& key, bool thruCdn,
                                              ResultCallback onResult, ErrorCallback onError) {
  // Calling an empty std::function would throw, so the caller gets its error callback instead,
  // before this method returns.
  if (!provider_) {
    onError("no content address source is connected");
    return;
  }
  provider_(key, thruCdn, std::move(onResult), std::move(onError));
}

}  // namespace game
