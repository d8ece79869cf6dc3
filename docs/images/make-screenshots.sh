#!/usr/bin/env bash
# Takes the pictures of docs/images: the IDE with examples/primes.bas open and compiled, once per application look
# and once in Chinese, its device console during a game of guess.bas, a run-time error marked in the editor, and
# primes stopped at a breakpoint under the debugger (with the Call Stack, then the History in front), primes run
# on an emulated micro:bit from the Device menu, and the
# runner's window after running primes and the chart example. Needs xvfb-run and ImageMagick's import; uses
# openbox as the window manager where it is installed.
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
    command -v openbox >/dev/null && { openbox & sleep 1; }
    "$@" & pid=$!
    sleep 5
    import -window root "$0"
    kill $pid' "$picture" "$@"
}

cp "$root/examples/guess.bas" "$work/guess.bas"
printf "' div.bas: a division by a variable that holds 0\nA = 1\nB = 0\nPRINT \"before\"\nC = A / B\nPRINT C\n" \
  > "$work/div.bas"

# The window in English (the language of a locale that is not Chinese), under a window manager.
ide() { # picture, language, look, file, scene
  shoot "$1" 1100x750 env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 KESTREL_LANG="$2" \
    "$bin/ide_screenshot" "$3" "$4" "$5"
}
for look in 32833:office-2000 32834:office-xp 32835:office-2003 32836:windows-xp 32837:vs-2005; do
  ide "$out/ide-${look#*:}.png" en "${look%%:*}" "$work/primes.bas" compile
done
ide "$out/ide-chinese.png" zh 32834 "$work/primes.bas" compile
ide "$out/ide-device-console.png" en 32834 "$work/guess.bas" console
ide "$out/ide-run-error.png" en 32834 "$work/div.bas" run-error
printf "' typo.bas: a misspelt keyword, marked while typing\nCOUNT = 3\nPRIMT COUNT\n" > "$work/typo.bas"
ide "$out/ide-typing.png" en 32834 "$work/typo.bas" typing
ide "$out/ide-debug.png" en 32834 "$work/primes.bas" debug
ide "$out/ide-debug-history.png" en 32834 "$work/primes.bas" debug-history
ide "$out/ide-board.png" en 32834 "$work/primes.bas" board
"$bin/kestrel" --build "$work/primes.bas" >/dev/null
# The runner's window after its program has ended: 544 x 375 of console and the note below it.
for run in "runner-primes:$work/primes.bin" "runner-chart:$root/examples/chart.cod"; do
  shoot "$out/${run%%:*}.png" 544x420 env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$bin/gantry" "${run#*:}"
  mogrify -bordercolor black -border 1 -trim +repage "$out/${run%%:*}.png"   # the black screen below the window
done
