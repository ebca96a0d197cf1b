#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them side by side for SECONDS seconds
# each, every one on a scratch copy of its seed corpus so that what it learns
# never lands in the repository. Exits non-zero when any target finds a crash.
#
#   fuzz/run.sh SECONDS
set -euo pipefail

if [ $# -ne 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build="$top/build-fuzz"
targets=(fuzz_run fuzz_check fuzz_sheet fuzz_call_key)

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DTARVIK_FUZZ=ON -DTARVIK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

mkdir -p "$build/runs"
scratch=$(mktemp -d "$build/runs/run-XXXXXX")
# The targets write their inputs as files; memory is much faster than disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

max_len_of() {
  case $1 in
    fuzz_call_key) echo 4096 ;;
    fuzz_check) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

pids=()
for target in "${targets[@]}"; do
  work="$scratch/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$here/corpus/$target/"* "$work/corpus/"
  # Standard output is closed: nothing a target runs should print, and a
  # stray line must not flood the log.
  "$build/fuzz/$target" \
    -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -rss_limit_mb=2048 \
    -timeout=30 -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  work="$scratch/$target"
  rc=0
  wait "${pids[$i]}" || rc=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$work/log" | tail -n 1)
  artifacts=$(find "$work/artifacts" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$artifacts" -ne 0 ]; then
    status=1
    echo "$target: FAILED (exit $rc, ${executions:-unknown} executions), artifacts in $work/artifacts"
    grep -E '^(==[0-9]+==|SUMMARY|property violated|.*runtime error)' "$work/log" | head -n 20 || true
  else
    echo "$target: ${executions:-unknown} executions, no crash"
  fi
done
echo "logs and working corpora: $scratch"
exit "$status"
