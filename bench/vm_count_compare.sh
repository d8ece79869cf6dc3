#!/usr/bin/env bash
# The machine's cost at several commits, side by side, in x86 instructions counted by valgrind (exact and
# repeatable on a shared machine). Each commit's tree is exported into a scratch folder and built as a release
# tree; this tree's bench/vm_bench.cpp is built against every one of them, so only the machine differs. Each
# part of vm_bench runs on its own under valgrind (the kernels on the plain interpreter and the fast engine,
# the BASIC programs on the fast engine, string allocation), and only its measured runs are counted (callgrind
# collecting inside vm_bench's Measured* functions: the machine's own work, not the compile before it).
#
#   bench/vm_count_compare.sh [COMMIT...]
#
# Without commits: the commit before the first one that touched src/debug (the machine before the debugger
# existed), that first debugger commit, and HEAD. Between the columns the commits that changed src/vm are
# listed: a count can move only through them.
#   JOBS=4 (parallel valgrind runs)   KEEP=1 (leave the scratch folder, printed at the end)
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel) || exit 2
JOBS=${JOBS:-4}
parts=(kernel-loop kernel-calls kernel-strings fib float loop sieve string-allocation)

command -v valgrind >/dev/null || { echo "vm_count_compare: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }

commits=("$@")
if [ ${#commits[@]} -eq 0 ]; then
    first=$(git -C "$repo" log --reverse --format=%H -- src/debug | head -n 1)
    [ -n "$first" ] || { echo "vm_count_compare: no commit touches src/debug; name the commits" >&2; exit 2; }
    commits=("$first^" "$first" HEAD)
fi
ids=()
for c in "${commits[@]}"; do
    id=$(git -C "$repo" rev-parse --short=12 --verify "$c^{commit}" 2>/dev/null) ||
        { echo "vm_count_compare: no commit $c" >&2; exit 2; }
    ids+=("$id")
done

work=$(mktemp -d)
if [ "${KEEP:-0}" = 1 ]; then trap 'echo "vm_count_compare: kept $work" >&2' EXIT; else trap 'rm -rf "$work"' EXIT; fi

# build ID: the commit's tree with this tree's vm_bench.cpp, its vm_bench at $work/ID/build/bin/vm_bench.
build() {
    local id=$1 src=$work/$1/src
    mkdir -p "$src"
    git -C "$repo" archive --format=tar "$id" | tar -x -C "$src" || return 1
    cp "$here/vm_bench.cpp" "$src/bench/vm_bench.cpp"
    cmake -S "$src" -B "$work/$id/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=OFF \
        >"$work/$id/configure.log" 2>&1 &&
        ninja -C "$work/$id/build" -j "$JOBS" vm_bench >"$work/$id/build.log" 2>&1
}

for id in "${ids[@]}"; do
    [ -x "$work/$id/build/bin/vm_bench" ] && continue
    echo "vm_count_compare: building $id" >&2
    build "$id" || { echo "vm_count_compare: $id does not build (see $work/$id/*.log; KEEP=1 keeps them)" >&2; exit 1; }
done

# count ID PART: the part's instruction count into $work/ID/PART.count
count() {
    local out=$work/$1/$2
    valgrind --tool=callgrind --toggle-collect='*Measured*' --callgrind-out-file=/dev/null \
        "$work/$1/build/bin/vm_bench" "$2" >"$out.stdout" 2>"$out.valgrind" </dev/null
    sed -n 's/.*Collected *: *//p' "$out.valgrind" | tr -d ',' >"$out.count"
}

running=0
for id in "${ids[@]}"; do
    for part in "${parts[@]}"; do
        count "$id" "$part" &
        running=$((running + 1))
        while [ "$running" -ge "$JOBS" ]; do wait -n; running=$((running - 1)); done
    done
done
wait

echo "vm_count_compare: x86 instructions (valgrind) of each part of vm_bench, millions; change = last / first - 1"
for i in "${!ids[@]}"; do
    printf '  [%d] %s %s\n' "$((i + 1))" "${ids[$i]}" "$(git -C "$repo" log -1 --format='%ad %s' --date=format:'%Y-%m-%d %H:%M' "${ids[$i]}" | cut -c1-90)"
done
for ((i = 1; i < ${#ids[@]}; i++)); do
    changes=$(git -C "$repo" log --format='%h %s' "${ids[$((i - 1))]}..${ids[$i]}" -- src/vm | cut -c1-100)
    if [ -z "$changes" ]; then
        echo "  src/vm between [$i] and [$((i + 1))]: unchanged"
    else
        echo "  src/vm between [$i] and [$((i + 1))]:"
        echo "$changes" | sed 's/^/    /'
    fi
done
header="| part              "
rule="|-------------------"
for i in "${!ids[@]}"; do
    header+=$(printf '| %12s ' "[$((i + 1))]")
    rule+="|--------------"
done
echo "$header| change   |"
echo "$rule|----------|"
for part in "${parts[@]}"; do
    line=$(printf '| %-17s ' "$part")
    firstCount="" lastCount=""
    for id in "${ids[@]}"; do
        n=$(cat "$work/$id/$part.count" 2>/dev/null)
        if [ -z "$n" ]; then
            line+=$(printf '| %12s ' "-")
            continue
        fi
        [ -z "$firstCount" ] && firstCount=$n
        lastCount=$n
        line+=$(printf '| %12s ' "$(awk -v n="$n" 'BEGIN { printf "%.3f", n / 1e6 }')")
    done
    if [ -n "$firstCount" ] && [ -n "$lastCount" ]; then
        change=$(awk -v a="$firstCount" -v b="$lastCount" 'BEGIN { printf "%+.2f %%", (b / a - 1) * 100 }')
    else
        change=-
    fi
    echo "$line$(printf '| %8s |' "$change")"
done
