/*
 * Encrypts and decrypts short texts with RSA key pairs, one PEM file per container name in the
 * store's folder. Both directions find the file through ContainerPath, obtain a key, set up one
 * shared OAEP context and then run OpenSSL. Encrypt creates a missing key through CreateKey, while
 * Decrypt only loads an existing one. The object caches no keys, so each operation reads the file
 * again and sees a key made or deleted by another process. Failures pass through Fail, which fills
 * the caller's optional reason.
 */
#include "platform/crypto/rsa_key_store.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "engine/codec/sha256.h"

namespace platform::crypto {
namespace {

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CtxDeleter {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxDeleter>;
using BioPtr = std::unique_ptr<BIO, BioDeleter>;

// Adds the oldest queued OpenSSL error, if there is one, to the message. The constant false result
// is ignored by the callers here, which return their own empty value.
bool Fail(std::string* error, std::string message) {
  if (error) {
    const unsigned long code = ERR_get_error();
    if (code != 0) {
      std::array<char, 256> text{};
      ERR_error_string_n(code, text.data(), text.size());
      message += " (";
      message += text.data();
      message += ")";
    }
    *error = std::move(message);
  }
  // Clearing also happens without an error string; otherwise a leftover entry would be attached to
  // a later, unrelated failure.
  ERR_clear_error();
  return false;
}

PkeyPtr LoadKey(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, "no key pair in container file " + file.string());
    return nullptr;
  }
  std::stringstream content;
  content << in.rdbuf();
  const std::string pem = content.str();
  // The BIO reads from pem's memory without copying it, so pem must outlive bio.
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  PkeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  // A PEM file can parse well and still hold another key type, such as EC, which the OAEP setup
  // could not use.
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
    Fail(error, "damaged key pair in container file " + file.string());
    return nullptr;
  }
  // Keys written by an older build or copied by hand may be readable by others: tighten.
  std::error_code ignored;
  // A failed permission change is ignored, since the key itself is still usable.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
  return key;
}

// A single write may accept only part of the data: of 1700 bytes it may take 1000, and the loop
// then sends the remaining 700. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a key pair and publishes it under `file` without ever replacing an existing one: the
// key is written to a private temporary file and linked into place, so two writers racing for
// one container end up sharing the first key.
PkeyPtr CreateKey(const std::filesystem::path& folder, const std::filesystem::path& file,
                  std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Fail(error, "cannot create key folder " + folder.string() + ": " + ec.message());
    return nullptr;
  }
  // The function is variadic and reads the RSA bit count as size_t, so the cast is needed; a plain
  // int would be undefined behaviour.
  PkeyPtr key(
      EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(RsaKeyStore::kKeyBits)));
  if (!key) {
    Fail(error, "key generation failed");
    return nullptr;
  }
  // No cipher or passphrase is applied, which is why LoadKey can read the PEM without one.
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    Fail(error, "cannot serialise the new key pair");
    return nullptr;
  }
  // pem points into the BIO's own buffer and stays valid only while bio lives.
  char* pem = nullptr;
  const long pemSize = BIO_get_mem_data(bio.get(), &pem);

  std::random_device random;
  const std::filesystem::path temp =
      folder / (file.filename().string() + ".tmp" + std::to_string(random()));
  // O_EXCL refuses a name already in use, and mode 0600 applies from creation, so the key is at no
  // moment readable by others.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Fail(error, "cannot write key file " + temp.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  // The contents are synced before the link below, so the final name never refers to a
  // half-written key.
  const bool written = WriteAll(fd, pem, static_cast<std::size_t>(pemSize)) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    Fail(error, "cannot write key file " + temp.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  const int linked = ::link(temp.c_str(), file.c_str());
  // Saved at once because unlink may overwrite errno.
  const int linkErrno = errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    // The key generated here is dropped; a text encrypted with it could not be decrypted by the
    // stored one.
    if (linkErrno == EEXIST) return LoadKey(file, error);  // another writer was first
    Fail(error, "cannot store key file " + file.string() + ": " + std::strerror(linkErrno));
    return nullptr;
  }
  return key;
}

