/*
 * Defines the exception's non-template constructors; without an inner exception given, inner_
 * stays null, which callers can test through InnerException().
 */
#include "game/services/trello_types.h"

namespace game::TrelloAPI {

TrelloException::TrelloException() : std::runtime_error("TrelloException") {}

TrelloException::TrelloException(const std::string& message) : std::runtime_error(message) {}

TrelloException::TrelloException(const std::string& message, std::exception_ptr innerException)
    : std::runtime_error(message), inner_(std::move(innerException)) {}

}  // namespace game::TrelloAPI
