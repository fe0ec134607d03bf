#pragma once
// Request bodies. The bytes are copied when the request is sent, so the handler stays readable
// (and unchanged) while the transfer runs on the worker thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UploadHandler {
 public:
  virtual ~UploadHandler() = default;

  std::span<const std::uint8_t> data() const { return data_; }
  // Sent as the request's Content-Type unless the request sets that header itself.
  const std::string& contentType() const { return content_type_; }
  void SetContentType(std::string contentType) { content_type_ = std::move(contentType); }

 protected:
  UploadHandler() = default;
  std::vector<std::uint8_t> data_;
  std::string content_type_ = "application/octet-stream";
};

// A body of raw bytes.
class UploadHandlerRaw : public UploadHandler {
 public:
  explicit UploadHandlerRaw(std::vector<std::uint8_t> data);
  explicit UploadHandlerRaw(std::string_view text);
};

}  // namespace engine
