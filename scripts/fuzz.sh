#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, address and undefined-behaviour
# sanitizers), writes their seeds and runs every target at once for a while.
#   scripts/fuzz.sh [seconds per target, default 30] [target ...]
# Inputs that find new paths are kept in build/fuzz/corpus/<target> and used again next time; an
# input that crashes a target is kept in build/fuzz/findings/ and fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
cd "$root"
"$root/scripts/deps.sh"
cmake --preset fuzz >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build --preset fuzz --parallel "${MONSTER_JOBS:-$(nproc)}"
else
  cmake --build build/fuzz --parallel "${MONSTER_JOBS:-$(nproc)}" --target fuzz_seeds "${targets[@]}"
fi

out=build/fuzz
bin=$out/fuzz
rm -rf "$out/seeds" "$out/logs"
mkdir -p "$out/findings" "$out/logs"
"$bin/fuzz_seeds" "$out/seeds"

if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/*_fuzzer; do targets+=("$(basename "$exe")"); done
fi

declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target"
  "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target-" "$out/corpus/$target" "$out/seeds/$target" \
    >"$out/logs/$target.log" 2>&1 &
  pids[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" \
      | grep -o '[0-9]*$') runs, no finding"
  else
    status=1
    echo "$target: FINDING (input kept in $out/findings/, log in $out/logs/$target.log)"
    tail -n 60 "$out/logs/$target.log"
  fi
done
exit $status
