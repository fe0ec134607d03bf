#pragma once
// A small REST client: RestAPI builds requests for the four verbs in XML or JSON with the
// matching "Accept" and "Content-Type" headers and turns data objects into bodies and back;
// DefaultRestRequest carries one request and reports through OnError (no answer) and
// OnCompleted (any answer, HTTP errors included, with the body). The caller runs Send() as a
// routine and keeps the request alive until it ends.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/json/json_reader.h"
#include "engine/net/web_request.h"
#include "engine/routine/routine.h"
#include "game/data/xml_serializer.h"
#include "game/foundation/controller.h"

namespace game {

class IRestRequest;
using RestErrorHandler = std::function<void(IRestRequest* sender, const std::string& error)>;
using RestCompleteHandler = std::function<void(IRestRequest* sender, const std::string& data)>;

class RestAPI : public Controller<RestAPI> {
 public:
  enum class Format { Xml = 1, Json = 2 };
  enum class Method { Get = 1, Post = 2, Put = 4, Delete = 8 };
  using Headers = std::map<std::string, std::string>;

  void Init() override { InitCompleted(); }
  void Load() override { LoadCompleted(); }

  // Throw std::invalid_argument for an address that is not absolute (scheme and host).
  std::shared_ptr<IRestRequest> Get(Format format, const std::string& url,
                                    const Headers& additionalHeaders = {});
  std::shared_ptr<IRestRequest> Delete(Format format, const std::string& url,
                                       const Headers& additionalHeaders = {});
  std::shared_ptr<IRestRequest> Post(Format format, const std::string& url,
                                     const std::string& postData,
                                     const Headers& additionalHeaders = {});
  std::shared_ptr<IRestRequest> Put(Format format, const std::string& url,
                                    const std::string& bodyData,
                                    const Headers& additionalHeaders = {});
  template <class T>
  requires(!std::is_convertible_v<T, std::string>) std::shared_ptr<IRestRequest> Post(
      Format format, const std::string& url, const T& data, const Headers& additional = {}) {
    return Post(format, url, Serialize(format, data), additional);
  }
  template <class T>
  requires(!std::is_convertible_v<T, std::string>) std::shared_ptr<IRestRequest> Put(
      Format format, const std::string& url, const T& data, const Headers& additional = {}) {
    return Put(format, url, Serialize(format, data), additional);
  }

  template <class T>
  static std::string Serialize(Format format, const T& data) {
    if (format == Format::Xml) {
      if constexpr (XmlDocument<T>) return ObjectXMLSerializer<T>::SaveString(data);
      throw std::invalid_argument("this type has no XML form");
    }
    return nlohmann::json(data).dump();
  }
  // Throw the reader's error (XmlError, nlohmann::json::exception) for a body that does not fit.
  template <class T>
  static T Deserialize(Format format, const std::string& text) {
    if (format == Format::Xml) {
      if constexpr (XmlDocument<T>) return ObjectXMLSerializer<T>::LoadString(text);
      throw std::invalid_argument("this type has no XML form");
    }
    return engine::ParseJsonBounded(text).get<T>();
  }
  template <class T>
  static T Deserialize(const IRestRequest& request);

  virtual Headers GetHeaders(Format format, Method method);
  // The defaults, plus every additional header whose name they lack (names compared without
  // regard to case, as HTTP does; the default wins).
  Headers GetHeaders(Format format, Method method, const Headers& additionalHeaders);
  std::shared_ptr<IRestRequest> CreateRequest(const std::string& uri, Format format, Method method);
  // Adds the headers; a derived client may inspect or change requests here.
  virtual std::shared_ptr<IRestRequest> CheckRequest(std::shared_ptr<IRestRequest> request,
                                                     const Headers& headers);
  static const std::string& ByteArrayToString(const std::string& bytes) { return bytes; }

 private:
  std::shared_ptr<IRestRequest> Build(Format format, const std::string& url, Method method,
                                      const std::string* body, const Headers& additional);
};

class IRestRequest {
 public:
  virtual ~IRestRequest() = default;
  virtual engine::WebRequest* Request() = 0;
  virtual RestAPI::Format Format() const = 0;
  virtual void SetFormat(RestAPI::Format format) = 0;
  virtual bool ProxySupported() const = 0;
  virtual const std::optional<std::string>& SendData() const = 0;
  virtual void SetSendData(std::string data) = 0;
  virtual const std::optional<std::string>& ResponseData() const = 0;
  virtual void AddHeader(const std::string& name, const std::string& value) = 0;
  virtual engine::Routine Send() = 0;
  // Not supported: throws std::logic_error.
  virtual void SetProxy(const std::string& uri) = 0;

  engine::Event<IRestRequest*, const std::string&> OnError;
  engine::Event<IRestRequest*, const std::string&> OnCompleted;
};

class DefaultRestRequest : public IRestRequest {
 public:
  DefaultRestRequest(const std::string& uri, RestAPI::Format format, RestAPI::Method method);

  engine::WebRequest* Request() override { return request_.get(); }
  RestAPI::Format Format() const override { return format_; }
  void SetFormat(RestAPI::Format format) override { format_ = format; }
  bool ProxySupported() const override { return false; }
  const std::optional<std::string>& SendData() const override { return sendData_; }
  void SetSendData(std::string data) override { sendData_ = std::move(data); }
  const std::optional<std::string>& ResponseData() const override { return responseData_; }
  void AddHeader(const std::string& name, const std::string& value) override {
    request_->SetRequestHeader(name, value);
  }
  engine::Routine Send() override;
  void SetProxy(const std::string&) override {
    throw std::logic_error("DefaultRestRequest: proxies are not supported");
  }

 private:
  std::optional<std::string> sendData_;
  std::optional<std::string> responseData_;
  RestAPI::Format format_;
  std::unique_ptr<engine::WebRequest> request_;
};

template <class T>
T RestAPI::Deserialize(const IRestRequest& request) {
  return Deserialize<T>(request.Format(), request.ResponseData().value_or(std::string()));
}

}  // namespace game
