/*
 * Converts backend errors between the BackendError record and the JSON error body, and gives each
 * code its text name. The writer and the reader use the same field names, so an error written by
 * one side is rebuilt by the other. The HTTP status is not part of the body; the reader takes it
 * as an argument.
 */
#include "platform/backend/protocol/backend_models.h"

namespace backend::protocol {

std::string_view BackendErrorName(BackendErrorCode code) {
  // There is no default label, so compilers can warn about an enumerator left out; a number
  // outside the enum falls through to "Unknown".
  switch (code) {
    case BackendErrorCode::Success:
      return "Success";
    case BackendErrorCode::InvalidRequest:
      return "InvalidRequest";
    case BackendErrorCode::AccountNotFound:
      return "AccountNotFound";
    case BackendErrorCode::InvalidSessionTicket:
      return "InvalidSessionTicket";
    case BackendErrorCode::UnknownCall:
      return "UnknownCall";
    case BackendErrorCode::UnknownFunction:
      return "UnknownFunction";
    case BackendErrorCode::InsufficientFunds:
      return "InsufficientFunds";
    case BackendErrorCode::ItemNotFound:
      return "ItemNotFound";
    case BackendErrorCode::NotFound:
      return "NotFound";
    case BackendErrorCode::InvalidDisplayName:
      return "InvalidDisplayName";
    case BackendErrorCode::RequestTooLarge:
      return "RequestTooLarge";
    case BackendErrorCode::InvalidTitleId:
      return "InvalidTitleId";
    case BackendErrorCode::NotConfigured:
      return "NotConfigured";
    case BackendErrorCode::InvalidPrice:
      return "InvalidPrice";
    case BackendErrorCode::ServerError:
      return "ServerError";
    case BackendErrorCode::ConnectionError:
      return "ConnectionError";
  }
  return "Unknown";
}

Json ErrorToJson(const BackendError& error) {
  // Starting from an object makes an error without details write {} rather than null.
  Json details = Json::object();
  for (const auto& [key, texts] : error.details) details[key] = texts;
  return Json{
      {"error",
       {{"code", static_cast<int>(error.code)},
        {"name", error.name.empty() ? std::string(BackendErrorName(error.code)) : error.name},
        {"message", error.message},
        {"details", details}}}};
}

BackendError ErrorFromJson(int httpStatus, const Json& body) {
  BackendError error;
  error.httpStatus = httpStatus;
  // Checking is_object first matters because a const lookup with a string key is valid only on an
  // object; an array or plain text body leaves the record null.
  const Json* record = body.is_object() && body.contains("error") ? &body["error"] : nullptr;
  if (record == nullptr || !record->is_object()) {
    error.code = BackendErrorCode::ServerError;
    error.name = std::string(BackendErrorName(error.code));
    error.message =
        "The backend answered HTTP " + std::to_string(httpStatus) + " without an error record";
    return error;
  }
  // An absent field takes the default given here, while one of the wrong type makes value() throw.
  // The name is read after the code because its default is derived from it.
  error.code = static_cast<BackendErrorCode>(record->value("code", 1500));
  error.name = record->value("name", std::string(BackendErrorName(error.code)));
  error.message = record->value("message", std::string());
  if (auto it = record->find("details"); it != record->end() && it->is_object()) {
    for (const auto& [key, value] : it->items()) {
      std::vector<std::string> texts;
      // A detail that is not an array keeps its key with an empty list.
      if (value.is_array()) {
        // Strings are taken as they are, since dump() would add quotes; other values become their
        // JSON text, so ["low", 5] gives "low" and "5".
        for (const auto& text : value)
          texts.push_back(text.is_string() ? text.get<std::string>() : text.dump());
      }
      error.details[key] = std::move(texts);
    }
  }
  return error;
}

}  // namespace backend::protocol
