#!/usr/bin/env bash
# Prints pages with headless Chromium and reads the PDF back: A4 pages, every
# station is in its text whole as often as the page shows it (a call broken
# across lines is two words there), no word off the page, the page count
# leaves a page to each band with stations, each such band starts a printed
# page of its own, headed in the margin with its name, and every page has one
# such heading. Printed on Letter too, nothing may run off the page.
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
for tool in "$chromium" pdftotext pdfinfo awk; do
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
# browser's own date and address lines; with a third word, on that paper
# instead of the page's own.
print_page() {
  local html=$1 pdf=$2 paper=${3:-}
  if [ -n "$paper" ]; then
    sed "s/size: A4;/size: $paper;/" "$html" >"$scratch/paper.html"
    html=$scratch/paper.html
  fi
  # A browser that hangs fails the check rather than the CI job's time.
  timeout 180 "$chromium" --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$scratch/profile" --print-to-pdf="$pdf" "file://$(realpath "$html")" \
    >"$scratch/chromium.log" 2>&1 || true
  [ -s "$pdf" ] || { cat "$scratch/chromium.log" >&2; return 1; }
}

# Words of the PDF whose box reaches past its page's edges, one a line.
words_off_the_page() {
  pdftotext -bbox "$1" - | awk '
    /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) + 0 }
    /<word / {
      match($0, /xMin="[-0-9.]+"/); x0 = substr($0, RSTART + 6, RLENGTH - 7) + 0
      match($0, /xMax="[-0-9.]+"/); x1 = substr($0, RSTART + 6, RLENGTH - 7) + 0
      if (x0 < 0 || x1 > w) { sub(/.*">/, ""); sub(/<.*/, ""); print }
    }'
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

  local pages size
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
  case "$size" in
    *"(A4)") ;;
    *) fail "$name" "pages of $size, not A4" ;;
  esac
  mapfile -t bands < <(sed -n 's/^band //p' "$expect")
  mapfile -t calls < <(sed -n 's/^call //p' "$expect")
  # The title page, then at least a page for each band.
  if [ "$pages" -lt $((1 + ${#bands[@]})) ]; then
    fail "$name" "$pages pages for ${#bands[@]} bands with stations"
  fi

  # Every call as a word of the text, taken in the order it was drawn (in
  # reading order a call of two fonts comes apart), as many times as the page
  # shows it: a call cut across lines is two words. One too long for any line
  # may be cut, so it is looked for in the text without its blanks.
  pdftotext -raw -enc UTF-8 "$pdf" "$scratch/text"
  tr -s '[:space:]' '\n' <"$scratch/text" | sort | uniq -c | awk '{ print $2 " " $1 }' \
    >"$scratch/words"
  tr -d '[:space:]' <"$scratch/text" >"$scratch/joined"
  grep -o '<span class="call">[^<]*</span>' "$html" | sed 's/<[^>]*>//g' |
    sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&amp;/\&/g' | sort | uniq -c |
    awk '{ print $2 " " $1 }' >"$scratch/shown"
  local missing=0 call printed times
  for call in "${calls[@]}"; do
    if [ ${#call} -le 12 ]; then
      times=$(awk -v c="$call" '$1 == c { print $2 }' "$scratch/shown")
      printed=$(awk -v c="$call" '$1 == c { print $2 }' "$scratch/words")
      [ "${printed:-0}" -ge "${times:-1}" ] && continue
    else
      grep -qF -- "$call" "$scratch/joined" && continue
    fi
    [ $missing -lt 5 ] && fail "$name" "station $call not whole in the printed text (${printed:-0} of ${times:-1})"
    missing=$((missing + 1))
  done
  [ $missing -gt 5 ] && fail "$name" "$((missing - 5)) more stations not whole in the printed text"

  local off
  off=$(words_off_the_page "$pdf" | head -3 | tr '\n' ' ')
  [ -z "$off" ] || fail "$name" "words off the A4 page: $off"
  if print_page "$html" "$scratch/letter.pdf" letter; then
    case "$(pdfinfo "$scratch/letter.pdf" | sed -n 's/^Page size: *//p')" in
      *"(letter)") ;;
      *) fail "$name" "no Letter pages printed" ;;
    esac
    off=$(words_off_the_page "$scratch/letter.pdf" | head -3 | tr '\n' ' ')
    [ -z "$off" ] || fail "$name" "words off the Letter page: $off"
  else
    fail "$name" "chromium printed no PDF on Letter"
  fi

  # The heading of the title page starts every other page's heading; each page
  # has that one line.
  local title_head page_heads p
  pdftotext -raw -enc UTF-8 -f 1 -l 1 "$pdf" "$scratch/page"
  title_head=$(grep -m1 -v '^[[:space:]]*$' "$scratch/page" || true)
  for ((p = 2; p <= pages; p++)); do
    pdftotext -raw -enc UTF-8 -f "$p" -l "$p" "$pdf" "$scratch/page"
    page_heads=$(grep -cF -- "$title_head · " "$scratch/page" || true)
    [ "$page_heads" -eq 1 ] || fail "$name" "page $p has $page_heads headings"
  done

  # Each band's heading on a page of its own, after the title page and after
  # the band before it, and that page's margin line naming the band.
  local page=1 band found top
  for band in "${bands[@]}"; do
    found=0
    for ((p = page + 1; p <= pages; p++)); do
      pdftotext -raw -enc UTF-8 -f "$p" -l "$p" "$pdf" "$scratch/page"
      if grep -qE "^$(printf '%s' "$band" | sed 's/\./\\./g') [0-9]+( stations?|局)$" "$scratch/page"; then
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
          # Portable calls, some of the longest, break where a line may.
          if (i % 7 == 3) call = call "/" (i % 10)
          else if (i % 29 == 5) call = call "/" (10 + i % 90)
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

  # The page at few and many stations a line, with and without modes, and in
  # Japanese; PRINT_CHECK_NUMS gives other counts.
  local runs=("SMALL --lang=en" "SMALL --lang=ja")
  local num
  for num in ${PRINT_CHECK_NUMS:-1 8 16}; do
    runs+=("ALLBAND $num" "ALLBAND $num m")
  done
  local run_words log args copy
  for run_words in "${runs[@]}"; do
    read -r log args <<<"$run_words"
    copy="$scratch/${log}_${args// /_}"
    copy=${copy//=/_}
    mkdir -p "$copy"
    cp "$run/$log.TXT" "$copy/"
    # shellcheck disable=SC2086 # the words of the run
    if ! (cd "$copy" && LC_ALL=C "$tarvik" --html "$log" $args >"$scratch/$log.out" 2>&1); then
      cat "$scratch/$log.out"
      fail "$run_words" "tarvik --html $run_words failed"
      continue
    fi
    if [ ! -s "$copy/$log.HTML" ]; then
      fail "$run_words" "tarvik --html $run_words left no $log.HTML"
      continue
    fi
    mv "$copy/$log.HTML" "$copy/$(basename "$copy").HTML"
    check_page "$copy/$(basename "$copy").HTML" "$run/$log.expect"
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
    # A page without an .expect (CHECK.HTML) has no bands to print.
    for html in "$scratch"/pages/*.HTML; do
      if [ -e "${html%.HTML}.expect" ]; then check_page "$html" "${html%.HTML}.expect"; fi
    done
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
