#include "game/data/rest_api.h"

#include <strings.h>

#include <cctype>

#include "engine/core/debug.h"
#include "engine/net/upload_handler.h"

namespace game {

namespace {
const char* VerbOf(RestAPI::Method method) {
  switch (method) {
    case RestAPI::Method::Get:
      return "GET";
    case RestAPI::Method::Post:
      return "POST";
    case RestAPI::Method::Put:
      return "PUT";
    case RestAPI::Method::Delete:
      return "DELETE";
  }
  return "";
}

void CheckAbsolute(const std::string& url) {
  auto at = url.find("://");
  bool ok = at != std::string::npos && at > 0 && at + 3 < url.size() && url[at + 3] != '/';
  for (std::size_t i = 0; ok && i < at; ++i)
    ok = std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' ||
         url[i] == '.';
  if (!ok) throw std::invalid_argument("RestAPI: not an absolute address: '" + url + "'");
}
}  // namespace

RestAPI::Headers RestAPI::GetHeaders(Format format, Method) {
  const char* type = format == Format::Json ? "application/json" : "application/xml";
  return Headers{{"Accept", type}, {"Content-Type", type}};
}

RestAPI::Headers RestAPI::GetHeaders(Format format, Method method, const Headers& additional) {
  Headers headers = GetHeaders(format, method);
  // HTTP header names ignore case: "accept" is the same header as "Accept", and the default wins.
  for (const auto& [name, value] : additional) {
    bool known = false;
    for (const auto& [have, ignored] : headers)
      known = known || ::strcasecmp(have.c_str(), name.c_str()) == 0;
    if (!known) headers.emplace(name, value);
  }
  return headers;
}

std::shared_ptr<IRestRequest> RestAPI::CreateRequest(const std::string& uri, Format format,
                                                     Method method) {
  return std::make_shared<DefaultRestRequest>(uri, format, method);
}

std::shared_ptr<IRestRequest> RestAPI::CheckRequest(std::shared_ptr<IRestRequest> request,
                                                    const Headers& headers) {
  for (const auto& [name, value] : headers) request->AddHeader(name, value);
  return request;
}

std::shared_ptr<IRestRequest> RestAPI::Build(Format format, const std::string& url, Method method,
                                             const std::string* body, const Headers& additional) {
  CheckAbsolute(url);
  Headers headers = GetHeaders(format, method, additional);
  auto request = CreateRequest(url, format, method);
  if (body) request->SetSendData(*body);
  return CheckRequest(std::move(request), headers);
}

std::shared_ptr<IRestRequest> RestAPI::Get(Format format, const std::string& url,
                                           const Headers& additional) {
  return Build(format, url, Method::Get, nullptr, additional);
}
std::shared_ptr<IRestRequest> RestAPI::Delete(Format format, const std::string& url,
                                              const Headers& additional) {
  return Build(format, url, Method::Delete, nullptr, additional);
}
std::shared_ptr<IRestRequest> RestAPI::Post(Format format, const std::string& url,
                                            const std::string& postData,
                                            const Headers& additional) {
  return Build(format, url, Method::Post, &postData, additional);
}
std::shared_ptr<IRestRequest> RestAPI::Put(Format format, const std::string& url,
                                           const std::string& bodyData, const Headers& additional) {
  return Build(format, url, Method::Put, &bodyData, additional);
}

DefaultRestRequest::DefaultRestRequest(const std::string& uri, RestAPI::Format format,
                                       RestAPI::Method method)
    : format_(format),
      request_(std::make_unique<engine::WebRequest>(
          uri, VerbOf(method), std::make_unique<engine::DownloadHandlerBuffer>(), nullptr)) {}

engine::Routine DefaultRestRequest::Send() {
  if (sendData_) {
    auto upload = std::make_unique<engine::UploadHandlerRaw>(std::string_view(*sendData_));
    upload->SetContentType(request_->GetRequestHeader("Content-Type"));
    request_->SetUploadHandler(std::move(upload));
  }
  co_await *request_;
  if (request_->result() == engine::WebRequestResult::ConnectionError ||
      request_->result() == engine::WebRequestResult::DataProcessingError) {
    if (!OnError.Empty())
      OnError.Raise(this, request_->error());
    else
      engine::Debug::LogError("RestAPI request error: " + request_->error());
    co_return;
  }
  responseData_ = request_->text();
  if (!OnCompleted.Empty()) OnCompleted.Raise(this, *responseData_);
}

}  // namespace game
