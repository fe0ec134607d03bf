#include "engine/net/web_request.h"

#include <strings.h>
#include <algorithm>
#include <cctype>

#include "engine/core/debug.h"
#include "engine/net/detail/request_state.h"
#include "engine/net/web_form.h"
#include "engine/net/web_request_system.h"

namespace engine {
namespace {

using net_detail::TransferFailure;

bool IsTokenChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsTokenChar(c); });
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n", 0) != std::string_view::npos ||
         s.find('\0') != std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string FailureText(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::None:
      return {};
    case TransferFailure::Timeout:
      return "Request timeout";
    case TransferFailure::CannotResolve:
      return "Cannot resolve destination host";
    case TransferFailure::CannotConnect:
      return "Cannot connect to destination host";
    case TransferFailure::TooManyRedirects:
      return "Redirect limit exceeded";
    case TransferFailure::MalformedUrl:
      return "Malformed URL";
    case TransferFailure::UnsupportedProtocol:
      return "Unsupported protocol";
    case TransferFailure::Truncated:
      return "Received an incomplete body";
    case TransferFailure::Ssl:
      return "Unable to complete SSL connection";
    case TransferFailure::Write:
      return "Unable to write data";
    case TransferFailure::Aborted:
      return "Request aborted";
    case TransferFailure::NotReachable:
      return "Cannot connect to destination host: the network is not reachable";
    case TransferFailure::Other:
      return "Network error";
  }
  return "Network error";
}

std::string StatusText(const std::string& statusLine, long code) {
  if (!statusLine.empty()) return statusLine;
  return "HTTP " + std::to_string(code);
}

}  // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
  std::size_t n = std::min(a.size(), b.size());
  if (int c = strncasecmp(a.data(), b.data(), n); c != 0) return c < 0;
  return a.size() < b.size();
}

// --- Construction ---

WebRequest::WebRequest() : WebRequest(std::string(), "GET") {}

WebRequest::WebRequest(std::string url, std::string method)
    : WebRequest(std::move(url), std::move(method), nullptr, nullptr) {}

WebRequest::WebRequest(std::string url, std::string method,
                       std::unique_ptr<DownloadHandler> download,
                       std::unique_ptr<UploadHandler> upload)
    : url_(std::move(url)),
      method_(std::move(method)),
      download_(std::move(download)),
      upload_(std::move(upload)),
      state_(std::make_shared<net_detail::RequestState>()) {
  state_->owner = this;
}

WebRequest::~WebRequest() {
  if (state_->system && !done_) state_->system->Cancel(*state_);
  state_->owner = nullptr;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_unique<WebRequest>(std::move(url), "GET",
                                      std::make_unique<DownloadHandlerBuffer>(), nullptr);
}

std::unique_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::make_unique<WebRequest>(std::move(url), "HEAD");
}

std::unique_ptr<WebRequest> WebRequest::Delete(std::string url) {
  return std::make_unique<WebRequest>(std::move(url), "DELETE");
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  auto upload = std::make_unique<UploadHandlerRaw>(form.data());
  upload->SetContentType(form.headers().at("Content-Type"));
  return std::make_unique<WebRequest>(std::move(url), "POST",
                                      std::make_unique<DownloadHandlerBuffer>(), std::move(upload));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body,
                                             std::string contentType) {
  auto upload = std::make_unique<UploadHandlerRaw>(body);
  upload->SetContentType(std::move(contentType));
  return std::make_unique<WebRequest>(std::move(url), "POST",
                                      std::make_unique<DownloadHandlerBuffer>(), std::move(upload));
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::string_view body) {
  return std::make_unique<WebRequest>(std::move(url), "PUT",
                                      std::make_unique<DownloadHandlerBuffer>(),
                                      std::make_unique<UploadHandlerRaw>(body));
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<std::uint8_t> body) {
  return std::make_unique<WebRequest>(std::move(url), "PUT",
                                      std::make_unique<DownloadHandlerBuffer>(),
                                      std::make_unique<UploadHandlerRaw>(std::move(body)));
}

std::unique_ptr<WebRequest> WebRequest::GetFile(std::string url, std::string path) {
  return std::make_unique<WebRequest>(
      std::move(url), "GET", std::make_unique<DownloadHandlerFile>(std::move(path)), nullptr);
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url, bool nonReadable) {
  return std::make_unique<WebRequest>(
      std::move(url), "GET", std::make_unique<DownloadHandlerTexture>(!nonReadable), nullptr);
}

