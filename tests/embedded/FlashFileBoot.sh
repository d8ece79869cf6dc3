#!/usr/bin/env bash
# FlashFileBoot.sh QEMU MACHINE LOADER OBJCOPY KESTREL PROBE IMAGE WORK: the flash files kestrel --board-image
# writes, booted on the QEMU board MACHINE (its generic loader reads Intel HEX into flash, as a board's drive
# or a flash tool would write it). With no host calling, the kept program runs at power-on:
#   1. the program's HEX file over the loader firmware (-kernel LOADER);
#   2. one HEX file holding the firmware (the build's loader.hex beside LOADER, --firmware) and the program, and
#      nothing else: what a drive that erases the whole chip before it writes gets;
#   3. the same with the firmware given as a raw binary (objcopy -O binary).
# Each run's output is held to kestrel --embedded-run's, the run time aside.
set -uo pipefail
qemu=$1 machine=$2 loader=$3 objcopy=$4 kestrel=$5 probe=$6 image=$7 work=$8
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "${BASH_SOURCE[0]}")/QemuBoard.sh"

# boot QEMU-ARGUMENT...: starts the board (-icount as the kept-program test: the 500 ms boot window in
# 8 million instructions), the UART on a free loopback TCP port; sets port.
boot() {
  start_board "$work/qemu.stderr" -M "$machine" -display none -icount shift=6,sleep=off "$@" \
    </dev/null >/dev/null || exit 1
}

# expect_run WHAT: the board, left alone, runs IMAGE as kestrel --embedded-run does.
expect_run() {
  local board status desktop normal='s/本次运行耗时[0-9]* ms/本次运行耗时N ms/'
  board=$(timeout 60 "$probe" "tcp:127.0.0.1:$port" listen 2>&1)
  status=$?
  desktop=$("$kestrel" --embedded-run "$image" </dev/null 2>/dev/null)
  if [ "$(sed "$normal" <<<"$board")" = "$(sed "$normal" <<<"$desktop")" ] && [ "$status" -eq 0 ]; then
    echo "ok: $1"
  else
    fail "$1 (status $status) printed"$'\n'"$board"$'\n'"--- kestrel --embedded-run printed"$'\n'"$desktop"
  fi
}

write() {
  "$kestrel" --board-image "$machine" "$@" >"$work/write.out" 2>&1 || { fail "kestrel --board-image $*: $(cat "$work/write.out")"; exit 1; }
}

write "$image" --hex "$work/program.hex"
boot -kernel "$loader" -device "loader,file=$work/program.hex"
expect_run "the program's HEX file over the firmware boots the program"
stop_board

write "$image" --hex "$work/whole.hex" --firmware "${loader%.elf}.hex"
boot -device "loader,file=$work/whole.hex"
expect_run "one HEX file with the firmware's HEX file and the program boots the program"
stop_board

"$objcopy" -O binary "$loader" "$work/loader.bin" || { fail "objcopy of $loader"; exit 1; }
write "$image" --hex "$work/whole-raw.hex" --firmware "$work/loader.bin"
boot -device "loader,file=$work/whole-raw.hex"
expect_run "one HEX file with the raw firmware and the program boots the program"
stop_board

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
