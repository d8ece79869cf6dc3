#!/bin/sh
# Runs server.test.js under node --test against KESTREL, or says why it cannot and exits with 77 (skipped).
#   run-client-tests.sh KESTREL
dir="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null 2>&1; then
  echo "skipped: node is not installed"; exit 77
fi
if [ ! -d "$dir/node_modules/vscode-languageserver-protocol" ]; then
  echo "skipped: the npm packages are not installed (./kit test runs npm ci in tests/lsp)"; exit 77
fi
cd "$dir" && KESTREL="$1" exec node --test server.test.js editing.test.js
