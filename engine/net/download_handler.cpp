/*
 * By default a body is kept unchanged and accepted without error.
 */
#include "engine/net/download_handler.h"

namespace engine {

std::string DownloadHandler::Receive(std::vector<std::uint8_t> body) {
  data_ = std::move(body);
  return {};
}

}  // namespace engine
