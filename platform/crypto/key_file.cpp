#include "platform/crypto/key_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/crypto/secure_random.h"

namespace platform::crypto {
namespace {

std::string ReadKey(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": the key cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' '))
    key.pop_back();
  if (key.size() < kMinSharedKeyLength)
    throw std::runtime_error(file.string() + ": the key is shorter than " +
                             std::to_string(kMinSharedKeyLength) + " characters");
  return key;
}

std::string RandomKey(const std::filesystem::path& file) {
  try {
    return RandomHex(32);
  } catch (const std::runtime_error&) {
    throw std::runtime_error(file.string() + ": no random bytes for a new key");
  }
}

}  // namespace

std::string LoadOrCreateKeyFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return ReadKey(file);
  const std::string key = RandomKey(file);
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  // The key is written whole under a private name (mkstemp: owner-only) and then linked into
  // place, which fails when the file exists. Processes starting together on one key file thus
  // all end up with the key of the first link, and none reads a file still being written.
  std::string temp = file.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error(file.string() + ": the key cannot be written");
  const std::string line = key + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  const bool closed = ::close(fd) == 0;
  const int linked = written && closed ? ::link(temp.c_str(), file.c_str()) : -1;
  const int linkError = errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    if (written && closed && linkError == EEXIST) return ReadKey(file);
    throw std::runtime_error(file.string() + ": the key cannot be written");
  }
  return key;
}

}  // namespace platform::crypto
