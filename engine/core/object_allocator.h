#pragma once
// Memory for objects of the store. Objects of one class have one size, so serving each size
// from its own slabs keeps objects of a class together in memory: the update pass walks them
// in creation order and finds them in neighbouring cache lines instead of scattered over the
// heap. Freed blocks are kept for reuse; blocks larger than the biggest class come from the
// global heap.
#include <cstddef>

namespace engine {

class ObjectAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
