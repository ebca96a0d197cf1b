#!/usr/bin/env bash
# Checks that WRAPPER runs a Windows program as a host program would run: with the
# arguments and the working directory it was given, and with the program's standard
# output bytes and exit status unchanged.
#
#   check-wrapper.sh WRAPPER PROBE WORK_DIR     (PROBE: the wrapper_probe program)
set -u
wrapper=$1 probe=$2 work=$3
failed=0

# One run: the status the probe exits with, the bytes it writes (hex), its arguments.
check() {
  local status=$1 hex=$2
  shift 2
  local dir="$work/run"
  rm -rf "$dir" && mkdir -p "$dir" || exit 2
  (cd "$dir" && exec "$wrapper" "$probe" "$status" "$hex" "$@" >stdout </dev/null)
  local got=$?
  local what="status $status, bytes $hex, arguments$(printf ' [%s]' "$@")"
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $what: exit status $got" >&2
    failed=1
  fi
  local bytes
  bytes=$(od -An -v -tx1 "$dir/stdout" | tr -d ' \n')
  if [ "$bytes" != "$hex" ]; then
    echo "FAIL $what: stdout bytes $bytes" >&2
    failed=1
  fi
  # The probe writes its arguments into its working directory: a wrapper that ran it
  # anywhere else leaves no such file here.
  if [ $# -eq 0 ]; then : >"$dir/want-args"; else printf '%s\n' "$@" >"$dir/want-args"; fi
  if ! cmp -s "$dir/want-args" "$dir/probe-args.txt"; then
    echo "FAIL $what: arguments arrived as:" >&2
    cat "$dir/probe-args.txt" >&2 2>/dev/null || echo "(no probe-args.txt in $dir)" >&2
    failed=1
  fi
}

check 0 ""
# The bytes of tarvik's console: a lone CR (progress line), BEL, LF, ESC (colours).
check 1 "6e6f770d070a1b5b33316d2a1b5b6d0a"
# CR LF, Ctrl-Z, NUL and Shift_JIS bytes pass unchanged too.
check 0 "0d0a1a00826082798140ff"
check 3 "41" zlogdemo 8 m
# What the Windows command line must quote: blanks, quotes, backslashes, wildcards.
check 0 "" "log with blanks" 'say "hi"' 'C:\logs\MYLOG' 'dir\' '*' '?.TXT'
check 255 ""

exit "$failed"
