#!/usr/bin/env bash
# Line coverage of src/ over the committed seed corpora: builds the fuzz
# targets with clang's source-based coverage in build-coverage/, runs each
# target once over every input of its corpus (no fuzzing), and prints the
# lines covered per folder of src/ and in all. With --files, every file's
# own line too.
#
#   fuzz/coverage.sh [--files]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build="$top/build-coverage"
targets=(fuzz_run fuzz_check fuzz_sheet fuzz_call_key)
per_file=0
if [ "${1:-}" = "--files" ]; then per_file=1; fi

for tool in clang++ llvm-profdata llvm-cov python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "coverage: $tool not found" >&2
    exit 2
  fi
done

flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DTARVIK_FUZZ=ON -DTARVIK_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j 4 --target "${targets[@]}" >/dev/null

profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
# The targets write their inputs as files; memory is much faster than disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
objects=()
for target in "${targets[@]}"; do
  # Inputs given one by one are run once each, and nothing is written back.
  mapfile -t inputs < <(find "$here/corpus/$target" -type f | sort)
  LLVM_PROFILE_FILE="$profiles/$target-%p.profraw" \
    "$build/fuzz/$target" -close_fd_mask=1 "${inputs[@]}" >"$profiles/$target.log" 2>&1 || {
    echo "coverage: $target failed on its corpus; see $profiles/$target.log" >&2
    exit 1
  }
  if [ ${#objects[@]} -eq 0 ]; then objects=("$build/fuzz/$target"); else objects+=(-object "$build/fuzz/$target"); fi
done
llvm-profdata merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
llvm-cov export -summary-only -instr-profile "$profiles/merged.profdata" "${objects[@]}" \
  "$top/src" >"$profiles/summary.json"

python3 - "$profiles/summary.json" "$top/src/" "$per_file" <<'EOF'
import json, sys
summary, src, per_file = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
folders = {}
rows = []
for f in json.load(open(summary))["data"][0]["files"]:
    if not f["filename"].startswith(src):
        continue
    name = f["filename"][len(src):]
    lines = f["summary"]["lines"]
    total = folders.setdefault(name.split("/")[0], [0, 0])
    total[0] += lines["covered"]
    total[1] += lines["count"]
    rows.append((name, lines["covered"], lines["count"]))
def show(name, covered, count):
    print(f"{name:40} {covered:6} / {count:6}  {100.0 * covered / max(count, 1):5.1f} %")
if per_file:
    for row in sorted(rows):
        show(*row)
    print()
for folder in sorted(folders):
    show(f"src/{folder}", *folders[folder])
show("src", sum(c for c, _ in folders.values()), sum(n for _, n in folders.values()))
EOF
