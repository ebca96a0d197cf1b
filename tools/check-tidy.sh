#!/usr/bin/env bash
# Fails when clang-tidy, with the repository's .clang-tidy, finds anything in the
# sources under src/ that a build compiles, or in the headers they include, and
# names the places. Needs the build's compile_commands.json, which CMake writes.
#
#   tools/check-tidy.sh [BUILD_DIR]   (default build, the Debug build;
#                                      CLANG_TIDY=clang-tidy-14 picks another
#                                      binary, JOBS=N runs N at once, default 6)
set -euo pipefail
cd "$(dirname "$0")/.."

clang_tidy=${CLANG_TIDY:-clang-tidy}
build=${1:-build}
jobs=${JOBS:-6}
if ! command -v "$clang_tidy" >/dev/null; then
  echo "check-tidy: $clang_tidy not found" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json; configure first:" \
    "cmake -S . -B $build -DCMAKE_BUILD_TYPE=Debug" >&2
  exit 2
fi

# Only what the build compiles: another platform's files have no command there.
files=()
while IFS= read -r -d '' f; do
  if grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json"; then files+=("$f"); fi
done < <(git ls-files -z -- 'src/*.cpp')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-tidy: no source of src/ in $build/compile_commands.json" >&2
  exit 2
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" "$clang_tidy" -p "$build" --quiet >"$report" 2>&1 || status=$?
# clang's own count of what it left out says nothing about this code.
grep -v -e '^[0-9]* warnings\? generated\.$' -e '^[0-9]* warnings\? and [0-9]* errors\? generated\.$' \
  -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' -e '^Error while processing' "$report" || true
if [ "$status" -eq 0 ]; then
  echo "check-tidy: ${#files[@]} files clean ($("$clang_tidy" --version | grep -o 'version [0-9.]*'))"
else
  echo "check-tidy: clang-tidy found the above" >&2
  exit 1
fi
