#pragma once
// The server's error kind carried by some cloud-function results (JSON key "ErrorHandler"),
// and what the error toast shows for it.
namespace game {

struct ErrorHandlerResult {
  enum class ERROR { CLEAN = 0, NO_GOLD = 1, NO_CRYSTALS = 2 };

  int errorType = 0;  // JSON key "ErrorType"

  ERROR ErrorType() const { return static_cast<ERROR>(errorType); }
};

}  // namespace game