std::unique_ptr<WebRequest> WebRequest::GetAudioClip(std::string url,
                                                     DownloadHandlerAudioClip::AudioType type) {
  auto handler = std::make_unique<DownloadHandlerAudioClip>(url, type);
  return std::make_unique<WebRequest>(std::move(url), "GET", std::move(handler), nullptr);
}

std::unique_ptr<WebRequest> WebRequest::GetAssetBundle(std::string url, std::uint32_t version) {
  auto handler = std::make_unique<DownloadHandlerAssetBundle>(url, version);
  return std::make_unique<WebRequest>(std::move(url), "GET", std::move(handler), nullptr);
}

// --- Configuration ---

bool WebRequest::CheckModifiable(std::string_view what) const {
  if (!sent_) return true;
  Debug::LogError("WebRequest: cannot change " + std::string(what) + " of '" + url_ +
                  "' after it was sent; configure the request before SendWebRequest");
  return false;
}

void WebRequest::SetUrl(std::string url) {
  if (CheckModifiable("the address")) url_ = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
  if (!CheckModifiable("the method")) return;
  if (!IsToken(method)) {
    Debug::LogError("WebRequest: '" + method + "' is not a valid HTTP method; keeping " + method_);
    return;
  }
  method_ = std::move(method);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!CheckModifiable("headers")) return;
  if (!IsToken(name) || HasLineBreak(value)) {
    Debug::LogError("WebRequest: refused header '" + std::string(name) + "' for '" + url_ +
                    "': names must be HTTP tokens and values single lines");
    return;
  }
  for (auto& [n, v] : request_headers_) {
    if (SameName(n, name)) {
      v = std::string(value);
      return;
    }
  }
  request_headers_.emplace_back(std::string(name), std::string(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
  for (const auto& [n, v] : request_headers_)
    if (SameName(n, name)) return v;
  return {};
}

void WebRequest::SetTimeout(int seconds) {
  SetTimeoutMilliseconds(seconds * 1000L);
}

void WebRequest::SetTimeoutMilliseconds(long milliseconds) {
  if (!CheckModifiable("the timeout")) return;
  if (milliseconds < 0) {
    Debug::LogError("WebRequest: a negative timeout is meaningless; use 0 for no timeout");
    milliseconds = 0;
  }
  timeout_ms_ = milliseconds;
}

void WebRequest::SetRedirectLimit(int limit) {
  if (!CheckModifiable("the redirect limit")) return;
  if (limit < 0) {
    Debug::LogError("WebRequest: a negative redirect limit is meaningless; using 0");
    limit = 0;
  }
  redirect_limit_ = limit;
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
  if (CheckModifiable("the download handler")) download_ = std::move(handler);
}

void WebRequest::SetUploadHandler(std::unique_ptr<UploadHandler> handler) {
  if (CheckModifiable("the upload handler")) upload_ = std::move(handler);
}

// --- Running ---

WebRequest& WebRequest::SendWebRequest() {
  if (WebRequestSystem* system = WebRequestSystem::Current()) return SendWebRequest(*system);
  if (sent_) return *this;
  sent_ = true;
  Debug::LogError("WebRequest: no web request system is running; '" + url_ + "' fails");
  Finish(WebRequestResult::ConnectionError,
         "Cannot connect to destination host: no web request system");
  return *this;
}

WebRequest& WebRequest::SendWebRequest(WebRequestSystem& system) {
  if (sent_) {
    Debug::LogError("WebRequest: '" + url_ +
                    "' was already sent; make a new request to send again");
    return *this;
  }
  sent_ = true;
  auto transfer = std::make_shared<net_detail::Transfer>();
  net_detail::TransferJob& job = transfer->job;
  job.url = url_;
  job.method = method_;
  job.headers = request_headers_;
  job.timeoutMs = timeout_ms_;
  job.redirectLimit = redirect_limit_;
  if (upload_) {
    job.hasBody = true;
    job.body.assign(upload_->data().begin(), upload_->data().end());
    if (GetRequestHeader("Content-Type").empty() && !upload_->contentType().empty())
      job.headers.emplace_back("Content-Type", upload_->contentType());
  }
  if (download_) job.filePath = download_->targetPath();
  state_->transfer = std::move(transfer);
  system.Send(*this);
  return *this;
}

void WebRequest::Abort() {
  if (!sent_ || done_) return;
  WebRequestSystem* system = state_->system;
  if (system) system->Cancel(*state_);
  Finish(WebRequestResult::ConnectionError, FailureText(TransferFailure::Aborted));
  if (system) system->Announce(state_);
}

void WebRequest::Dispose() {
  if (sent_ && !done_) {
    if (state_->system) state_->system->Cancel(*state_);
    Finish(WebRequestResult::ConnectionError, FailureText(TransferFailure::Aborted));
  }
  completed_.Clear();
  download_.reset();
  upload_.reset();
}

void WebRequest::Finish(WebRequestResult result, std::string error) {
  done_ = true;
  state_->done = true;
  result_ = result;
  error_ = std::move(error);
  if (download_ && !download_->isDone())
    download_->Finish(result == WebRequestResult::DataProcessingError ? error_ : std::string());
}

void WebRequest::Complete(net_detail::TransferResult r) {
  response_code_ = r.responseCode;
  final_downloaded_ = r.downloadedBytes;
  final_uploaded_ = r.uploadedBytes;
  response_headers_.clear();
  for (auto& [name, value] : r.headers) {
    auto [it, inserted] = response_headers_.try_emplace(name, value);
    if (!inserted) it->second += ", " + value;  // repeated headers combine as HTTP allows
  }

  if (r.failure != TransferFailure::None) {
    std::string text = FailureText(r.failure);
    if (!r.detail.empty()) text += " (" + r.detail + ")";
    Finish(r.failure == TransferFailure::Write ? WebRequestResult::DataProcessingError
                                               : WebRequestResult::ConnectionError,
           std::move(text));
    return;
  }
  // The body of an error response is kept: it often says what went wrong.
  std::string dataError;
  if (download_) dataError = download_->Receive(std::move(r.body));
  if (r.responseCode >= 400) {
    Finish(WebRequestResult::ProtocolError, StatusText(r.statusLine, r.responseCode));
  } else if (!dataError.empty()) {
    Finish(WebRequestResult::DataProcessingError, std::move(dataError));
  } else {
    Finish(WebRequestResult::Success, {});
  }
}

void WebRequest::RaiseCompleted() {
  // Raised once, from a list moved out of the request, so that a handler may destroy the request
  // (as its last use of it) without the raise touching a dead object.
  Event<WebRequest&> handlers = std::move(completed_);
  completed_.Clear();
  handlers.Raise(*this);
}

// --- Outcome ---

namespace {
float Fraction(std::uint64_t now, std::uint64_t total) {
  if (total == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
}
}  // namespace

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  if (!state_->transfer) return 0.0f;
  const auto& t = *state_->transfer;
  return Fraction(t.downloaded.load(std::memory_order_relaxed),
                  t.downloadTotal.load(std::memory_order_relaxed));
}

float WebRequest::uploadProgress() const {
  if (done_) return 1.0f;
  if (!state_->transfer) return 0.0f;
  const auto& t = *state_->transfer;
  return Fraction(t.uploaded.load(std::memory_order_relaxed),
                  t.uploadTotal.load(std::memory_order_relaxed));
}

std::uint64_t WebRequest::downloadedBytes() const {
  if (done_ || !state_->transfer) return final_downloaded_;
  return state_->transfer->downloaded.load(std::memory_order_relaxed);
}

std::uint64_t WebRequest::uploadedBytes() const {
  if (done_ || !state_->transfer) return final_uploaded_;
  return state_->transfer->uploaded.load(std::memory_order_relaxed);
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  auto it = response_headers_.find(name);
  return it == response_headers_.end() ? std::string() : it->second;
}

std::string WebRequest::text() const {
  return download_ ? download_->text() : std::string();
}

WaitUntil WebRequest::operator co_await() {
  if (!sent_) SendWebRequest();
  // The state outlives the request, so a routine awaiting a destroyed request resumes.
  return WaitUntil{[state = state_] { return state->done || !state->owner; }};
}

}  // namespace engine
