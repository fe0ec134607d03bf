#include "engine/core/world_local.h"

#include <atomic>
#include <unordered_map>

namespace engine::world_local_detail {

namespace {
struct Tables {
  std::unordered_map<const World*, Table> byWorld;
  // The last table asked for: lookups come in runs on one world (a frame of one engine).
  const World* lastWorld = nullptr;
  Table* lastTable = nullptr;
};
Tables& AllTables() {
  static Tables tables;
  return tables;
}
}  // namespace

std::size_t NextSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

Table* TableOf(const World& world, bool make) {
  Tables& all = AllTables();
  if (all.lastWorld == &world) return all.lastTable;
  auto it = all.byWorld.find(&world);
  if (it == all.byWorld.end()) {
    if (!make) return nullptr;
    it = all.byWorld.emplace(&world, Table{}).first;
  }
  all.lastWorld = &world;
  all.lastTable = &it->second;  // node-based map: stays valid until the entry is erased
  return all.lastTable;
}

void Drop(const World& world) {
  Tables& all = AllTables();
  // A state's destructor may ask for the world's state again: repeat until none is left, so
  // nothing stays keyed by an address a later world may take.
  for (;;) {
    auto it = all.byWorld.find(&world);
    if (it == all.byWorld.end()) break;
    Table dropped = std::move(it->second);
    all.byWorld.erase(it);
    if (all.lastWorld == &world) {
      all.lastWorld = nullptr;
      all.lastTable = nullptr;
    }
    // Later slots first: a state made later may use an earlier one while it goes.
    while (!dropped.empty()) dropped.pop_back();
  }
}

}  // namespace engine::world_local_detail
