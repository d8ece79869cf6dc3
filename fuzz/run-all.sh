#!/bin/sh
# Runs every fuzz target for SECONDS seconds, one after the other, and prints for each the inputs executed, the
# coverage reached and the findings (crash-, timeout-, leak- and oom- files) it left.
#   fuzz/run-all.sh SECONDS [BUILD_FOLDER]      (default BUILD_FOLDER: build-fuzz; build it first, docs/fuzz.md)
# New inputs and findings go to $FUZZ_WORK (default /tmp/kestrel-fuzz)/<target>/; the committed seeds stay as they are.
set -u
seconds=${1:?usage: fuzz/run-all.sh SECONDS [BUILD_FOLDER]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
work=${FUZZ_WORK:-/tmp/kestrel-fuzz}

seeds_for() {
    case $1 in
    image) echo "-max_len=65536 $root/fuzz/corpus/image" ;;
    vasm) echo "-max_len=4096 -dict=$root/fuzz/vasm.dict $root/examples $root/tests/programs/vm" ;;
    basic) echo "-max_len=4096 -dict=$root/fuzz/basic.dict $root/examples $root/tests/programs/basic $root/lib" ;;
    build) echo "-max_len=8192 -dict=$root/fuzz/basic.dict $root/fuzz/corpus/build" ;;
    tga) echo "$root/examples $root/tests/runner/data" ;;
    console) echo "$root/fuzz/corpus/console" ;;
    embedded) echo "-max_len=65536 $root/fuzz/corpus/image" ;;
    esac
}

printf '%-8s %12s %8s %8s %9s\n' target executions cov ft findings
status=0
for target in image vasm basic build tga console embedded; do
    program="$build/bin/fuzz_$target"
    if [ ! -x "$program" ]; then
        printf '%-8s not built (%s)\n' "$target" "$program"
        status=1
        continue
    fi
    mkdir -p "$work/$target/corpus" "$work/$target/findings"
    log="$work/$target/last-run.log"
    # shellcheck disable=SC2046 # the seed list is split into words on purpose
    ASAN_OPTIONS=quarantine_size_mb=16 "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3000 \
        -print_final_stats=1 -artifact_prefix="$work/$target/findings/" "$work/$target/corpus" \
        $(seeds_for "$target") > "$log" 2>&1
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$executions" ] || executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    findings=$(find "$work/$target/findings" -type f | wc -l)
    [ "$findings" -eq 0 ] || status=1
    printf '%-8s %12s %8s %8s %9s\n' "$target" "${executions:-?}" "${cov:-?}" "${ft:-?}" "$findings"
done
echo "logs and findings: $work/<target>/"
exit $status
