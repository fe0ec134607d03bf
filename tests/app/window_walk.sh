#!/usr/bin/env bash
# Plays a script in the game's window under a virtual display and checks its screenshots.
#   window_walk.sh GAME CHECKER SCRIPT WORKDIR
# Exits 77 (skipped) where the virtual display cannot be had: xvfb-run or the xauth it calls is
# not installed.
set -euo pipefail
game=$1 checker=$2 script=$3 work=$4
for tool in xvfb-run xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (Debian packages xvfb and xauth), so there is no" \
      "virtual display for the window walk"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work/shots"
# A fresh account each run; Mesa's software renderer draws on the virtual display.
export LIBGL_ALWAYS_SOFTWARE=1
status=0
xvfb-run -a -s "-screen 0 1024x1024x24" \
  "$game" --window --size 540x960 --script "$script" --screenshots "$work/shots" \
  --data "$work/data" >"$work/game.log" 2>&1 || status=$?
grep -E '^(Window:|Start-up complete|script line|The |No window|\[Window\])' "$work/game.log" || true
if [ "$status" -ne 0 ]; then
  echo "the game exited with $status (its log: $work/game.log)"
  tail -n 20 "$work/game.log"
  exit 1
fi
shopt -s nullglob
shots=("$work"/shots/*.png)
if [ ${#shots[@]} -eq 0 ]; then
  echo "no screenshots were written"
  exit 1
fi
"$checker" "${shots[@]}"
