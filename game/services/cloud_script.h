#pragma once
// Cloud-function records: a query names its function and carries its arguments; the answer is
// always a result record, never an exception. A failed call gives an error record (`Error` set,
// every other member at its default and nested records absent); a function that answered
// nothing gives an empty record (`HasResponse` false); an answer whose values do not fit the
// record's members is an error record naming the function.
#include <string>
#include <utility>

#include "game/services/json_record.h"
#include "platform/backend/protocol/backend_models.h"

namespace game {

class CloudScriptResult {
 public:
  virtual ~CloudScriptResult() = default;

  const std::string& Error() const { return error_; }
  bool IsValid() const { return error_.empty(); }
  bool HasValidResponse() const { return IsValid() && !emptyResponse_; }
  bool HasResponse() const { return !emptyResponse_; }

  template <class T>
  static T BuildEmpty() {
    T result;
    result.emptyResponse_ = true;
    return result;
  }
  template <class T>
  static T BuildError(std::string error) {
    T result;
    result.error_ = std::move(error);
    return result;
  }

  // Fills the members from the function's answer by their JSON keys; throws
  // nlohmann::json::exception when a value does not fit its member.
  virtual void ReadJson(const Json& /*answer*/) {}

 private:
  std::string error_;
  bool emptyResponse_ = false;
};

class CloudScriptQueryBase {
 public:
  virtual ~CloudScriptQueryBase() = default;
  virtual std::string FunctionName() const = 0;
  virtual bool GeneratePlayStreamEvent() const { return false; }

  // The argument object: "FunctionName", "GeneratePlayStreamEvent", then the query's fields.
  Json ArgumentObject() const;
  backend::protocol::CloudFunctionRequest ToRequest() const;

 protected:
  // Adds the query's own fields under their declared names.
  virtual void WriteFields(Json& /*arguments*/) const {}
};

template <class T>
class CloudScriptQuery : public CloudScriptQueryBase {
 public:
  using Result = T;

  // `answer` null (or JSON null): the function answered nothing.
  T BuildResponse(const Json* answer) const {
    if (!answer || answer->is_null()) return CloudScriptResult::BuildEmpty<T>();
    T result;
    try {
      result.ReadJson(*answer);
    } catch (const Json::exception& e) {
      return BuildError("The answer of " + FunctionName() + " could not be read: " + e.what());
    }
    return result;
  }
  T BuildError(std::string error) const {
    return CloudScriptResult::BuildError<T>(std::move(error));
  }
};

}  // namespace game
