#!/usr/bin/env bash
# Configures and builds the given preset (default: dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-dev}
"$root/scripts/deps.sh"
cd "$root"
# MONSTER_UNITY_BUILD=ON (or OFF) switches the build folder to compiling each target's sources in
# batches: a full build in about a third of the compile time, for CI and first builds; an edit
# then recompiles its whole batch. Unset, the folder keeps what it had (off at first).
cmake --preset "$preset" ${MONSTER_UNITY_BUILD:+-DMONSTER_UNITY_BUILD="$MONSTER_UNITY_BUILD"} >/dev/null
cmake --build --preset "$preset" --parallel "${MONSTER_JOBS:-$(nproc)}"
