#include "engine/core/object_allocator.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

// 8-byte steps: a block of a size that is a multiple of 16 still starts on 16 bytes (slabs are
// 64-aligned and hold one size), and an object of any other size cannot need more than 8.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* bump = nullptr;
  char* end = nullptr;
};

// Slabs start on a cache line, so a 64-byte object sits in exactly one line.
struct SlabDeleter {
  void operator()(char* p) const noexcept { ::operator delete[](p, std::align_val_t{64}); }
};

struct Pools {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes{};
  std::vector<std::unique_ptr<char[], SlabDeleter>> slabs;
};

Pools& P() {
  static Pools* pools = new Pools();  // lives for the whole process: objects may outlive statics
  return *pools;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* ObjectAllocator::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  Pools& pools = P();
  std::lock_guard lock(pools.mutex);
  SizeClass& c = pools.classes[ClassOf(size)];
  if (c.free) {
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
  }
  std::size_t block = (ClassOf(size) + 1) * kGranule;
  if (c.bump == nullptr || c.bump + block > c.end) {
    pools.slabs.emplace_back(new (std::align_val_t{64}) char[kSlabBytes]);
    c.bump = pools.slabs.back().get();
    c.end = c.bump + kSlabBytes;
  }
  void* p = c.bump;
  c.bump += block;
  return p;
}

void ObjectAllocator::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  Pools& pools = P();
  std::lock_guard lock(pools.mutex);
  SizeClass& c = pools.classes[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(p);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine
