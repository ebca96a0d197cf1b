#!/usr/bin/env bash
# Prints pages with headless Chromium and reads the PDF back: every station
# is in its text, the page count leaves a page to each band with stations,
# and each such band starts a printed page of its own, headed in the margin
# with its name.
#
#   tests/browser/print_check.sh tarvik BINARY   runs BINARY --html on a small log and on a
#                                                log of all twelve bands, in a scratch directory
#   tests/browser/print_check.sh pages WRITER    the pages tarvik_write_pages writes
#   tests/browser/print_check.sh page FILE.HTML FILE.expect
#
# An .expect file has a line "band LABEL" for each band section in order, then
# a line "call CALL" for each call the page shows. Needs chromium and
# poppler-utils (CHROMIUM names another browser binary); PRINT_CHECK_KEEP=DIR
# keeps the PDFs there.
set -euo pipefail

chromium=${CHROMIUM:-chromium}
for tool in "$chromium" pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || { echo "print_check: $tool not found" >&2; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "print_check: $1: $2"
  failures=$((failures + 1))
}

# The page printed to PDF as the browser prints it by default, without the
# browser's own date and address lines.
print_page() {
  local html=$1 pdf=$2
  # A browser that hangs fails the check rather than the CI job's time.
  timeout 180 "$chromium" --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$scratch/profile" --print-to-pdf="$pdf" "file://$(realpath "$html")" \
    >"$scratch/chromium.log" 2>&1 || true
  [ -s "$pdf" ] || { cat "$scratch/chromium.log" >&2; return 1; }
}

check_page() {
  local html=$1 expect=$2 name
  name=$(basename "$html")
  local pdf="$scratch/$name.pdf"
  if ! print_page "$html" "$pdf"; then
    fail "$name" "chromium printed no PDF"
    return
  fi
  [ -n "${PRINT_CHECK_KEEP:-}" ] && mkdir -p "$PRINT_CHECK_KEEP" && cp "$pdf" "$PRINT_CHECK_KEEP/"

  local pages
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  mapfile -t bands < <(sed -n 's/^band //p' "$expect")
  mapfile -t calls < <(sed -n 's/^call //p' "$expect")
  # The title page, then at least a page for each band.
  if [ "$pages" -lt $((1 + ${#bands[@]})) ]; then
    fail "$name" "$pages pages for ${#bands[@]} bands with stations"
  fi

  # Every call as a word of the text, taken in the order it was drawn (in
  # reading order a call of two fonts comes apart). A long one may be cut
  # across lines, so it is looked for in the text without its blanks.
  pdftotext -raw -enc UTF-8 "$pdf" "$scratch/text"
  tr -s '[:space:]' '\n' <"$scratch/text" | sort -u >"$scratch/words"
  tr -d '[:space:]' <"$scratch/text" >"$scratch/joined"
  local missing=0 call
  for call in "${calls[@]}"; do
    if [ ${#call} -le 12 ]; then
      grep -qxF -- "$call" "$scratch/words" && continue
    else
      grep -qF -- "$call" "$scratch/joined" && continue
    fi
    [ $missing -lt 5 ] && fail "$name" "station $call not in the printed text"
    missing=$((missing + 1))
  done
  [ $missing -gt 5 ] && fail "$name" "$((missing - 5)) more stations not in the printed text"

  # Each band's heading on a page of its own, after the title page and after
  # the band before it, and that page's margin line naming the band.
  local page=1 band found top p
  for band in "${bands[@]}"; do
    found=0
    for ((p = page + 1; p <= pages; p++)); do
      pdftotext -raw -enc UTF-8 -f "$p" -l "$p" "$pdf" "$scratch/page"
      if grep -qE "^$(printf '%s' "$band" | sed 's/\./\\./g') [0-9]+ stations?$" "$scratch/page"; then
        found=$p
        break
      fi
    done
    if [ "$found" -eq 0 ]; then
      fail "$name" "no page after page $page starts band $band"
      continue
    fi
    top=$(grep -m1 -v '^[[:space:]]*$' "$scratch/page" || true)
    case "$top" in
      *" · $band") ;;
      *) fail "$name" "page $found of band $band is headed \"$top\"" ;;
    esac
    page=$found
  done
  echo "print_check: $name: $pages pages, ${#bands[@]} bands, ${#calls[@]} stations checked"
}

# A zLog log line: the call as the 4th token, the band's MHz ending in column 62.
zlog_line() {
  local line
  line=$(printf '12 20 0301 %-13s 599100       599110M      110M' "$1")
  printf '%-58s%4s  %s 1\r\n' "$line" "$2" "$3"
}

# Logs written here, run through the binary; the expectations follow from
# what was written.
check_tarvik() {
  local tarvik run
  tarvik=$(realpath "$1")
  run="$scratch/run"
  mkdir -p "$run"
  local mhz=(1.9 3.5 7 14 21 28 50 144 430 1200 2400 5600)
  local labels=(1.9MHz 3.5MHz 7MHz 14MHz 21MHz 28MHz 50MHz 144MHz 430MHz 1.2GHz 2.4GHz 5.6GHz)
  local header='mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo'

  # Three bands, one left empty between them, and a dupe.
  {
    printf '%s\r\n' "$header"
    zlog_line QA1ABC 1.9 CW
    zlog_line QA2XYZ/3 1.9 CW
    zlog_line QA1ABC 1.9 CW
    zlog_line QB3DEF 7 SSB
  } >"$run/SMALL.TXT"
  printf 'band 1.9MHz\nband 7MHz\ncall QA1ABC\ncall QA2XYZ/3\ncall QB3DEF\n' >"$run/SMALL.expect"

  # Every band, some stations in two modes, enough of them for bands to run
  # over a printed page.
  {
    printf '%s\r\n' "$header"
    awk -v mhz="${mhz[*]}" 'BEGIN {
      n = split(mhz, band, " ")
      for (b = 1; b <= n; b++)
        for (i = 0; i < 30 + 40 * (b - 1); i++) {
          call = sprintf("Q%c%d%c%c%c", 64 + b, i % 10, 65 + int(i / 10) % 26,
                         65 + int(i / 260) % 26, 65 + i * 7 % 26)
          zlog(call, band[b], "CW")
          if (i % 3 == 0) zlog(call, band[b], "SSB")
        }
    }
    function zlog(call, mhz, mode,   line) {
      line = sprintf("12 20 0301 %-13s 599100       599110M      110M", call)
      printf "%-58s%4s  %s 1\r\n", line, mhz, mode
    }'
  } >"$run/ALLBAND.TXT"
  {
    printf 'band %s\n' "${labels[@]}"
    awk 'NR > 1 { print "call " $4 }' "$run/ALLBAND.TXT" | sort -u
  } >"$run/ALLBAND.expect"

  local log
  for log in SMALL ALLBAND; do
    local args=(--html "$log")
    [ "$log" = ALLBAND ] && args+=(8 m)
    if ! (cd "$run" && "$tarvik" "${args[@]}" >"$scratch/$log.out" 2>&1); then
      cat "$scratch/$log.out"
      fail "$log" "tarvik ${args[*]} failed"
      continue
    fi
    if [ ! -s "$run/$log.HTML" ]; then
      fail "$log" "tarvik ${args[*]} left no $log.HTML"
      continue
    fi
    check_page "$run/$log.HTML" "$run/$log.expect"
  done
}

case "${1:-}" in
  tarvik)
    [ $# -eq 2 ] || { echo "usage: $0 tarvik BINARY" >&2; exit 2; }
    check_tarvik "$2"
    ;;
  pages)
    [ $# -eq 2 ] || { echo "usage: $0 pages WRITER" >&2; exit 2; }
    mkdir -p "$scratch/pages"
    "$2" "$scratch/pages"
    for html in "$scratch"/pages/*.HTML; do check_page "$html" "${html%.HTML}.expect"; done
    ;;
  page)
    [ $# -eq 3 ] || { echo "usage: $0 page FILE.HTML FILE.expect" >&2; exit 2; }
    check_page "$2" "$3"
    ;;
  *)
    sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2
    exit 2
    ;;
esac

if [ $failures -gt 0 ]; then
  echo "print_check: $failures failures"
  exit 1
fi
echo "print_check: all pages print as they should"
