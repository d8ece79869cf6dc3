#!/bin/sh
# Runs fuzz targets for SECONDS seconds each and prints for each the inputs executed, the coverage reached and the
# findings (crash-, timeout-, leak- and oom- files) it left.
#   fuzz/run-all.sh SECONDS [BUILD_FOLDER [TARGET...]]   (default BUILD_FOLDER: build-fuzz; build it first, docs/fuzz.md)
# Without targets every target runs. With FUZZ_PARALLEL=1 the targets run side by side, one core each, instead of
# one after the other; with FUZZ_KEEP_GOING=1 a target runs in libFuzzer's fork mode (one worker) and goes on after a
# finding, so one known fault does not end its search; `fuzz/run-all.sh --report [TARGET...]` prints the table of
# the last runs again.
# New inputs and findings go to $FUZZ_WORK (default /tmp/kestrel-fuzz)/<target>/; the committed seeds stay as they are.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=${FUZZ_WORK:-/tmp/kestrel-fuzz}
all_targets="image vasm basic build tga console embedded link"

seeds_for() {
    case $1 in
    image) echo "-max_len=65536 $root/fuzz/corpus/image" ;;
    vasm) echo "-max_len=4096 -dict=$root/fuzz/vasm.dict $root/examples $root/tests/programs/vm" ;;
    basic) echo "-max_len=4096 -dict=$root/fuzz/basic.dict $root/examples $root/tests/programs/basic $root/lib" ;;
    build) echo "-max_len=8192 -dict=$root/fuzz/basic.dict $root/fuzz/corpus/build" ;;
    tga) echo "$root/examples $root/tests/runner/data" ;;
    console) echo "$root/fuzz/corpus/console" ;;
    embedded) echo "-max_len=65536 $root/fuzz/corpus/image" ;;
    link) echo "-max_len=4096 $root/fuzz/corpus/link" ;;
    esac
}

# One target's run, its output in $work/<target>/last-run.log.
run_target() {
    mkdir -p "$work/$1/corpus" "$work/$1/findings"
    keep_going=""
    [ "${FUZZ_KEEP_GOING:-0}" != 1 ] || keep_going="-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
    # shellcheck disable=SC2046,SC2086 # the seed list and the fork options are split into words on purpose
    ASAN_OPTIONS=quarantine_size_mb=16 "$2" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3000 \
        -print_final_stats=1 -artifact_prefix="$work/$1/findings/" $keep_going "$work/$1/corpus" \
        $(seeds_for "$1") > "$work/$1/last-run.log" 2>&1
}

# One line of the table from a target's log and findings folder; returns 1 when it left a finding.
report_target() {
    log="$work/$1/last-run.log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$executions" ] || executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    findings=$(find "$work/$1/findings" -type f | wc -l)
    printf '%-8s %12s %8s %8s %9s\n' "$1" "${executions:-?}" "${cov:-?}" "${ft:-?}" "$findings"
    [ "$findings" -eq 0 ]
}

report() {
    printf '%-8s %12s %8s %8s %9s\n' target executions cov ft findings
    status=0
    for target in "$@"; do
        report_target "$target" || status=1
    done
    echo "logs and findings: $work/<target>/"
    return $status
}

if [ "${1:-}" = "--report" ]; then
    shift
    # shellcheck disable=SC2086 # the list of targets is split into words on purpose
    [ $# -gt 0 ] || set -- $all_targets
    report "$@"
    exit $?
fi
seconds=${1:?usage: fuzz/run-all.sh SECONDS [BUILD_FOLDER [TARGET...]]}
build=${2:-$root/build-fuzz}
shift $(($# < 2 ? $# : 2))
# shellcheck disable=SC2086 # the list of targets is split into words on purpose
[ $# -gt 0 ] || set -- $all_targets

status=0
ran=""
for target in "$@"; do
    program="$build/bin/fuzz_$target"
    if [ ! -x "$program" ]; then
        printf '%-8s not built (%s)\n' "$target" "$program"
        status=1
        continue
    fi
    ran="$ran $target"
    if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
        run_target "$target" "$program" &
    else
        run_target "$target" "$program"
    fi
done
wait
# shellcheck disable=SC2086 # the list of targets is split into words on purpose
report $ran || status=1
exit $status
