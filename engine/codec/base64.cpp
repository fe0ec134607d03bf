/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, which work in the
 * standard, padded alphabet. The url form is translated around them: after encoding and before
 * decoding. Base64Decode finishes by encoding its result again, so what it accepts is exactly what
 * Base64Encode produces.
 */
#include "engine/codec/base64.h"

#include <openssl/evp.h>

namespace engine {

std::string Base64Encode(std::string_view bytes, Base64Alphabet alphabet) {
  // Each started group of 3 bytes takes 4 characters, so 4 bytes need 8. EVP_EncodeBlock also
  // writes a closing zero, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  if (alphabet == Base64Alphabet::Url) {
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
      if (c == '+') c = '-';
      if (c == '/') c = '_';
    }
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text, Base64Alphabet alphabet) {
  std::string standard(text);
  std::size_t padding = 0;
  if (alphabet == Base64Alphabet::Url) {
    // One character left over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    for (char& c : standard) {
      if (c == '-') {
        c = '+';
      } else if (c == '_') {
        c = '/';
      } else if (c == '+' || c == '/' || c == '=') {
        return std::nullopt;  // only the url-safe alphabet, no padding
      }
    }
    // 6 characters need 2 of padding; for 8 the outer remainder turns 4 into 0.
    padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
  } else {
    if (standard.size() % 4 != 0) return std::nullopt;
    for (char c : standard)
      if (c == '-' || c == '_') return std::nullopt;
    while (padding < standard.size() && padding < 2 &&
           standard[standard.size() - 1 - padding] == '=')
      ++padding;
  }
  std::string out(standard.size() / 4 * 3, '\0');
  // EVP_DecodeBlock skips leading and trailing blanks and counts padding as zero bytes; the
  // re-encoding below refuses every text that is not the one canonical form.
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(standard.data()),
                                      static_cast<int>(standard.size()));
  // Written bytes below the padding count would make the unsigned subtraction wrap.
  if (written < 0 || static_cast<std::size_t>(written) < padding) return std::nullopt;
  // "TQ==" decodes to 3 bytes with padding 2, which leaves 1.
  out.resize(static_cast<std::size_t>(written) - padding);
  if (Base64Encode(out, alphabet) != text) return std::nullopt;
  return out;
}

}  // namespace engine
