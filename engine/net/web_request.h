#pragma once
// An HTTP(S) request run by the web request system's worker thread.
//
//   auto request = engine::WebRequest::Get(url);
//   request->SetTimeout(10);
//   co_await request->SendWebRequest();           // from a routine; or subscribe to completed()
//   if (request->result() != engine::WebRequestResult::Success) Debug::LogError(request->error());
//
// Configure, send once, then read the outcome. Everything here is main-thread only. The outcome
// arrives at the start of a frame (the system's Poll / OnFrameBegin): isDone() turns true and
// `completed` is raised once. Errors:
// - ConnectionError: no usable answer (bad URL, unreachable host, refused connection, timeout,
//   redirect limit exceeded, truncated body, network set to not reachable, Abort()).
// - ProtocolError: an answer with an HTTP status of 400 or more; the body is still kept by
//   buffer-like handlers.
// - DataProcessingError: the download handler could not store the body (a file that cannot be
//   written, a full disk).
// Abort() ends the request at once (isDone, "Request aborted") and raises `completed` at the next
// frame start. Destroying a request in flight cancels it silently: nothing is called afterwards.
// Handlers bound to an owner object through completed().Add(owner, ...) are skipped once the
// owner is destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/net/download_handler.h"
#include "engine/net/upload_handler.h"
#include "engine/routine/routine.h"

namespace engine {

class WebForm;
class WebRequestSystem;
namespace net_detail {
struct RequestState;
struct TransferResult;
}  // namespace net_detail

enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,
  ProtocolError,
  DataProcessingError
};

// Header names compare without regard to case.
struct HeaderNameLess {
  bool operator()(std::string_view a, std::string_view b) const;
  using is_transparent = void;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

class WebRequest {
 public:
  static constexpr std::string_view kHttpVerbGET = "GET";
  static constexpr std::string_view kHttpVerbHEAD = "HEAD";
  static constexpr std::string_view kHttpVerbPOST = "POST";
  static constexpr std::string_view kHttpVerbPUT = "PUT";
  static constexpr std::string_view kHttpVerbDELETE = "DELETE";
  static constexpr int kDefaultRedirectLimit = 32;

  WebRequest();
  explicit WebRequest(std::string url, std::string method = "GET");
  WebRequest(std::string url, std::string method, std::unique_ptr<DownloadHandler> download,
             std::unique_ptr<UploadHandler> upload);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Ready-made requests; all but Head and Delete collect the body in a buffer.
  static std::unique_ptr<WebRequest> Get(std::string url);
  static std::unique_ptr<WebRequest> Head(std::string url);
  static std::unique_ptr<WebRequest> Delete(std::string url);
  static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);
  static std::unique_ptr<WebRequest> Post(std::string url, std::string_view body,
                                          std::string contentType);
  static std::unique_ptr<WebRequest> Put(std::string url, std::string_view body);
  static std::unique_ptr<WebRequest> Put(std::string url, std::vector<std::uint8_t> body);
  static std::unique_ptr<WebRequest> GetFile(std::string url, std::string path);
  static std::unique_ptr<WebRequest> GetTexture(std::string url, bool nonReadable = false);
  static std::unique_ptr<WebRequest> GetAudioClip(std::string url,
                                                  DownloadHandlerAudioClip::AudioType type);
  static std::unique_ptr<WebRequest> GetAssetBundle(std::string url, std::uint32_t version = 0);

  // --- Configuration (before SendWebRequest; later changes are refused with an error) ---
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);
  const std::string& method() const { return method_; }
  void SetMethod(std::string method);
  // Sets (or replaces) a request header. Names must be HTTP tokens and neither may contain line
  // breaks; such a header is refused with an error instead of being sent.
  void SetRequestHeader(std::string_view name, std::string_view value);
  std::string GetRequestHeader(std::string_view name) const;
  // Seconds for the whole request; 0 (the default) waits as long as data keeps arriving.
  int timeout() const { return static_cast<int>(timeout_ms_ / 1000); }
  void SetTimeout(int seconds);
  void SetTimeoutMilliseconds(long milliseconds);
  // Redirects followed; one more fails the request. 0 refuses every redirect.
  int redirectLimit() const { return redirect_limit_; }
  void SetRedirectLimit(int limit);
  DownloadHandler* downloadHandler() const { return download_.get(); }
  void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
  UploadHandler* uploadHandler() const { return upload_.get(); }
  void SetUploadHandler(std::unique_ptr<UploadHandler> handler);

  // --- Running ---
  // Sends the request through the current web request system. Sending twice is refused.
  WebRequest& SendWebRequest();
  WebRequest& SendWebRequest(WebRequestSystem& system);
  // Stops the request: it is done at once with a connection error "Request aborted"; `completed`
  // follows at the next frame start. Nothing happens to a request that is done or never sent.
  void Abort();
  // Cancels silently (no `completed`) and releases the handlers.
  void Dispose();

  // --- Outcome ---
  bool isSent() const { return sent_; }
  bool isDone() const { return done_; }
  WebRequestResult result() const { return result_; }
  // Empty unless the request failed.
  const std::string& error() const { return error_; }
  // The HTTP status of the final response (0 before an answer or without one).
  long responseCode() const { return response_code_; }
  float downloadProgress() const;
  float uploadProgress() const;
  std::uint64_t downloadedBytes() const;
  std::uint64_t uploadedBytes() const;
  // Empty when the response did not carry the header.
  std::string GetResponseHeader(std::string_view name) const;
  const HeaderMap& GetResponseHeaders() const { return response_headers_; }
  // The body as text when a buffer-like handler collected it.
  std::string text() const;

  // Raised once when the request completes (also after Abort), at a frame start. A handler may
  // destroy the request, provided no later handler of the same raise still uses it.
  Event<WebRequest&>& completed() { return completed_; }

  // `co_await request` (or `co_await request.SendWebRequest()`) inside a routine: sends the
  // request when it was not sent yet and resumes in the frame it is done. A request destroyed
  // while awaited resumes the routine too.
  WaitUntil operator co_await();

 private:
  friend class WebRequestSystem;
  bool CheckModifiable(std::string_view what) const;
  void Complete(net_detail::TransferResult result);
  void Finish(WebRequestResult result, std::string error);
  void RaiseCompleted();

  std::string url_;
  std::string method_;
  std::vector<std::pair<std::string, std::string>> request_headers_;
  long timeout_ms_ = 0;
  int redirect_limit_ = kDefaultRedirectLimit;
  std::unique_ptr<DownloadHandler> download_;
  std::unique_ptr<UploadHandler> upload_;

  std::shared_ptr<net_detail::RequestState> state_;
  bool sent_ = false;
  bool done_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  long response_code_ = 0;
  HeaderMap response_headers_;
  std::uint64_t final_downloaded_ = 0;
  std::uint64_t final_uploaded_ = 0;
  Event<WebRequest&> completed_;
};

}  // namespace engine
