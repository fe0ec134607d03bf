#include "engine/net/web_form.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

// Names and file names go inside a quoted part header.
std::string QuoteSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else if (c == '\0')
      out += "%00";
    else
      out += c;
  }
  return out;
}

std::string HeaderSafe(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

void Append(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

bool Contains(const std::vector<std::uint8_t>& haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

}  // namespace

void WebForm::AddField(std::string_view fieldName, std::string_view value) {
  fields_.push_back(Field{std::string(fieldName), {value.begin(), value.end()}, false, {}, {}});
  boundary_.clear();
}

void WebForm::AddField(std::string_view fieldName, int value) {
  AddField(fieldName, std::to_string(value));
}

void WebForm::AddBinaryData(std::string_view fieldName, std::vector<std::uint8_t> contents,
                            std::string_view fileName, std::string_view mimeType) {
  fields_.push_back(Field{std::string(fieldName), std::move(contents), true,
                          std::string(fileName.empty() ? "file.dat" : fileName),
                          std::string(mimeType.empty() ? "application/octet-stream" : mimeType)});
  boundary_.clear();
}

bool WebForm::multipart() const {
  return std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.binary; });
}

const std::string& WebForm::boundary() const {
  if (!boundary_.empty()) return boundary_;
  static constexpr std::string_view kChars =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::random_device seed;
  std::mt19937 rng(seed());
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  // 40 random characters collide with content only by construction; retry a few times anyway.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string candidate = "----form-";
    for (int i = 0; i < 40; ++i) candidate += kChars[pick(rng)];
    bool clash = std::any_of(fields_.begin(), fields_.end(),
                             [&](const Field& f) { return Contains(f.contents, candidate); });
    boundary_ = candidate;
    if (!clash) break;
  }
  return boundary_;
}

std::map<std::string, std::string> WebForm::headers() const {
  if (multipart()) return {{"Content-Type", "multipart/form-data; boundary=" + boundary()}};
  return {{"Content-Type", "application/x-www-form-urlencoded"}};
}

std::vector<std::uint8_t> WebForm::data() const {
  std::vector<std::uint8_t> out;
  if (!multipart()) {
    bool first = true;
    for (const Field& f : fields_) {
      if (!first) out.push_back('&');
      first = false;
      Append(out, Escape(f.name));
      out.push_back('=');
      Append(out, Escape(std::string_view(reinterpret_cast<const char*>(f.contents.data()),
                                          f.contents.size())));
    }
    return out;
  }
  const std::string& b = boundary();
  for (const Field& f : fields_) {
    Append(out, "--" + b + "\r\n");
    Append(out, "Content-Disposition: form-data; name=\"" + QuoteSafe(f.name) + "\"");
    if (f.binary) {
      Append(out, "; filename=\"" + QuoteSafe(f.fileName) + "\"\r\n");
      Append(out, "Content-Type: " + HeaderSafe(f.mimeType) + "\r\n\r\n");
    } else {
      Append(out, "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\n");
    }
    out.insert(out.end(), f.contents.begin(), f.contents.end());
    Append(out, "\r\n");
  }
  Append(out, "--" + b + "--\r\n");
  return out;
}

std::string WebForm::Escape(std::string_view text) {
  return Escape(text, {});
}

std::string WebForm::Escape(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.' || c == '~' ||
                alsoKept.find(static_cast<char>(c)) != std::string_view::npos;
    if (kept) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
