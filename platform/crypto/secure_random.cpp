/*
 * Turns bytes from OpenSSL's generator into hex text.
 */
#include "platform/crypto/secure_random.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "engine/codec/sha256.h"

namespace platform::crypto {

// Each byte gives two digits, so 32 bytes make 64 characters.
std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the secure random generator failed");
  }
  return engine::LowerHex(buffer);
}

}  // namespace platform::crypto
