#pragma once
// Reading one named document (a material, a sprite atlas, a clip list, a mixer): every error is
// reported as "<source>: <what>" in the caller's error text, when it gave one.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.h"

namespace engine {

// The errors of a parser that gives an R (an optional or a pointer), empty when it fails.
template <class R>
class DocumentErrors {
 public:
  DocumentErrors(std::string_view source, std::string* error) : source_(source), error_(error) {}

  // Records "<source>: <what>" and gives the parser's empty result: `return fail("...");`.
  R operator()(const std::string& what) const {
    if (error_) *error_ = std::string(source_) + ": " + what;
    return R{};
  }

  // `text` as one JSON document, or nothing with "not a JSON document: ..." recorded.
  std::optional<nlohmann::json> Read(std::string_view text) const {
    std::string reason;
    auto parsed = ReadJson(text, &reason);
    if (!parsed) (*this)("not a JSON document: " + reason);
    return parsed;
  }

 private:
  std::string_view source_;
  std::string* error_;
};

}  // namespace engine
