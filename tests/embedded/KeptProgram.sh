#!/usr/bin/env bash
# KeptProgram.sh QEMU MACHINE FIRMWARE WORK KESTREL PROBE FIRST SECOND WAITING: a board that keeps its program
# in flash, across power cycles. Each step boots FIRMWARE on the QEMU board MACHINE (under -icount,
# the UART on a free loopback TCP port) with the image slots' flash as the step before left it, and
# ends by stopping the board, saving the slots' flash (the monitor's memsave: the flash is seen only
# through the processor) and killing QEMU: a power cut at that moment. QEMU keeps no flash for this
# board from one start to the next; the saved flash, loaded at the next start, stands for it.
#   1. FIRST uploaded; at the next power-on, with no host calling, it runs by itself.
#   2. A hello in time keeps it from running; it is read back; an upload of SECOND is cut off midway.
#   3. The board still boots FIRST; an upload announced with a wrong CRC-32 is refused and FIRST is
#      still kept; SECOND uploaded whole.
#   4. SECOND boots; FIRST uploaded again (into the other slot, a generation newer); FIRST boots.
#   5. A byte of the newer slot's image damaged in the flash: the older slot's program, SECOND, boots.
#   6. WAITING (a program that waits for input no one gives) uploaded; at power-on it runs, and
#      kestrel --upload FIRST --run, coming later, stops it and runs FIRST.
# Every run's output is held to kestrel --embedded-run's, the run time aside.
set -uo pipefail
qemu=$1 machine=$2 firmware=$3 work=$4 kestrel=$5 probe=$6 first=$7 second=$8 waiting=$9
slots_address=0x38000 slots_bytes=0x8000  # boards/microbit/memory.ld
# 64 ns an instruction, about the micro:bit's 16 MHz: the boot window (500 ms) passes in 8 million
# instructions instead of the 500 million of the other board tests' 1 ns.
shift=6
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "${BASH_SOURCE[0]}")/QemuBoard.sh"

# boot FLASH: starts the board with the slots from FLASH ("" for a board never written); sets port.
boot() {
  local flash=$1 loader=()
  [ -n "$flash" ] && loader=(-device "loader,file=$flash,addr=$slots_address,force-raw=on")
  # The monitor's commands go in through a FIFO held open on descriptor 3, its answers into monitor.out.
  rm -f "$work/monitor" && mkfifo "$work/monitor"
  exec 3<>"$work/monitor"
  start_board "$work/qemu.stderr" -M "$machine" -display none -monitor stdio -icount shift=$shift,sleep=off \
    -kernel "$firmware" "${loader[@]}" <&3 >"$work/monitor.out" || exit 1
}

# power_cut FLASH: stops the board where it is, saves the slots into FLASH, kills QEMU.
power_cut() {
  local flash=$1
  printf 'stop\nmemsave %s %s "%s"\ninfo status\n' $slots_address $slots_bytes "$flash" >&3
  for _ in $(seq 100); do
    grep -q "VM status: paused" "$work/monitor.out" && break
    sleep 0.1
  done
  stop_board
  exec 3>&-
  [ -s "$flash" ] || { echo "the flash was not saved"; exit 1; }
}

# alike WHAT IMAGE OUTPUT STATUS: OUTPUT is what kestrel --embedded-run prints for IMAGE, the run time aside.
alike() {
  local what=$1 image=$2 board=$3 status=$4 desktop normal='s/本次运行耗时[0-9]* ms/本次运行耗时N ms/'
  desktop=$("$kestrel" --embedded-run "$image" </dev/null 2>/dev/null)
  if [ "$(sed "$normal" <<<"$board")" = "$(sed "$normal" <<<"$desktop")" ] && [ "$status" -eq 0 ]; then
    echo "ok: $(basename "$image") $what as on the desktop"
  else
    fail "$(basename "$image") $what (status $status) printed"$'\n'"$board"$'\n'\
      "--- kestrel --embedded-run printed"$'\n'"$desktop"
  fi
}

# expect_run IMAGE: the board, left alone, runs the kept program IMAGE.
expect_run() {
  local board status
  board=$(timeout 60 "$probe" "tcp:127.0.0.1:$port" listen 2>&1)
  status=$?
  alike "runs at power-on" "$1" "$board" $status
}

# upload_and_run IMAGE: kestrel --upload IMAGE --run.
# damage FROM TO OFFSET: TO is the flash FROM with one bit of the byte at OFFSET flipped.
damage() {
  local byte
  cp "$1" "$2"
  byte=$(od -An -tu1 -j "$3" -N1 "$2")
  printf "\\x$(printf %02x $((byte ^ 1)))" | dd of="$2" bs=1 seek="$3" conv=notrunc status=none
}

upload_and_run() {
  local board status
  board=$(timeout 60 "$kestrel" --upload "tcp:127.0.0.1:$port" "$1" --run </dev/null 2>"$work/upload.out")
  status=$?
  alike "uploaded and run on a board that was running its kept program" "$1" "$board" $status
}

probe() { "$probe" "tcp:127.0.0.1:$port" "$@" || failures=$((failures + 1)); }

upload() {
  if "$kestrel" --upload "tcp:127.0.0.1:$port" "$1" >"$work/upload.out" 2>&1; then
    echo "ok: $(basename "$1") uploaded"
  else
    fail "upload of $1: $(cat "$work/upload.out")"
  fi
}

boot ""; upload "$first"; power_cut "$work/flash1"
boot "$work/flash1"; expect_run "$first"; power_cut "$work/unused"
boot "$work/flash1"; probe "stored=$first" "cut=$second"; power_cut "$work/flash2"
boot "$work/flash2"; expect_run "$first"; power_cut "$work/unused"
boot "$work/flash2"; probe "badcrc=$second" "stored=$first"; upload "$second"; power_cut "$work/flash3"
boot "$work/flash3"; expect_run "$second"; power_cut "$work/unused"
boot "$work/flash3"; upload "$first"; power_cut "$work/flash4"
boot "$work/flash4"; probe "stored=$first"; power_cut "$work/unused"
boot "$work/flash4"; expect_run "$first"; power_cut "$work/unused"
damage "$work/flash4" "$work/flash4-damaged" 56  # slot 0 (FIRST, the newer): its header, then the image
boot "$work/flash4-damaged"; expect_run "$second"; power_cut "$work/unused"
boot "$work/flash4"; upload "$waiting"; power_cut "$work/flash5"
boot "$work/flash5"; probe running; upload_and_run "$first"; power_cut "$work/unused"
[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
