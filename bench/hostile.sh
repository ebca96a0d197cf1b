#!/usr/bin/env bash
# Times tarvik on the logs that cost each reader the most for their size, at 4,
# 8, 16 and 32 MiB, and prints its processor seconds (the fastest run), the
# ratio to the size before (a reader that stays linear keeps it near 2) and its
# peak resident memory.
#
#   bench/hostile.sh [KIND...]        (hostile_log --list names the kinds)
#
# Every log is run as `tarvik BENCH 8 m`, a dupes-* one as `tarvik --dupes BENCH 8 m`,
# an html-dupes-* one as `tarvik --html --dupes BENCH 8 m`, a check-* kind's two logs
# (half the size each) as `tarvik --check A.LOG B.LOG`.
# Status 1 is taken as an answer (a log over the band limit ends so); any other
# status ends the benchmark.
#
# Environment:
#   TARVIK_BENCH_BUILD       build directory (default: build-bench/ in the repository)
#   TARVIK                   binary to time (default: $TARVIK_BENCH_BUILD/tarvik)
#   TARVIK_BENCH_SKIP_BUILD  1: use what the build directory already holds
#   TARVIK_HOSTILE_RUNS      runs per log, the fastest kept (default 5)
#   TARVIK_HOSTILE_SIZES     sizes in MiB (default "4 8 16 32")
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARVIK_BENCH_BUILD:-$root/build-bench}
runs=${TARVIK_HOSTILE_RUNS:-5}
sizes=${TARVIK_HOSTILE_SIZES:-"4 8 16 32"}

die() {
  echo "hostile.sh: $*" >&2
  exit 1
}

command -v python3 >/dev/null || die "python3 is missing: it reads the child's rusage"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (Debian: apt-get install time)"

if [[ ${TARVIK_BENCH_SKIP_BUILD:-0} != 1 ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON -DTARVIK_TESTS=OFF >/dev/null
  cmake --build "$build" -j 4 --target tarvik hostile_log >/dev/null
fi
build=$(cd "$build" && pwd)
tarvik=${TARVIK:-$build/tarvik}
[[ $tarvik == /* ]] || tarvik=$PWD/$tarvik
generator=$build/bench/hostile_log
for program in "$tarvik" "$generator"; do
  [[ -x $program ]] || die "$program is missing: build first"
done
# One folder a call, so that two calls at once never share a log.
work=$(mktemp -d "$build/hostile-work.XXXXXX")
trap 'rm -rf "$work"' EXIT

declare -A extension_of
while read -r name extension _; do extension_of[$name]=$extension; done < <("$generator" --list)
kinds=("$@")
((${#kinds[@]} > 0)) || mapfile -t kinds < <("$generator" --list | cut -d' ' -f1)

# The last column, on the largest size, is the ratio per doubling over all the
# sizes: at some tens of milliseconds one doubling's ratio is mostly the machine's.
printf '%-22s %5s %9s %6s %9s %6s %6s\n' kind MiB 'cpu s' ratio "RSS MiB" status mean
for kind in "${kinds[@]}"; do
  extension=${extension_of[$kind]:-}
  [[ -n $extension ]] || die "no such kind: $kind"
  previous="" first="" first_mib="" last_mib=${sizes##* }
  for mib in $sizes; do
    rm -rf "$work/run"
    mkdir "$work/run"
    best="" rss=0 status=0
    if [[ $kind == check-* ]]; then
      inputs=("A.$extension" "B.$extension")
      arguments=(--check "${inputs[@]}")
    else
      inputs=("BENCH.$extension")
      arguments=(BENCH 8 m)
      [[ $kind == dupes-* ]] && arguments=(--dupes BENCH 8 m)
      [[ $kind == html-dupes-* ]] && arguments=(--html --dupes BENCH 8 m)
    fi
    "$generator" "$kind" $((mib << 20)) "${inputs[@]/#/$work/run/}"
    for ((r = 0; r < runs; ++r)); do
      find "$work/run" -mindepth 1 ! -name "BENCH.$extension" ! -name "A.$extension" \
        ! -name "B.$extension" -delete
      # Processor seconds (user + system, to the microsecond: what a busy shared
      # machine disturbs least) from the rusage of /usr/bin/time, which holds
      # tarvik's once it has waited for it; the peak resident set in KiB as
      # /usr/bin/time reads it, a lean process whose own peak is no part of it.
      read -r status seconds < <(cd "$work/run" && python3 -c '
import os, subprocess, sys
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, code, usage = os.wait4(child.pid, 0)
print(os.waitstatus_to_exitcode(code), "%.4f" % (usage.ru_utime + usage.ru_stime))
' /usr/bin/time -o "$work/time" -f '%M' "$tarvik" "${arguments[@]}")
      # A status other than 0 comes first in the file, on a line of its own.
      kib=$(tail -n 1 "$work/time")
      [[ $status -le 1 && $status -ge 0 ]] || die "$kind at $mib MiB: tarvik ended with status $status"
      if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$seconds
      fi
      ((kib > rss)) && rss=$kib
    done
    ratio=-
    [[ -n $previous ]] && ratio=$(awk -v a="$best" -v b="$previous" \
      'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    [[ -n $first ]] || first=$best first_mib=$mib
    mean=""
    [[ $mib == "$last_mib" && $mib != "$first_mib" ]] &&
      mean=$(awk -v a="$best" -v b="$first" -v m="$mib" -v f="$first_mib" \
        'BEGIN { if (b > 0) printf "%.2f", exp(log(a / b) / (log(m / f) / log(2))) }')
    printf '%-22s %5d %9.3f %6s %9.1f %6d %6s\n' "$kind" "$mib" "$best" "$ratio" \
      "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$status" "$mean"
    previous=$best
  done
done
