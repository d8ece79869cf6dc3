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
source "$(dirname "${BASH_SOURCE[0]}")/QemuBoard.sh"
start_board "$work/qemu.stderr" -M "$machine" -display none -monitor none -icount shift=0,sleep=off \
  -kernel "$firmware" </dev/null || exit 1
command=()
for word in "$@"; do command+=("${word//@PORT@/tcp:127.0.0.1:$port}"); done
"${command[@]}"
