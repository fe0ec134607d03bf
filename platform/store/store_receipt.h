#pragma once
// Receipts of the local store: every sale carries a receipt signed with HMAC-SHA-256 under a
// secret key that the store shares with the game's backend, so the backend can tell a sale of
// the store from a receipt any client could write. The key lives in a key file (owner-only),
// never in code.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace store {

struct ReceiptFields {
  std::string productId;
  std::string transactionId;
  std::int64_t purchaseTime = 0;  // Unix seconds
  std::string playerId;           // the backend account that bought it
};

// The receipt text of a sale: the JSON object {"store": "local", "productId", "transactionId",
// "purchaseTime", "playerId", "signature"}, the signature being the lower-case hex HMAC-SHA-256
// of the other four fields under `key`. Naming the buyer keeps a receipt from granting anything
// to another account.
std::string MakeReceipt(const ReceiptFields& fields, std::string_view key);

// Empty when `receipt` is a receipt signed with `key` for this product and transaction, bought
// by `playerId`; otherwise the reason it is refused. The signature is compared in constant time.
std::string CheckReceipt(std::string_view receipt, std::string_view productId,
                         std::string_view transactionId, std::string_view playerId,
                         std::string_view key);

// The shared key: read from `file` (trailing blanks and line ends dropped; at least 32
// characters), or made from fresh random bytes and written there owner-only (0600) when the
// file does not exist yet. Throws std::runtime_error naming the file when it cannot be read,
// is too short, or cannot be written.
std::string LoadOrCreateReceiptKey(const std::filesystem::path& file);

}  // namespace store
