#!/usr/bin/env bash
# Fails when any tracked C or C++ source differs from what clang-format makes of it
# with the repository's .clang-format, and names the files and lines.
#
#   tools/check-format.sh            (CLANG_FORMAT=clang-format-14 picks another binary)
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no tracked sources found" >&2
  exit 2
fi
if "$clang_format" --dry-run -Werror -- "${files[@]}"; then
  echo "check-format: ${#files[@]} files clean ($("$clang_format" --version))"
else
  echo "check-format: the files above need clang-format -i" >&2
  exit 1
fi
