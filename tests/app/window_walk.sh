#!/usr/bin/env bash
# Plays a script in the game's window under a virtual display and checks its screenshots.
#   window_walk.sh GAME CHECKER SCRIPT WORKDIR [--headless]
# With --headless the same script plays without a window (its screenshot steps are skipped), so
# the walk is run where there is no virtual display too. Otherwise exits 77 (skipped) where the
# virtual display cannot be had: xvfb-run or the xauth it calls is not installed.
set -euo pipefail
game=$1 checker=$2 script=$3 work=$4 mode=${5:-window}
rm -rf "$work"
mkdir -p "$work/shots"
status=0
if [ "$mode" = --headless ]; then
  # A fresh account each run.
  "$game" --script "$script" --data "$work/data" >"$work/game.log" 2>&1 || status=$?
else
  for tool in xvfb-run xauth; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (Debian packages xvfb and xauth), so there is no" \
        "virtual display for the window walk"
      exit 77
    fi
  done
  # Mesa's software renderer draws on the virtual display.
  export LIBGL_ALWAYS_SOFTWARE=1
  xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$game" --window --size 540x960 --script "$script" --screenshots "$work/shots" \
    --data "$work/data" >"$work/game.log" 2>&1 || status=$?
fi
grep -E '^(Window:|Start-up complete|script line|The |No window|\[Window\])' "$work/game.log" || true
if [ "$status" -ne 0 ]; then
  echo "the game exited with $status (its log: $work/game.log)"
  tail -n 20 "$work/game.log"
  exit 1
fi
[ "$mode" = --headless ] && exit 0
shopt -s nullglob
shots=("$work"/shots/*.png)
if [ ${#shots[@]} -eq 0 ]; then
  echo "no screenshots were written"
  exit 1
fi
"$checker" "${shots[@]}"
