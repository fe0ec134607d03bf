#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-dev}
"$root/scripts/build.sh" "$preset"
cd "$root"
ctest --preset "$preset" --timeout 600
