#!/usr/bin/env bash
# Runs ctest with the arguments given, then prints why each skipped test was skipped:
# ctest's console names a skipped test but not its reason, which its output holds
# (only Testing/Temporary/LastTest.log keeps it). Ends with ctest's exit status.
#
#   tools/ctest.sh --test-dir build --output-on-failure -j 6
set -uo pipefail

console=$(mktemp "${TMPDIR:-/tmp}/tarvik-ctest.XXXXXX") || exit 2
trap 'rm -f "$console"' EXIT

ctest "$@" --output-log "$console"
status=$?

# The console copy names the project's build folder ("Test project DIR") and, under
# "The following tests did not run:", each skipped test as "<tab>N - NAME (Skipped)".
project=$(sed -n 's/^Test project //p' "$console" | head -n 1)
mapfile -t skipped < <(sed -n 's/^\t *[0-9]* - \(.*\) (Skipped)$/\1/p' "$console")
if [ ${#skipped[@]} -eq 0 ]; then
  exit "$status"
fi

log="$project/Testing/Temporary/LastTest.log"
echo
echo "Why the skipped tests were skipped:"
if [ ! -r "$log" ]; then
  echo "  (no $log to read their output from)"
  exit "$status"
fi
# A test's record in LastTest.log: '"NAME" start time: ...', "Output:", a line of
# dashes, the test's output, then "<end of output>".
printf '%s\n' "${skipped[@]}" | awk -v log_file="$log" '
  FILENAME == "-" { wanted["\"" $0 "\" start time:"] = $0; next }
  {
    if (name == "") {
      for (start in wanted)
        if (index($0, start) == 1) { name = wanted[start]; printed = 0; state = "head" }
      next
    }
    if (state == "head") { if ($0 ~ /^-+$/) state = "output"; next }
    if ($0 == "<end of output>") {
      if (!printed) print "  " name ": (it printed nothing)"
      name = ""
      next
    }
    # GoogleTest frames its reason in lines of its own bookkeeping.
    if ($0 == "" || $0 ~ /^\[[ =A-Z-]+\]/ || $0 ~ /^(Note: Google Test filter|Running main\(\) from)/) next
    print "  " name ": " $0
    printed = 1
  }' - "$log"
exit "$status"
