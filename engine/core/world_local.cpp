/*
 * Hands out process-wide slot numbers from an atomic counter and gives the header's templates a
 * world's slot table.
 */
#include "engine/core/world_local.h"

#include <atomic>

#include "engine/core/world.h"

namespace engine::world_local_detail {

std::size_t NextSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

Table& TableOf(const World& world) {
  return world.locals_;
}

}  // namespace engine::world_local_detail
