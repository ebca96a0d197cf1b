#!/usr/bin/env bash
# tools/ctest.sh over a small project of its own: one test that passes, one that is
# skipped with its reason, and, in a second run, one that fails. The reason must follow
# the run, once, and the exit status must be ctest's.
#
#   ctest_sh_test.sh TOOLS_CTEST_SH SCRATCH_DIR
set -uo pipefail
script=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/project"
cat > "$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
add_test(NAME passes COMMAND "${CMAKE_COMMAND}" -E echo "all well")
add_test(NAME skipped_for_want_of_a_tool
  COMMAND sh -c "echo 'skipped: the tool is missing (apt-get install the-tool)'; exit 77")
set_tests_properties(skipped_for_want_of_a_tool PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME fails COMMAND sh -c "exit 1")
set_tests_properties(fails PROPERTIES DISABLED "$ENV{SKIPS_FAIL_OFF}")
CMAKE

fault() { echo "ctest_sh_test: $*"; exit 1; }

run() {
  SKIPS_FAIL_OFF=$1 cmake -S "$scratch/project" -B "$scratch/build" >/dev/null || fault "cmake failed"
  ctest --test-dir "$scratch/build" >/dev/null 2>&1
  want=$?
  output=$("$script" --test-dir "$scratch/build" 2>&1)
  got=$?
  [ "$got" -eq "$want" ] || fault "exit status $got where ctest gives $want:"$'\n'"$output"
}

reason='  skipped_for_want_of_a_tool: skipped: the tool is missing (apt-get install the-tool)'
for fails_off in ON OFF; do
  run "$fails_off"
  [ "$(grep -cxF "$reason" <<<"$output")" -eq 1 ] || fault "no line \"$reason\" once in:"$'\n'"$output"
  grep -q 'all well' <<<"$output" && fault "the output of a test that passed is shown:"$'\n'"$output"
done
[ "$want" -ne 0 ] || fault "the run with a failing test ended with status 0"
echo "ctest_sh_test: the reason shown, the status kept"
