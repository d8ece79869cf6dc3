#!/bin/sh
# A console run stopped by SIGINT or SIGTERM, with stdout on a file: what the program printed before the signal
# is in the file (flushed at the pumps while it ran, and once more at the end), and the exit status is 128 + the
# signal's number.
#   sh InterruptedRun.sh path/to/gantry scratch/folder
gantry="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cat > forever.cod <<'COD'
    OUT 1,hello
spin:
    JMP spin
DATA hello char "hello before the signal",0
COD

for signal in INT TERM; do
    "$gantry" --console forever.cod > out.txt 2> err.txt < /dev/null &
    pid=$!
    # The line reaches the file at the first pump after it was printed: no need to wait for the end of the run.
    tries=0
    while [ ! -s out.txt ] && [ $tries -lt 300 ]; do sleep 0.1; tries=$((tries + 1)); done
    if [ ! -s out.txt ]; then kill -s KILL $pid; echo "SIG$signal: the output was not flushed while the program ran"; exit 1; fi
    kill -s $signal $pid
    wait $pid
    status=$?
    case $signal in INT) wanted=130 ;; TERM) wanted=143 ;; esac
    if [ "$status" != "$wanted" ]; then echo "SIG$signal: exit status $status, wanted $wanted"; exit 1; fi
    # OUT 1 ends its line with CR LF, as the console does.
    if [ "$(tr -d '\r' < out.txt)" != "hello before the signal" ]; then echo "SIG$signal: output [$(cat out.txt)]"; exit 1; fi
done
echo "interrupted runs keep their output"
