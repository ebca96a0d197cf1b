#!/usr/bin/env bash
# Times tarvik against the I/O floor on the standard logs and prints one table.
#
# Environment:
#   TARVIK_BENCH_BUILD       build directory (default: build-bench/ in the repository)
#   TARVIK                   binary to time (default: $TARVIK_BENCH_BUILD/tarvik)
#   TARVIK_BENCH_SKIP_BUILD  1: use what the build directory already holds
#   TARVIK_BENCH_RUNS        timed runs per command, at least 20 (default 30)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARVIK_BENCH_BUILD:-$root/build-bench}
runs=${TARVIK_BENCH_RUNS:-30}
seed=20241220
base=BENCH

die() {
  echo "run.sh: $*" >&2
  exit 1
}

((runs >= 20)) || die "TARVIK_BENCH_RUNS must be at least 20: fewer runs make the medians noise"

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

apt_updated=0
install_package() {
  if ((apt_updated == 0)); then
    as_root apt-get update
    apt_updated=1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "$1"
}

command -v hyperfine >/dev/null || install_package hyperfine
[[ -x /usr/bin/time ]] || install_package time

if [[ ${TARVIK_BENCH_SKIP_BUILD:-0} != 1 ]]; then
  # The tests are left out: they cost build time and are not timed here.
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON -DTARVIK_TESTS=OFF
  cmake --build "$build" -j "$(nproc)"
fi

build=$(cd "$build" && pwd)
tarvik=${TARVIK:-$build/tarvik}
[[ $tarvik == /* ]] || tarvik=$PWD/$tarvik
tools=$build/bench
work=$build/bench-work
for program in "$tarvik" "$tools/generate_log" "$tools/pack_reference" "$tools/io_floor"; do
  [[ -x $program ]] || die "$program is missing: build first"
done
rm -rf "$work"
mkdir -p "$work/logs"

# Band files left in DIR after a run on BASE, one extension a line, sorted.
leftovers() {
  local dir=$1 stem=$2 file
  for file in "$dir/$stem".*; do
    [[ -e $file ]] || continue
    file=${file##*/}
    [[ $file == "$stem.TXT" ]] || echo "${file#"$stem".}"
  done | LC_ALL=C sort
}

# tarvik names the band files itself, so learn the names from it rather than assume them: a
# log with one QSO on each of the lowest K bands leaves exactly one file more than one with K-1.
probe_extensions() {
  local type=$1 bands=$2 dir=$work/probe-$1 before="" now added k
  local -a found=()
  mkdir -p "$dir"
  for ((k = 1; k <= bands; ++k)); do
    rm -f "$dir/PROBE".*
    "$tools/generate_log" "$type" 1 "$k" 1 >"$dir/PROBE.TXT"
    (cd "$dir" && "$tarvik" PROBE 8 m >/dev/null) || die "tarvik failed on the $type probe log"
    now=$(leftovers "$dir" PROBE)
    added=$(LC_ALL=C comm -13 <(echo "$before") <(echo "$now") | sed '/^$/d')
    [[ -n $added && $added != *$'\n'* ]] ||
      die "$type band $k: expected one new band file, found: ${added:-none}"
    found+=("$added")
    before=$now
  done
  (
    IFS=,
    echo "${found[*]}"
  )
}

zlog_extensions=$(probe_extensions zlog 12)
ccc_extensions=$(probe_extensions ccc 6)
echo "band files: zLog $zlog_extensions; CCC $ccc_extensions"

peak_rss_kib() {
  local report=$work/time-v.txt
  /usr/bin/time -v -o "$report" "$@" >/dev/null
  awk -F': *' '/Maximum resident set size/ {print $2}' "$report"
}

# name type lines-per-band bands
logs=(
  "zlog-12x100 zlog 100 12"
  "zlog-12x1000 zlog 1000 12"
  "ccc-6x10000 ccc 10000 6"
  "zlog-12x10000 zlog 10000 12"
)

results=()
for entry in "${logs[@]}"; do
  read -r name type lines bands <<<"$entry"
  log=$work/logs/$name.TXT
  run=$work/run-$name
  reference=$work/reference-$name
  blob=$work/$name.blob
  prepare=$work/prepare-$name.sh
  extensions=${type}_extensions
  extensions=${!extensions}

  "$tools/generate_log" "$type" "$lines" "$bands" "$seed" >"$log"
  mkdir -p "$run" "$reference"
  printf '#!/bin/sh\nrm -f %q/%s.*\ncp %q %q/%s.TXT\n' "$run" "$base" "$log" "$run" "$base" >"$prepare"
  chmod +x "$prepare"

  # One untimed run leaves the sheets the floor has to reproduce.
  "$prepare"
  (cd "$run" && "$tarvik" "$base" 8 m >/dev/null) || die "tarvik failed on $name"
  for extension in $(leftovers "$run" "$base"); do
    cp "$run/$base.$extension" "$reference/"
  done
  "$tools/pack_reference" "$log" "$run/$base" "$extensions" m >"$blob"

  # The floor must leave the very files tarvik left, or it is not doing the same work.
  "$prepare"
  (cd "$run" && "$tools/io_floor" "$blob" "$base")
  [[ $(leftovers "$run" "$base") == "$(leftovers "$reference" "$base")" ]] ||
    die "$name: io_floor left other files than tarvik"
  for file in "$reference"/*; do
    cmp -s "$file" "$run/${file##*/}" || die "$name: io_floor wrote ${file##*/} unlike tarvik"
  done

  echo
  echo "== $name: $((lines * bands)) QSO lines"
  (
    cd "$run"
    hyperfine -N --warmup 3 --runs "$runs" --prepare "$prepare" \
      --export-csv "$work/$name.csv" \
      -n tarvik "$(printf '%q %s 8 m' "$tarvik" "$base")" \
      -n floor "$(printf '%q %q %s' "$tools/io_floor" "$blob" "$base")"
  )

  "$prepare"
  rss=$(cd "$run" && peak_rss_kib "$tarvik" "$base" 8 m)
  "$prepare"
  floor_rss=$(cd "$run" && peak_rss_kib "$tools/io_floor" "$blob" "$base")
  tarvik_median=$(awk -F, '$1 == "tarvik" {print $4}' "$work/$name.csv")
  floor_median=$(awk -F, '$1 == "floor" {print $4}' "$work/$name.csv")
  results+=("$name $((lines * bands)) $tarvik_median $floor_median $rss $floor_rss")
done

echo
echo "Medians of $runs runs each; RSS is the peak resident set of one run."
printf '%-14s %9s %11s %10s %7s %12s %11s %13s %12s\n' \
  log "QSO lines" "tarvik ms" "floor ms" ratio "tarvik KiB" "floor KiB" "tarvik us/QSO" "floor us/QSO"
for row in "${results[@]}"; do
  read -r name qsos tarvik_s floor_s rss floor_rss <<<"$row"
  awk -v name="$name" -v qsos="$qsos" -v t="$tarvik_s" -v f="$floor_s" -v rss="$rss" \
    -v frss="$floor_rss" 'BEGIN {
      printf "%-14s %9d %11.3f %10.3f %7.2f %12d %11d %13.3f %12.3f\n",
        name, qsos, t * 1e3, f * 1e3, t / f, rss, frss, t * 1e6 / qsos, f * 1e6 / qsos
    }'
done
