#!/usr/bin/env bash
# Times tarvik --check on generated contests and prints wall time, peak
# memory and the cost per QSO of each: 2,000 logs of 500 QSOs, then 20,000
# logs of 1,000 (about 1.6 GB of logs on disk while it runs).
#
# Environment:
#   TARVIK_BENCH_BUILD  release build directory (default: build-release/)
#   TARVIK_CHECK_SIZES  "LOGSxQSOS ..." (default: "2000x500 20000x1000")
#   TARVIK_CHECK_RUNS   timed runs of each (default 3; the median is printed)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARVIK_BENCH_BUILD:-$root/build-release}
runs=${TARVIK_CHECK_RUNS:-3}
[[ -x /usr/bin/time ]] || { echo "check.sh: needs /usr/bin/time (Debian: time)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON >/dev/null
cmake --build "$build" --target tarvik generate_contest -j 4 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-12s %10s %9s %10s %12s\n' contest QSOs seconds "peak MiB" "ns per QSO"
for size in ${TARVIK_CHECK_SIZES:-2000x500 20000x1000}; do
  logs=${size%x*} qsos=${size#*x}
  rm -rf "$work/logs" "$work/out" && mkdir "$work/logs" "$work/out"
  "$build/bench/generate_contest" "$work/logs" "$logs" "$qsos" 7
  times=()
  for ((r = 0; r < runs; ++r)); do
    rm -f "$work/out"/*
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/tarvik" --check -o "$work/out" "$work/logs" \
      >"$work/table" 2>/dev/null
    times+=("$(cat "$work/time")")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  seconds=${median% *} kib=${median#* }
  total=$(tail -1 "$work/table" | awk '{print $2}')
  printf '%-12s %10s %9s %10d %12.0f\n' "$size" "$total" "$seconds" $((kib / 1024)) \
    "$(echo "$seconds * 1000000000 / $total" | bc -l)"
done
