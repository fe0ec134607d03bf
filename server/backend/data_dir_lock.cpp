/*
 * Opens a lock file in the folder, takes an exclusive flock on it without waiting, and keeps the
 * descriptor open until destruction, which releases the lock.
 */
#include "server/backend/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace backend::server {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  const auto file = dir / "backendd.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // The destructor does not run when a constructor throws, so the file is closed here, with
    // errno saved before close can change it.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
      throw std::runtime_error("the data folder " + dir.string() +
                               " is in use by another backendd");
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace backend::server
