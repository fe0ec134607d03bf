#pragma once
// The feedback board client's records: the card and list it uploads, its exception, and the
// routine type of its uploads, which ends with the new object's id.
#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/routine/routine.h"

namespace game::TrelloAPI {

// Every failure of the client: a request that failed, a reply it cannot read, or a call made in
// the wrong state. The message never carries the client's key or token.
class TrelloException : public std::runtime_error {
 public:
  TrelloException();
  explicit TrelloException(const std::string& message);
  TrelloException(const std::string& message, std::exception_ptr innerException);
  template <class First, class... Rest>
  requires(!std::is_same_v<std::decay_t<First>, std::exception_ptr>)
      TrelloException(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
      : TrelloException(
            fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
  template <class First, class... Rest>
  TrelloException(fmt::format_string<First, Rest...> format, std::exception_ptr innerException,
                  First&& first, Rest&&... rest)
      : TrelloException(
            fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...),
            std::move(innerException)) {}

  // The exception that caused this one, if any.
  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

// A card to upload. Everything but urlSource is sent as a form field of the same name.
struct TrelloCard {
  std::string name;
  std::string desc;
  std::string pos = "bottom";
  std::string due = "null";
  std::string idList;
  std::string urlSource = "null";
};

// A list to upload; all three fields are sent.
struct TrelloList {
  std::string name;
  std::string idBoard;
  std::string pos = "bottom";
};

// A routine that ends with the id of the object it created on the service:
//
//   std::string id = co_await trello.UploadCardRoutine(card);   // inside a routine
//   host->StartCoroutine(trello.UploadCardRoutine(card));       // or run it, id unused
//
// A failure is thrown at the co_await as TrelloException. Like every routine it is lazy: nothing
// is sent before it is awaited or started.
class TrelloUploadRoutine {
 public:
  TrelloUploadRoutine(engine::Routine routine, std::shared_ptr<std::string> id)
      : routine_(std::move(routine)), id_(std::move(id)) {}

  struct Awaiter {
    engine::Routine routine;  // owns the running upload for as long as it is awaited
    std::shared_ptr<std::string> id;
    engine::Routine::Awaiter inner;
    bool await_ready() const noexcept { return inner.await_ready(); }
    std::coroutine_handle<> await_suspend(engine::Routine::Handle parent) noexcept {
      return inner.await_suspend(parent);
    }
    std::string await_resume() const {
      inner.await_resume();  // rethrows the upload's exception
      return *id;
    }
  };
  Awaiter operator co_await() && {
    Awaiter awaiter{std::move(routine_), std::move(id_), {}};
    awaiter.inner = awaiter.routine.operator co_await();
    return awaiter;
  }
  // The plain routine, to start it without reading the id.
  operator engine::Routine() && { return std::move(routine_); }

 private:
  engine::Routine routine_;
  std::shared_ptr<std::string> id_;
};

}  // namespace game::TrelloAPI
