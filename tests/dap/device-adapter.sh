#!/bin/sh
# The board's debug adapter as one executable, for a DebugClient (which starts one): an emulated board
# (QEMU running the loader firmware, its UART on loopback TCP) and `kestrel --device-dap` on that UART.
# Environment: KESTREL, KESTREL_QEMU, KESTREL_BOARD, KESTREL_LOADER.
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-board-XXXXXX")
trap 'rm -rf "$work"' EXIT
bash "$(dirname "$0")/../embedded/BoardRun.sh" "$KESTREL_QEMU" "$KESTREL_BOARD" "$KESTREL_LOADER" "$work" \
  "$KESTREL" --device-dap @PORT@
