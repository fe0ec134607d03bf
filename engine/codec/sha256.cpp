/*
 * Computes SHA-256 through OpenSSL's EVP interface and writes it as hex. One flag, ok, runs
 * through the whole hash: the constructor sets it, a failed Update clears it for good, and
 * FinishHex turns a cleared flag into an empty text. The one-call functions go through the same
 * class.
 */
#include "engine/codec/sha256.h"

#include <openssl/evp.h>

#include <array>

namespace engine {

std::string LowerHex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // High half first: 0xaf becomes "af".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0f]);
  }
  return hex;
}

struct Sha256::State {
  struct Free {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> ctx{EVP_MD_CTX_new()};
  bool ok = false;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  state_->ok = state_->ctx && EVP_DigestInit_ex(state_->ctx.get(), EVP_sha256(), nullptr) == 1;
}

// Defined here because unique_ptr needs the complete State to delete it.
Sha256::~Sha256() = default;

bool Sha256::Update(std::string_view bytes) {
  if (state_->ok) state_->ok = EVP_DigestUpdate(state_->ctx.get(), bytes.data(), bytes.size()) == 1;
  return state_->ok;
}

std::string Sha256::FinishHex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int length = 0;
  const bool ok = state_->ok && EVP_DigestFinal_ex(state_->ctx.get(), md.data(), &length) == 1;
  // The context is finished, so a later Update returns false and a second FinishHex gives an empty
  // text.
  state_->ok = false;
  return ok ? LowerHex(std::span<const unsigned char>(md.data(), length)) : std::string();
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return hash.FinishHex();
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  return Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
