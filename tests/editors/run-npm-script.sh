#!/bin/sh
# Runs a tool of the VS Code extension's npm packages, or says why it cannot and exits with 77 (skipped).
#   run-npm-script.sh EXTENSION_DIR grammar        the grammar's fixture assertions
#   run-npm-script.sh EXTENSION_DIR vsix OUT.vsix  the extension packaged by vsce into OUT.vsix
dir="$1"
if ! command -v node >/dev/null 2>&1; then
  echo "skipped: node is not installed"; exit 77
fi
if [ ! -d "$dir/node_modules/@vscode/vsce" ] || [ ! -d "$dir/node_modules/vscode-tmgrammar-test" ]; then
  echo "skipped: the npm packages are not installed (./kit test runs npm ci in packaging/editors/vscode)"; exit 77
fi
cd "$dir" || exit 1
case "$2" in
  grammar) exec node_modules/.bin/vscode-tmgrammar-test -g syntaxes/kestrel-basic.tmLanguage.json "test/*.bas" ;;
  vsix) exec node_modules/.bin/vsce package --allow-missing-repository --out "$3" </dev/null ;;
esac
echo "run-npm-script.sh: unknown tool $2" >&2; exit 2
