/*
 * Fills the raw upload body, either by taking over bytes or copying text.
 */
#include "engine/net/upload_handler.h"

namespace engine {

UploadHandlerRaw::UploadHandlerRaw(std::vector<std::uint8_t> data) {
  data_ = std::move(data);
}

UploadHandlerRaw::UploadHandlerRaw(std::string_view text) {
  data_.assign(text.begin(), text.end());
}

}  // namespace engine
