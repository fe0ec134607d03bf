#pragma once
// The engine every battle benchmark scene runs on.
#include "engine/runtime/engine.h"

namespace battle_bench {

inline engine::EngineDef EngineDef() {
  engine::EngineDef d;
  d.persistentDataPath = "/tmp/bench_battle";
  return d;
}

}  // namespace battle_bench
