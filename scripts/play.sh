#!/usr/bin/env bash
# Builds the game and starts it on its embedded defaults. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" dev
exec "$root/build/dev/app/monster_arena" "$@"