// Encrypt and Decrypt share this setup because padding, OAEP hash and MGF1 hash must match on both
// sides. The init call has to come first, as the padding settings apply to the chosen operation.
CtxPtr OaepContext(EVP_PKEY* key, bool encrypt, std::string* error) {
  CtxPtr ctx(EVP_PKEY_CTX_new(key, nullptr));
  if (!ctx ||
      (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) != 1 ||
      EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) != 1) {
    Fail(error, "cannot set up RSA-OAEP");
    return nullptr;
  }
  return ctx;
}

}  // namespace

RsaKeyStore::RsaKeyStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Changing the prefix, hash or suffix would leave existing keys unfound and their texts
// undecryptable.
std::filesystem::path RsaKeyStore::ContainerPath(std::string_view container) const {
  return folder_ / ("rsa-" + engine::Sha256Hex(container) + ".pem");
}

// A file system error counts as absent, as does anything that is not a regular file.
bool RsaKeyStore::HasContainer(std::string_view container) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(ContainerPath(container), ec);
}

// Texts encrypted under the deleted key cannot be decrypted afterwards, and the next Encrypt makes
// a different key.
bool RsaKeyStore::DeleteContainer(std::string_view container) const {
  std::error_code ec;
  return std::filesystem::remove(ContainerPath(container), ec);
}

std::optional<Bytes> RsaKeyStore::Encrypt(std::string_view container,
                                          std::span<const std::uint8_t> plain,
                                          std::string* error) const {
  // The limit is 256 - 64 - 2 = 190 bytes, so 190 pass and 191 are refused. Checking first means a
  // refused text creates no container.
  if (plain.size() > kMaxPlainBytes) {
    Fail(error, "text of " + std::to_string(plain.size()) + " bytes is longer than the " +
                    std::to_string(kMaxPlainBytes) + " bytes one RSA-OAEP block holds");
    return std::nullopt;
  }
  const std::filesystem::path file = ContainerPath(container);
  // Another process may create the file between the check and CreateKey; the link step there
  // settles that race.
  PkeyPtr key = HasContainer(container) ? LoadKey(file, error) : CreateKey(folder_, file, error);
  if (!key) return std::nullopt;
  CtxPtr ctx = OaepContext(key.get(), true, error);
  if (!ctx) return std::nullopt;
  std::size_t size = 0;
  // With a null output the call only reports the needed size, 256 bytes for a 2048-bit key.
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, plain.data(), plain.size()) != 1) {
    Fail(error, "encryption failed");
    return std::nullopt;
  }
  Bytes out(size);
  if (EVP_PKEY_encrypt(ctx.get(), out.data(), &size, plain.data(), plain.size()) != 1) {
    Fail(error, "encryption failed");
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<Bytes> RsaKeyStore::Decrypt(std::string_view container,
                                          std::span<const std::uint8_t> cipher,
                                          std::string* error) const {
  // Checked here to give a clear reason and to avoid creating a key.
  if (!HasContainer(container)) {
    Fail(error, "no key container \"" + std::string(container) + "\"");
    return std::nullopt;
  }
  PkeyPtr key = LoadKey(ContainerPath(container), error);
  if (!key) return std::nullopt;
  CtxPtr ctx = OaepContext(key.get(), false, error);
  if (!ctx) return std::nullopt;
  std::size_t size = 0;
  if (EVP_PKEY_decrypt(ctx.get(), nullptr, &size, cipher.data(), cipher.size()) != 1) {
    Fail(error, "decryption failed: wrong key or damaged text");
    return std::nullopt;
  }
  // The first size is only an upper bound. The second call stores the real message length in size,
  // and the resize below cuts the buffer to it.
  Bytes out(size);
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &size, cipher.data(), cipher.size()) != 1) {
    Fail(error, "decryption failed: wrong key or damaged text");
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace platform::crypto
