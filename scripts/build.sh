#!/usr/bin/env bash
# Configures and builds the given preset (default: dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-dev}
"$root/scripts/deps.sh"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "${MONSTER_JOBS:-$(nproc)}"
