#!/usr/bin/env bash
# Builds the game and starts it on its embedded defaults. Extra arguments go to the game.
# Where there is a display (DISPLAY or WAYLAND_DISPLAY) the game opens its window; without one,
# or with --headless, it runs headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=()
window=auto
for a in "$@"; do
  case "$a" in
    --headless) window=no ;;
    --window) window=yes ;;
    *) args+=("$a") ;;
  esac
done
if [ "$window" = auto ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then window=yes; else window=no; fi
fi
if [ "$window" = yes ]; then args+=(--window); fi
"$root/scripts/build.sh" dev
exec "$root/build/dev/app/monster_arena" ${args[@]+"${args[@]}"}
