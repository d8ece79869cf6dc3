#!/bin/sh
# Neovim (headless, no user configuration) opens a BASIC file with an error through its built-in LSP client
# started on KESTREL --lsp and must see the server's diagnostic; skipped (77) without nvim.
#   neovim-diagnostic.sh KESTREL SCRIPT.lua
if ! command -v nvim >/dev/null 2>&1; then
  echo "skipped: nvim is not installed (Debian's neovim package)"; exit 77
fi
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
printf 'X = 1\nPRIMT X\n' > "$work/prog.bas"
# A private home and state: nothing of the user's configuration or swap files takes part.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
KESTREL="$1" timeout 60 nvim --headless --clean -n -c "luafile $2" "$work/prog.bas"
