#pragma once
// An exclusive lock on a data folder, held for the life of the object: a second backendd
// started on the same folder refuses to run instead of sharing the database file with the
// first. The lock is the kernel's (flock), so it goes with the process, however it ends.
#include <filesystem>

namespace backend::server {

class DataDirLock {
 public:
  // Throws std::runtime_error when another process holds the folder.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace backend::server
