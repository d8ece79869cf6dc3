# Sourced by the board tests: starting QEMU with the board's UART on a free loopback TCP port, ending it (also
# when the test exits), and counting failures.
#
# start_board LOG QEMU-ARGUMENT...: starts "$qemu" with the arguments and the UART on a random free port, its
# stderr in LOG, its input and output those of the call; sets port and qemu_pid. QEMU listens before the board
# starts (wait=on: the host's first bytes reach the board before it has set up its UART); a port someone else
# holds ends it at once, so another is tried, five in all. On the last failure it prints LOG and answers false.
start_board() {
  local log=$1 attempt
  shift
  for attempt in 1 2 3 4 5; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    # <&0: a command put in the background would read /dev/null instead of the caller's input (the monitor).
    "$qemu" "$@" -serial "tcp:127.0.0.1:$port,server=on,wait=on" <&0 2>"$log" &
    qemu_pid=$!
    for _ in $(seq 50); do
      kill -0 $qemu_pid 2>/dev/null || break
      grep -q "waiting for connection" "$log" 2>/dev/null && return 0
      sleep 0.1
    done
    kill -9 $qemu_pid 2>/dev/null; wait $qemu_pid 2>/dev/null
  done
  cat "$log" >&2
  echo "QEMU did not start" >&2
  return 1
}

# stop_board: ends the QEMU that start_board started, if it still runs.
qemu_pid=
stop_board() {
  if [ -n "$qemu_pid" ]; then kill -9 $qemu_pid 2>/dev/null; wait $qemu_pid 2>/dev/null; fi
  qemu_pid=
}
trap stop_board EXIT

# fail WHAT: says what failed and counts it in failures.
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
