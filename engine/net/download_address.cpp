/*
 * Splits an address with libcurl's URL parser and joins the pieces again in one fixed form.
 * RebuildDownloadAddress fetches each piece through Part and passes the path through
 * DecodeUnreserved.
 */
#include "engine/net/download_address.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// A piece the address lacks comes back as an empty string, which callers use to leave out its
// separator.
std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return {};
  std::unique_ptr<char, TextDeleter> text(raw);
  return text.get();
}

// Returns -1 for a character that is no hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Escapes of unreserved characters stand for the characters themselves.
std::string DecodeUnreserved(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      const int high = HexValue(path[i + 1]);
      const int low = HexValue(path[i + 2]);
      if (high >= 0 && low >= 0) {
        // For "%7E" this is 7 * 16 + 14 = 126, the character "~". "%2F" gives "/", which is not
        // unreserved, so the escape is copied as it stands.
        const char c = static_cast<char>(high * 16 + low);
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~') {
          out += c;
          i += 2;
          continue;
        }
      }
    }
    out += path[i];
  }
  return out;
}

}  // namespace

std::string RebuildDownloadAddress(std::string_view text) {
  const std::string url(text);
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return url;
  std::string out =
      Part(parsed.get(), CURLUPART_SCHEME) + "://" + Part(parsed.get(), CURLUPART_HOST);
  // Only a port written in the address appears; libcurl is not asked to fill in the scheme's
  // default.
  if (const std::string port = Part(parsed.get(), CURLUPART_PORT); !port.empty()) out += ":" + port;
  std::string path = DecodeUnreserved(Part(parsed.get(), CURLUPART_PATH));
  out += path.empty() ? "/" : path;
  if (const std::string query = Part(parsed.get(), CURLUPART_QUERY); !query.empty()) {
    out += '?';
    for (char c : query) {
      if (c == '/')
        out += "%2F";
      else
        out += c;
    }
  }
  return out;
}

}  // namespace engine
