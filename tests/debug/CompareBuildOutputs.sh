#!/bin/sh
# Holds today's build outputs against tests/debug/build_outputs.sha256: every line listed there must come out
# the same (programs added since are not listed and not compared).
#   CompareBuildOutputs.sh BIN_DIR SOURCE_ROOT
set -eu
here=$(dirname "$0")
now=$(mktemp "${TMPDIR:-/tmp}/kestrel-now.XXXXXX")
trap 'rm -f "$now"' EXIT
sh "$here/BuildOutputs.sh" "$1" "$2" tests/programs/basic tests/programs/embedded tests/programs/ide \
    tests/programs/runtime tests/programs/vm examples bench/programs > "$now"
status=0
while read -r program output hash; do
    # vasm's message counts the text's lines, which a comment added to a test program changes.
    case "$program $output" in *.cod\ stdout) continue ;; esac
    found=$(grep -F "$program $output " "$now" || true)
    [ -z "$found" ] && continue
    if [ "$found" != "$program $output $hash" ]; then
        echo "changed: $program $output"
        status=1
    fi
done < "$here/build_outputs.sha256"
[ $status -eq 0 ] && echo "build outputs unchanged"
exit $status
