#include "game/services/json_record.h"

#include "engine/json/json_reader.h"
#include "game/foundation/extensions/string_extensions.h"

namespace game {

void from_json(const Json& j, JsonColor& color) {
  if (!j.is_string()) throw Json::type_error::create(302, "a colour must be a text", &j);
  // The colour parser's own rules: a text it cannot read gives white.
  StringExtensions::HexToColor(j.get_ref<const std::string&>(), color.value);
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  return engine::ReadJson<Json>(text, error);
}

}  // namespace game
