#pragma once
// SHA-256 (OpenSSL) written as 64 lower-case hexadecimal digits, in one call or fed in pieces
// (a file read in blocks). A digest that OpenSSL cannot compute gives an empty text.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Lower-case hex of the bytes.
std::string LowerHex(std::span<const unsigned char> bytes);

std::string Sha256Hex(std::string_view bytes);
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // False once a piece could not be hashed; the digest is then empty.
  bool Update(std::string_view bytes);
  // The digest of everything fed so far; ends the hash.
  std::string FinishHex();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
