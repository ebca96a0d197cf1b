#!/usr/bin/env bash
# Times tarvik --check on generated contests and prints wall time, peak
# memory and the cost per QSO of each: 2,000 logs of 500 QSOs, then 20,000
# logs of 1,000 (about 1.6 GB of logs on disk while it runs); then the time
# bench/read_contest takes to read the same logs with the check's own readers
# into its timed QSOs, and how many times that the whole check takes.
#
# Environment:
#   TARVIK_BENCH_BUILD  release build directory (default: build-release/)
#   TARVIK_CHECK_SIZES  "LOGSxQSOS ..." (default: "2000x500 20000x1000")
#   TARVIK_CHECK_RUNS   timed runs of each (default 3; the median is printed)
#   TMPDIR              where the contests are written
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARVIK_BENCH_BUILD:-$root/build-release}
runs=${TARVIK_CHECK_RUNS:-3}
[[ -x /usr/bin/time ]] || { echo "check.sh: needs /usr/bin/time (Debian: time)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON >/dev/null
cmake --build "$build" --target tarvik generate_contest read_contest -j 4 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-12s %10s %9s %10s %12s %9s %8s\n' contest QSOs seconds "peak MiB" "ns per QSO" "read s" "/ read"
for size in ${TARVIK_CHECK_SIZES:-2000x500 20000x1000}; do
  logs=${size%x*} qsos=${size#*x}
  rm -rf "$work/logs" "$work/out" && mkdir "$work/logs" "$work/out"
  "$build/bench/generate_contest" "$work/logs" "$logs" "$qsos" 7
  times=() reads=()
  # The check and the reading in turn, so that a drift of the machine falls on both.
  for ((r = 0; r < runs; ++r)); do
    rm -f "$work/out"/*
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/tarvik" --check -o "$work/out" "$work/logs" \
      >"$work/table" 2>/dev/null
    times+=("$(cat "$work/time")")
    /usr/bin/time -f '%e' -o "$work/time" "$build/bench/read_contest" "$work/logs" >/dev/null
    reads+=("$(cat "$work/time")")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  read_median=$(printf '%s\n' "${reads[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  seconds=${median% *} kib=${median#* }
  total=$(tail -1 "$work/table" | awk '{print $2}')
  printf '%-12s %10s %9s %10d %12.0f %9s %8.2f\n' "$size" "$total" "$seconds" $((kib / 1024)) \
    "$(echo "$seconds * 1000000000 / $total" | bc -l)" "$read_median" \
    "$(echo "$seconds / $read_median" | bc -l)"
done
