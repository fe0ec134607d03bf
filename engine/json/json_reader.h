#pragma once
// The one JSON reader for text that comes from outside the program: request and answer bodies,
// relay payloads, downloaded documents and bundles, files in the data folder.
//
// It reads exactly as nlohmann's parse does (strict, no comments, the whole text is one value),
// and in addition refuses a document whose arrays and objects nest deeper than a bound, while
// parsing, before any of it is built. The library's copy, comparison and output of a value
// recurse once per nesting level, so an unbounded document of a few tens of kilobytes would
// overflow the stack of whoever copies it later; every value read here is at most `maxDepth`
// levels deep, and so is every copy of it.
//
// This library links nothing of ours: the engine, the platform layer, the game and both servers
// may all use it.
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// Far beyond any document of ours (templates and scenes nest a dozen levels) and far below what
// the stack can take.
inline constexpr int kJsonMaxDepth = 256;

namespace json_reader_detail {

// Builds the value with the library's own DOM builder and stops at the first array or object
// that would open level maxDepth + 1.
template <class BasicJson>
class BoundedSax : public nlohmann::detail::json_sax_dom_parser<BasicJson> {
  using Base = nlohmann::detail::json_sax_dom_parser<BasicJson>;

 public:
  BoundedSax(BasicJson& result, int maxDepth) : Base(result, true), maxDepth_(maxDepth) {}

  bool start_object(std::size_t elements) { return Open() && Base::start_object(elements); }
  bool start_array(std::size_t elements) { return Open() && Base::start_array(elements); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  bool tooDeep() const { return tooDeep_; }

 private:
  bool Open() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace json_reader_detail

// The message of the error a too deeply nested document gives.
inline std::string JsonTooDeepMessage(int maxDepth) {
  return "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels";
}

// Parses `input` (a string, string_view, stream or anything nlohmann's parse takes) as one JSON
// document. Throws BasicJson::parse_error for text that is not JSON and for a document nested
// deeper than `maxDepth`; the message says which.
template <class BasicJson = nlohmann::json, class Input>
BasicJson ParseJsonBounded(Input&& input, int maxDepth = kJsonMaxDepth) {
  BasicJson result;
  json_reader_detail::BoundedSax<BasicJson> sax(result, maxDepth);
  if (!BasicJson::sax_parse(std::forward<Input>(input), &sax) && sax.tooDeep())
    throw BasicJson::parse_error::create(101, 0, JsonTooDeepMessage(maxDepth), nullptr);
  return result;
}

// The same, without exceptions: the value, or nothing with the reader's message in `error`.
template <class BasicJson = nlohmann::json, class Input>
std::optional<BasicJson> ReadJson(Input&& input, std::string* error = nullptr,
                                  int maxDepth = kJsonMaxDepth) {
  try {
    return ParseJsonBounded<BasicJson>(std::forward<Input>(input), maxDepth);
  } catch (const typename BasicJson::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
