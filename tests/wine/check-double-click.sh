#!/usr/bin/env bash
# Checks what tarvik.exe says when it is given no log in a console window of its own, as a
# double-click in Explorer starts it, and that from a command prompt it still gives the
# usage text. Wine gives a program started from a terminal a console of its own, so the
# run goes through script(1), which gives it one; Enter is typed until the program ends,
# as it waits for Enter in a window of its own.
#
#   check-double-click.sh WRAPPER TARVIK_EXE WORK_DIR VERSION
set -u
wrapper=$1 tarvik=$2 work=$3 version=$4
if ! command -v script >/dev/null; then
  echo "script (util-linux) not found: no terminal to give the program a console of its own"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work" && cp "$tarvik" "$work/tarvik.exe" || exit 2
cd "$work" || exit 2
failed=0

# The words the program wrote and its exit status; left out are the terminal's escapes,
# CRs and BELs, and the lines of the Enter keys echoed (blank, or a caret's ^J).
console_run() {
  (while printf '\r' 2>/dev/null; do sleep 0.2; done) |
    script -qfec "$(printf '%q ' "$wrapper" "$@"); echo status \$?" /dev/null |
    sed -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' -e 's/[\r\a]//g' | grep -v -e '^$' -e '^\(\^[A-Z]\)*$'
}

check() {
  local what=$1 want=$2
  shift 2
  local got
  got=$(console_run "$@")
  if [ "$got" != "$want" ]; then
    printf 'FAIL %s: wanted\n%s\ngot\n%s\n' "$what" "$want" "$got" >&2
    failed=1
  fi
}

title="Tarvik version $version          dupe sheets for contest logs"

check "double-clicked" "$title
Drag your log file onto tarvik.exe,
or run it in a command prompt: tarvik LOGNAME
tarvik: press Enter to close this window
status 1" tarvik.exe

# cmd shares the console: the usage, and no waiting.
check "from a command prompt" "$title
usage: Tarvik  filename  Num  [m]
       filename : without .ext
       Num      : stations(>0) a line (default=8)
       [m]      : count the same station with different modes
       > TARVIK 93acag7 5
tarvik: no log named: give its name without .TXT, as in tarvik allja1
status 1" cmd /c tarvik.exe

exit $failed
