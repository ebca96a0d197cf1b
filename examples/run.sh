#!/usr/bin/env bash
# Builds Tarvik and runs it on the sample logs in a scratch copy, so the
# examples themselves stay as they are; then shows one sheet of each.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build="$top/build-example"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF >/dev/null
# Everything the install takes, the compressed manual page too; no tests.
cmake --build "$build" -j "$(nproc)" >/dev/null
run="$build/example-run"
rm -rf "$run" && mkdir -p "$run" && cp "$here"/*.TXT "$run"/
cd "$run"
"$build/tarvik" zlogdemo 4 m --html --dupes
echo
echo "--- ZLOGDEMO.40D (Shift_JIS headings shown as UTF-8) ---"
iconv -f SHIFT_JIS -t UTF-8 ZLOGDEMO.40D 2>/dev/null | tr -d '\r' || tr -d '\r' <ZLOGDEMO.40D
echo
"$build/tarvik" cccdemo
echo
echo "--- CCCDEMO.19D ---"
iconv -f SHIFT_JIS -t UTF-8 CCCDEMO.19D 2>/dev/null | tr -d '\r' || tr -d '\r' <CCCDEMO.19D
echo
echo "The sheets are in $run; open ZLOGDEMO.HTML in a browser to see or print them."
echo
echo "The program is $build/tarvik."
echo "To install it for everyone, in /usr/local/bin with its manual page:"
echo "    sudo cmake --install $build --prefix /usr/local"
echo "or for yourself alone, in ~/.local/bin:"
echo "    cmake --install $build --prefix ~/.local"
