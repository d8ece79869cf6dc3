#!/usr/bin/env bash
# BoardRun.sh QEMU MACHINE FIRMWARE WORK COMMAND...: boots FIRMWARE on the QEMU board MACHINE with
# its UART on a free loopback TCP port (QEMU waits for the host before it starts the board, so the
# host's first bytes arrive before the board has set up its UART), runs COMMAND with every @PORT@
# replaced by tcp:127.0.0.1:PORT, then ends QEMU. Exits with COMMAND's status; instructions are
# counted (-icount), so the board's own timing is the same on every run.
set -uo pipefail
qemu=$1 machine=$2 firmware=$3 work=$4
shift 4
mkdir -p "$work"
for attempt in 1 2 3 4 5; do
  port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  "$qemu" -M "$machine" -display none -monitor none -icount shift=0,sleep=off \
    -serial "tcp:127.0.0.1:$port,server=on,wait=on" -kernel "$firmware" 2>"$work/qemu.stderr" &
  qemu_pid=$!
  # QEMU listens before the board starts; a port taken by someone else ends it at once.
  for _ in $(seq 50); do
    if ! kill -0 $qemu_pid 2>/dev/null; then break; fi
    if grep -q "waiting for connection" "$work/qemu.stderr" 2>/dev/null; then break 2; fi
    sleep 0.1
  done
  if kill -0 $qemu_pid 2>/dev/null; then break; fi
  wait $qemu_pid 2>/dev/null
done
trap 'kill $qemu_pid 2>/dev/null; wait $qemu_pid 2>/dev/null' EXIT
command=()
for word in "$@"; do command+=("${word//@PORT@/tcp:127.0.0.1:$port}"); done
"${command[@]}"
