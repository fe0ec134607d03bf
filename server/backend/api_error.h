#pragma once
// The two ways a request fails inside the service:
// - ApiError: the call itself is refused (bad ticket, malformed body, not enough currency for
//   a purchase...); the answer is an error record with an HTTP error status.
// - ScriptFailure: a cloud function refuses its arguments; the call succeeds and carries the
//   function's error (error kind, message), as the game's executor expects.
// In both cases the request's transaction is rolled back.
#include <stdexcept>
#include <string>

#include "platform/backend/protocol/backend_wire.h"

namespace backend::server {

class ApiError : public std::runtime_error {
 public:
  ApiError(protocol::BackendErrorCode code, int httpStatus, const std::string& message)
      : std::runtime_error(message), code_(code), httpStatus_(httpStatus) {}
  protocol::BackendErrorCode code() const { return code_; }
  int httpStatus() const { return httpStatus_; }

 private:
  protocol::BackendErrorCode code_;
  int httpStatus_;
};

class ScriptFailure : public std::runtime_error {
 public:
  ScriptFailure(std::string error, const std::string& message)
      : std::runtime_error(message), error_(std::move(error)) {}
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

}  // namespace backend::server
