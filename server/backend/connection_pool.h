#pragma once
// A bounded pool of database connections: idle ones are handed out again, new ones are opened
// up to the limit, and callers beyond it wait until a connection comes back or is given up.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace backend::server {

template <class Connection>
class ConnectionPool {
 public:
  explicit ConnectionPool(int maxConnections) : max_(maxConnections) {}

  // Takes in a connection opened outside the pool (the one that migrated the schema).
  void Adopt(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    ++open_;
    idle_.push_back(std::move(connection));
  }

  // An idle connection, else a new one from `open()` (which may throw: the slot is freed).
  template <class Open>
  std::unique_ptr<Connection> Acquire(Open&& open) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
      }
      if (open_ < max_) {
        ++open_;
        lock.unlock();
        try {
          return open();
        } catch (...) {
          Discard();
          throw;
        }
      }
      free_.wait(lock);
    }
  }

  void Release(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    free_.notify_one();
  }

  // A connection handed out that will not come back (broken, or lost with a failed
  // transaction): its slot is free for a new one.
  void Discard() {
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    free_.notify_one();
  }

 private:
  const int max_;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

}  // namespace backend::server
