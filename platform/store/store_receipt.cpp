/*
 * Makes and checks the signed JSON receipts that prove a sale. Both directions compute the
 * signature with the same helper, an HMAC-SHA256 over four fields in a fixed order, so the maker
 * and the checker need the same key. The checker returns an empty string for a good receipt and
 * otherwise the reason for refusal, going from the cheap checks on size and shape to the signature
 * last.
 */
#include "platform/store/store_receipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

#include <nlohmann/json.hpp>

#include "engine/codec/sha256.h"
#include "engine/json/json_reader.h"

#include "platform/crypto/key_file.h"

namespace store {
namespace {

constexpr std::size_t kMinKeyLength = platform::crypto::kMinSharedKeyLength;
constexpr std::size_t kMaxReceiptLength = 4096;

// The signed message is the JSON array of the four fields, so no choice of ids can make two
// different sales sign the same text.
std::string Signature(std::string_view productId, std::string_view transactionId,
                      std::int64_t purchaseTime, std::string_view playerId, std::string_view key) {
  // Joined as plain text, the ids "ab" and "c" would sign the same as "a" and "bc"; as array
  // elements they stay distinct. Changing the order of the fields would invalidate receipts
  // already issued.
  const std::string message =
      nlohmann::json::array({productId, transactionId, purchaseTime, playerId}).dump();
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(),
           &length) == nullptr)
    return {};
  return engine::LowerHex(std::span<const unsigned char>(out.data(), length));
}

}  // namespace

std::string MakeReceipt(const ReceiptFields& fields, std::string_view key) {
  return nlohmann::json{{"store", "local"},
                        {"productId", fields.productId},
                        {"transactionId", fields.transactionId},
                        {"purchaseTime", fields.purchaseTime},
                        {"playerId", fields.playerId},
                        {"signature", Signature(fields.productId, fields.transactionId,
                                                fields.purchaseTime, fields.playerId, key)}}
      .dump();
}

std::string CheckReceipt(std::string_view receipt, std::string_view productId,
                         std::string_view transactionId, std::string_view playerId,
                         std::string_view key) {
  if (key.size() < kMinKeyLength) return "no receipt key is configured";
  // Tested before parsing, so an oversized text costs no parse.
  if (receipt.size() > kMaxReceiptLength) return "the receipt is too long";
  const auto j = engine::ReadJson(receipt).value_or(nlohmann::json());
  if (!j.is_object()) return "the receipt is not a JSON object";
  // Gives a pointer into the parsed object, or null when the field is missing or not a string; it
  // is valid only as long as that object.
  const auto text = [&](const char* name) -> const std::string* {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* product = text("productId");
  const std::string* transaction = text("transactionId");
  const std::string* buyer = text("playerId");
  const std::string* signature = text("signature");
  const auto time = j.find("purchaseTime");
  if (!product || !transaction || !buyer || !signature || time == j.end() ||
      !time->is_number_integer())
    return "the receipt lacks productId, transactionId, purchaseTime, playerId or signature";
  if (*product != productId || *transaction != transactionId)
    return "the receipt names another product or transaction";
  if (*buyer != playerId) return "the receipt names another player";
  // The purchase time has no expected value to compare with, so the signature alone vouches for
  // it.
  const std::string expected =
      Signature(*product, *transaction, time->get<std::int64_t>(), *buyer, key);
  // An empty result means the HMAC failed, and must be refused first: an empty signature would
  // otherwise match it. Equal sizes keep the comparison within both buffers, and CRYPTO_memcmp
  // takes the same time wherever the bytes differ.
  if (expected.empty() || signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
    return "the receipt's signature does not match";
  return {};
}

std::string LoadOrCreateReceiptKey(const std::filesystem::path& file) {
  return platform::crypto::LoadOrCreateKeyFile(file);
}

}  // namespace store
