#!/bin/sh
# Runs adapter.test.js and debuggers.test.js (the VS Code extension's debugger contribution) under node --test against GANTRY and KESTREL, or says why it cannot and exits with 77
# (skipped).
#   run-client-tests.sh GANTRY KESTREL
dir="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null 2>&1; then
  echo "skipped: node is not installed"; exit 77
fi
if [ ! -d "$dir/node_modules/@vscode/debugadapter-testsupport" ]; then
  echo "skipped: the npm packages are not installed (./kit test runs npm ci in tests/dap)"; exit 77
fi
cd "$dir" && GANTRY="$1" KESTREL="$2" exec node --test adapter.test.js debuggers.test.js
