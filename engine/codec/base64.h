#pragma once
// Base64 in its two alphabets (OpenSSL underneath):
//   Standard  "+/" with "=" padding (stored data, as in baked scene data)
//   Url       "-_" without padding (tokens that travel in addresses and headers)
// Decoding is strict: characters of the other alphabet, missing or extra padding and stray low
// bits are refused, so each byte string has exactly one text form.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Base64Alphabet { Standard, Url };

std::string Base64Encode(std::string_view bytes,
                         Base64Alphabet alphabet = Base64Alphabet::Standard);
std::optional<std::string> Base64Decode(std::string_view text,
                                        Base64Alphabet alphabet = Base64Alphabet::Standard);

}  // namespace engine
