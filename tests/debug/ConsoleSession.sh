#!/bin/sh
# Runs each console/*.bas under `gantry --console --debug` (or `kestrel --embedded-run --debug` when the file
# says "' machine: embedded") with its "' stdin:" lines as the commands, and compares stdout with its
# "' expect:" lines and stderr with its "' expect stderr:" lines. Then pauses an endless loop, and a wait for
# INPUT, with SIGINT.
# usage: ConsoleSession.sh BIN_FOLDER SOURCE_FOLDER
bin=$(cd "$1" && pwd)
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0

lines() { sed -n "s/^' $1: \{0,1\}//p" "$2"; }

for program in "$src"/console/*.bas; do
  name=$(basename "$program")
  cp "$program" "$work/$name"
  "$bin/kestrel" --build --quiet "$work/$name" > /dev/null 2>&1 || { echo "FAIL $name: does not build"; failed=$((failed + 1)); continue; }
  image="${name%.bas}.bin"
  lines stdin "$program" > "$work/stdin"
  lines expect "$program" > "$work/expected.out"
  lines "expect stderr" "$program" > "$work/expected.err"
  if grep -q "^' machine: embedded" "$program"; then
    (cd "$work" && "$bin/kestrel" --embedded-run --debug "$image" < stdin > actual.out 2> actual.err)
  else
    (cd "$work" && "$bin/gantry" --console --debug "$image" < stdin > actual.out 2> actual.err)
  fi
  # The debugger's prompt ends without a line feed; the answers that follow it are on its line.
  if cmp -s "$work/expected.out" "$work/actual.out" && cmp -s "$work/expected.err" "$work/actual.err"; then
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    diff "$work/expected.out" "$work/actual.out"
    diff "$work/expected.err" "$work/actual.err"
    failed=$((failed + 1))
  fi
done

# Ctrl+C pauses a program in an endless loop; the session goes on and the loop's variable is there to print.
printf 'I = 0\nAGAIN:\nI = I + 1\nGOTO AGAIN\n' > "$work/forever.bas"
"$bin/kestrel" --build --quiet "$work/forever.bas" > /dev/null 2>&1
mkfifo "$work/commands"
"$bin/gantry" --console --debug "$work/forever.bin" < "$work/commands" > /dev/null 2> "$work/pause.err" &
runner=$!
exec 3> "$work/commands"
echo continue >&3
sleep 1
kill -INT $runner
sleep 0.5
printf 'print I > 0\nquit\n' >&3
exec 3>&-
wait $runner
if grep -q "stopped (pause) at .*forever.bas:" "$work/pause.err" && grep -q "I > 0 = 1" "$work/pause.err"; then
  passed=$((passed + 1))
else
  echo "FAIL pause with SIGINT"
  cat "$work/pause.err"
  failed=$((failed + 1))
fi

# Ctrl+C while the program waits for INPUT leaves the wait, on either machine: the prompt comes back with the
# program paused at the INPUT, which reads its line when the program goes on (the line typed after continue).
printf 'INPUT N\nPRINT "got "; N\n' > "$work/wait.bas"
"$bin/kestrel" --build --quiet "$work/wait.bas" > /dev/null 2>&1
mkfifo "$work/wait-commands"
pause_input() {  # MACHINE COMMAND...
  machine=$1
  shift
  "$@" "$work/wait.bin" < "$work/wait-commands" > "$work/wait.out" 2> "$work/wait.err" &
  runner=$!
  exec 3> "$work/wait-commands"
  echo continue >&3
  sleep 1
  kill -INT $runner
  sleep 0.5
  printf 'print N\ncontinue\n9\n' >&3
  exec 3>&-
  wait $runner
  if grep -q "stopped (pause) at .*wait.bas:1" "$work/wait.err" && grep -q "N = 0" "$work/wait.err" &&
     tr '\n' ' ' < "$work/wait.out" | grep -q "got  *9"; then
    passed=$((passed + 1))
  else
    echo "FAIL Ctrl+C during INPUT on the $machine machine"
    cat "$work/wait.err" "$work/wait.out"
    failed=$((failed + 1))
  fi
}
pause_input desktop "$bin/gantry" --console --debug
pause_input embedded "$bin/kestrel" --embedded-run --debug

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
