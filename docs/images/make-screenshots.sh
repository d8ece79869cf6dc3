#!/usr/bin/env bash
# Takes the pictures of docs/images: the IDE with examples/primes.bas open and compiled, once per application look,
# and the runner's window after running it and the chart example. Needs xvfb-run and ImageMagick's import.
#   docs/images/make-screenshots.sh [BUILD]     (BUILD: a build folder with bin/ide_screenshot; default build-test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bin="$root/${1:-build-test}/bin"
out="$root/docs/images"
work=/tmp/kestrel/examples
mkdir -p "$work"
cp "$root/examples/primes.bas" "$work/primes.bas"

shoot() { # picture, screen size, command...
  local picture="$1" screen="$2"; shift 2
  xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    "$@" & pid=$!
    sleep 4
    import -window root "$0"
    kill $pid' "$picture" "$@"
}

for look in 32833:office-2000 32834:office-xp 32835:office-2003 32836:windows-xp 32837:vs-2005; do
  shoot "$out/ide-${look#*:}.png" 1100x720 env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    "$bin/ide_screenshot" "${look%%:*}" "$work/primes.bas"
done
"$bin/kestrel" --build "$work/primes.bas" >/dev/null
# The runner's window after its program has ended: 544 x 375 of console and the note below it.
for run in "runner-primes:$work/primes.bin" "runner-chart:$root/examples/chart.cod"; do
  shoot "$out/${run%%:*}.png" 544x420 env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$bin/gantry" "${run#*:}"
  mogrify -bordercolor black -border 1 -trim +repage "$out/${run%%:*}.png"   # the black screen below the window
done
