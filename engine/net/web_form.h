#pragma once
// Form fields for a POST body.
//
// Text fields only: "application/x-www-form-urlencoded" (names and values percent-encoded as
// UTF-8). With any binary field: "multipart/form-data" with a random boundary that occurs in no
// part. Field names and file names are quoted in the part headers; quotes and line breaks in
// them are percent-encoded so a name can never add headers or parts of its own.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebForm {
 public:
  void AddField(std::string_view fieldName, std::string_view value);
  void AddField(std::string_view fieldName, int value);
  void AddBinaryData(std::string_view fieldName, std::vector<std::uint8_t> contents,
                     std::string_view fileName = {}, std::string_view mimeType = {});

  bool empty() const { return fields_.empty(); }
  // The headers the body needs (Content-Type, with the boundary for a multipart body).
  std::map<std::string, std::string> headers() const;
  // The encoded body. Stable between calls: the boundary is chosen once per change of the form.
  std::vector<std::uint8_t> data() const;

  // Percent-encoding of everything but unreserved characters (RFC 3986).
  static std::string Escape(std::string_view text);
  // The same, keeping also the characters of `alsoKept` (the "/" and ":" of a path, say).
  static std::string Escape(std::string_view text, std::string_view alsoKept);

 private:
  struct Field {
    std::string name;
    std::vector<std::uint8_t> contents;
    bool binary = false;
    std::string fileName;
    std::string mimeType;
  };
  bool multipart() const;
  const std::string& boundary() const;

  std::vector<Field> fields_;
  mutable std::string boundary_;
};

}  // namespace engine
