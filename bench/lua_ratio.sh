#!/usr/bin/env bash
# The machine's cost per program beside Lua 5.4's, counted in x86 instructions by valgrind (exact and
# repeatable where wall clocks on a shared machine are not). Each program of PROGRAMS (NAME.bas) is built
# with `kestrel --build` and run with `gantry --console`; LUA_PROGRAMS/NAME.lua runs under `lua5.4`.
# Both runs' last output lines are printed so that a wrong result shows.
#
#   bench/lua_ratio.sh BIN_DIR [NAME...]      BIN_DIR holds kestrel and gantry (a release build)
#   PROGRAMS=... LUA_PROGRAMS=... JOBS=4 bench/lua_ratio.sh build-bench/bin fib sieve
set -u

bin=${1:?usage: lua_ratio.sh BIN_DIR [NAME...]}
shift
bin=$(cd "$bin" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
shared=$(cd "$here/../.." && pwd)/shared/bench
PROGRAMS=${PROGRAMS:-$shared/kestrel}
LUA_PROGRAMS=${LUA_PROGRAMS:-$shared/lua}
JOBS=${JOBS:-4}
LIMIT=${LIMIT:-3}

for tool in valgrind lua5.4; do
    command -v "$tool" >/dev/null || { echo "lua_ratio: $tool is not installed (apt-get install $tool)" >&2; exit 2; }
done
[ -x "$bin/kestrel" ] && [ -x "$bin/gantry" ] || { echo "lua_ratio: no kestrel and gantry in $bin" >&2; exit 2; }
[ -d "$PROGRAMS" ] || { echo "lua_ratio: no benchmark programs in $PROGRAMS" >&2; exit 2; }

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in "$PROGRAMS"/*.bas; do names+=("$(basename "$f" .bas)"); done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count OUT_PREFIX COMMAND...: runs COMMAND under valgrind; writes the instruction count and the last
# output line beside OUT_PREFIX.
count() {
    local out=$1
    shift
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" \
        >"$out.stdout" 2>"$out.valgrind" </dev/null
    sed -n 's/.*I *refs: *//p' "$out.valgrind" | tr -d ',' >"$out.count"
    grep -v '^$' "$out.stdout" | tail -n 1 >"$out.result"
}

running=0
for name in "${names[@]}"; do
    [ -f "$PROGRAMS/$name.bas" ] || { echo "lua_ratio: no $PROGRAMS/$name.bas" >&2; continue; }
    mkdir -p "$work/$name"
    cp "$PROGRAMS/$name.bas" "$work/$name/$name.bas"
    "$bin/kestrel" --build --quiet "$work/$name/$name.bas" >/dev/null ||
        { echo "lua_ratio: $name.bas does not build" >&2; continue; }
    count "$work/$name/kestrel" "$bin/gantry" --console "$work/$name/$name.bin" &
    running=$((running + 1))
    if [ -f "$LUA_PROGRAMS/$name.lua" ]; then
        count "$work/$name/lua" lua5.4 "$LUA_PROGRAMS/$name.lua" &
        running=$((running + 1))
    fi
    while [ "$running" -ge "$JOBS" ]; do wait -n; running=$((running - 1)); done
done
wait

echo "lua_ratio: x86 instructions (valgrind), millions; ratio = kestrel / lua5.4 (limit ${LIMIT}x)"
printf '| %-10s | %12s | %12s | %6s | %-20s | %-20s |\n' program kestrel lua ratio "kestrel prints" "lua prints"
printf '|%s|%s|%s|%s|%s|%s|\n' ------------ -------------- -------------- -------- ---------------------- ----------------------
over=0
for name in "${names[@]}"; do
    [ -f "$work/$name/kestrel.count" ] || continue
    k=$(cat "$work/$name/kestrel.count")
    l=$(cat "$work/$name/lua.count" 2>/dev/null || echo "")
    kr=$(cat "$work/$name/kestrel.result")
    lr=$(cat "$work/$name/lua.result" 2>/dev/null || echo "-")
    if [ -n "$l" ] && [ "$l" -gt 0 ]; then
        ratio=$(awk -v k="$k" -v l="$l" 'BEGIN { printf "%.2f", k / l }')
        awk -v r="$ratio" -v m="$LIMIT" 'BEGIN { exit !(r > m) }' && over=$((over + 1))
        lm=$(awk -v l="$l" 'BEGIN { printf "%.1f", l / 1e6 }')
    else
        ratio=-
        lm=-
    fi
    printf '| %-10s | %12s | %12s | %5sx | %-20s | %-20s |\n' "$name" \
        "$(awk -v k="$k" 'BEGIN { printf "%.1f", k / 1e6 }')" "$lm" "$ratio" "$kr" "$lr"
done
[ "$over" -eq 0 ] || echo "lua_ratio: $over program(s) above ${LIMIT}x"
