#!/bin/bash
# The command-line tools under stress: closed and full output, endless and oversized input, signals while loading,
# file-size limits, killed builds, locks held by another build, special files as outputs and mangled images.
#   ToolFaults.sh BINDIR WORKDIR
# Each case prints "ok NAME" or "FAIL NAME: why"; the script exits 1 when any case failed.
BIN=$1
WORK=$2
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || exit 1
chmod 755 "$WORK"
failures=0
ok() { echo "ok $1"; }
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }
# check NAME EXPECTED-STATUS STDERR-PATTERN COMMAND: runs the shell command, stdin /dev/null unless it redirects it
check() {
  local name=$1 status=$2 pattern=$3
  bash -c "$4" < /dev/null 2> err.txt; local rc=$?
  if [ "$rc" != "$status" ]; then fail "$name" "exit $rc, wanted $status: $(head -c 400 err.txt)"; return; fi
  if [ -n "$pattern" ] && ! grep -Eq -- "$pattern" err.txt; then fail "$name" "stderr [$(head -c 400 err.txt)] lacks [$pattern]"; return; fi
  if grep -Eq 'AddressSanitizer|runtime error' err.txt; then fail "$name" "sanitizer: $(head -c 400 err.txt)"; return; fi
  ok "$name"
}

printf 'PRINT "hello"\n' > p.bas
"$BIN/kestrel" --build p.bas > /dev/null 2>&1 || fail setup "p.bas does not build"
cp tmp.cod p.cod
printf 'DIM A(400000)\nA(1) = 2\nPRINT A(1)\n' > big.bas  # an image of 1.6 MB
printf 'JMP nowhere\nEXIT\n\n\n' > undefined.cod
ln -sf /dev/zero zero.bas
ln -sf /dev/zero zero.cod

# Output that cannot be written: said on stderr, exit status not 0; the build still makes its image.
check "build to a full disk" 1 "kestrel: cannot write to standard output: No space left" \
  "'$BIN/kestrel' --build p.bas > /dev/full"
check "run to a full disk" 1 "gantry: cannot write to standard output: No space left" \
  "'$BIN/gantry' --console p.bin > /dev/full"
check "listing to a full disk" 1 "vasm: cannot write to standard output: No space left" "'$BIN/vasm' -d p.bin > /dev/full"
printf 'WHILE 1\nPRINT "again"\nWEND\n' > forever.bas
"$BIN/kestrel" --build forever.bas > /dev/null 2>&1 || fail setup "forever.bas does not build"
check "endless output into a closed pipe" 1 "gantry: cannot write to standard output: Broken pipe" \
  "trap '' PIPE; timeout 20 '$BIN/gantry' --console forever.bin | true; exit \${PIPESTATUS[0]}"
check "embedded run to a full disk" 1 "kestrel: cannot write to standard output: No space left" \
  "'$BIN/kestrel' --embedded-run p.bin > /dev/full"
check "endless embedded output into a closed pipe" 1 "kestrel: cannot write to standard output: Broken pipe" \
  "trap '' PIPE; timeout 20 '$BIN/kestrel' --embedded-run forever.bin | true; exit \${PIPESTATUS[0]}"
rm -f p.bin
check "build whose reader went away" 0 "" "'$BIN/kestrel' --build p.bas 2>/dev/null | head -c 1 > /dev/null"
[ -s p.bin ] && ok "image written without a reader" || fail "image written without a reader" "no p.bin"

# Closed standard descriptors: /dev/null takes their place, so no file the tool opens becomes its stdout.
check "build with stdout closed" 0 "" "'$BIN/kestrel' --build p.bas >&-"
check "assembly with stdout and stderr closed" 0 "" "'$BIN/vasm' p.cod -o closed.bin >&- 2>&-"
[ -s closed.bin ] && ok "image of a tool without stdout" || fail "image of a tool without stdout" "no closed.bin"

# Endless or oversized input is refused with a message before memory runs out; a signal stops loading.
check "gantry on /dev/zero" 254 "text longer than" "timeout 60 '$BIN/gantry' --console zero.cod"
check "vasm on /dev/zero" 1 "" "timeout 60 '$BIN/vasm' zero.cod -o zero.bin > /dev/null"
check "build of /dev/zero" 1 "larger than 64 MiB" "timeout 60 '$BIN/kestrel' --build --quiet zero.bas > /dev/null"
mkfifo slow.fifo.cod
{ cat p.cod; exec sleep 30; } > slow.fifo.cod &
writer=$!
timeout 60 "$BIN/gantry" --console slow.fifo.cod < /dev/null > slow.out 2> err.txt &
runner=$!
sleep 1; kill -TERM $runner; wait $runner; rc=$?
kill $writer 2>/dev/null; wait $writer 2>/dev/null
if [ $rc = 143 ] && ! grep -q hello slow.out; then ok "SIGTERM while loading"; else fail "SIGTERM while loading" "exit $rc, output [$(cat slow.out)]"; fi

# A file-size limit: the failed write is reported, no leftover stays, the old image survives.
cp big.bas limited.bas
"$BIN/kestrel" --build limited.bas > /dev/null 2>&1
printf 'PRINT "small"\n' > limited.bas
"$BIN/kestrel" --build limited.bas > /dev/null 2>&1
old=$(md5sum < limited.bin)
cp big.bas limited.bas
check "build under ulimit -f" 1 "cannot write .*limited.bin: File too large" \
  "ulimit -f 512; exec '$BIN/kestrel' --build --quiet limited.bas > /dev/null"
[ "$(md5sum < limited.bin)" = "$old" ] && ok "old image survives a size-limited build" || fail "old image survives a size-limited build" "changed"
ls limited.bin.tmp* > /dev/null 2>&1 && fail "no leftover after a size-limited build" "$(ls limited.bin.tmp*)" || ok "no leftover after a size-limited build"

# Killed builds: every rebuild gives the same image, no lock stays behind, the old image survives each kill.
"$BIN/kestrel" --build big.bas > /dev/null 2>&1
reference=$(md5sum < big.bin)
same=1
for i in $(seq 1 40); do
  "$BIN/kestrel" --build big.bas > /dev/null 2>&1 &
  sleep 0.0$((RANDOM % 10)); kill -KILL $! 2>/dev/null; wait $! 2>/dev/null
  [ "$(md5sum < big.bin)" = "$reference" ] || same=0
  timeout 60 "$BIN/kestrel" --build big.bas > /dev/null 2>&1 || same=0
  [ "$(md5sum < big.bin)" = "$reference" ] || same=0
done
[ $same = 1 ] && ok "40 SIGKILL-then-rebuild cycles" || fail "40 SIGKILL-then-rebuild cycles" "an image differed or a rebuild failed"
"$BIN/kestrel" --build big.bas > /dev/null 2>&1
ls big.bin.tmp* > /dev/null 2>&1 && fail "killed builds' leftovers removed" "$(ls big.bin.tmp*)" || ok "killed builds' leftovers removed"

# A build that waits for another build's lock says so after a second, naming the process.
flock tmp.cod sleep 3 &
holder=$!
sleep 0.3
check "build waiting for a lock" 0 "kestrel: waiting for .*/tmp.cod, which another build \\(process [0-9]+\\) holds" \
  "'$BIN/kestrel' --build --quiet p.bas > /dev/null"
wait $holder

# Special files as outputs: written into, never replaced; a FIFO without a reader is refused at once.
mkfifo out.fifo
cat out.fifo > from-fifo.bin &
reader=$!
check "vasm -o a FIFO with a reader" 0 "" "timeout 20 '$BIN/vasm' p.cod -o out.fifo > /dev/null"
wait $reader
[ -p out.fifo ] && cmp -s from-fifo.bin closed.bin && ok "FIFO stays a FIFO and gets the image" || fail "FIFO stays a FIFO and gets the image" "replaced or wrong bytes"
check "vasm -o a FIFO without a reader" 1 "cannot write out.fifo: No such device or address" \
  "timeout 20 '$BIN/vasm' p.cod -o out.fifo > /dev/null"
mkdir folder.bin
check "vasm -o a folder" 1 "cannot write folder.bin: Is a directory" "'$BIN/vasm' p.cod -o folder.bin > /dev/null"
if [ "$(id -u)" = 0 ]; then
  check "vasm -o /dev/null as nobody" 0 "" \
    "setpriv --reuid=nobody --regid=nogroup --clear-groups '$BIN/vasm' p.cod -o /dev/null > /dev/null"
  [ -c /dev/null ] && ok "/dev/null stays a device" || fail "/dev/null stays a device" "it is not"
else
  echo "skip vasm -o /dev/null: only meaningful when the test runs as root"
fi

# Usage errors and findings of the command lines.
check "--embedded-run without an image" 2 "^usage: kestrel" "'$BIN/kestrel' --embedded-run"
check "--embedded-run with two images" 2 "^usage: kestrel" "'$BIN/kestrel' --embedded-run a.bin b.bin"
check "vasm names the line of an undefined name" 1 "^undefined.cod:1: error: name nowhere is not defined$" \
  "'$BIN/vasm' undefined.cod > /dev/null"
printf '\xEF\xBB\xBF' | cat - p.cod > bom.cod
check "vasm skips a byte-order mark" 0 "" "'$BIN/vasm' bom.cod > /dev/null"

# Mangled images and their maps crash neither machine (a changed byte may well make a program loop: the run is
# then stopped, which is no fault).
crashed=0
for i in $(seq 1 60); do
  cp p.bin m.bin; cp p.map m.map
  size=$(stat -c %s m.bin)
  case $((i % 4)) in
    0) truncate -s $((RANDOM % size)) m.bin ;;
    1) printf "\\x$(printf %02x $((RANDOM % 256)))" | dd of=m.bin bs=1 seek=$((RANDOM % size)) conv=notrunc 2>/dev/null ;;
    2) printf "\\x$(printf %02x $((RANDOM % 256)))\\x$(printf %02x $((RANDOM % 256)))" | dd of=m.bin bs=1 seek=$((RANDOM % 40)) conv=notrunc 2>/dev/null ;;
    3) head -c $((RANDOM % 200)) /dev/urandom >> m.map; sed -i "$((RANDOM % 5 + 1))s/[0-9a-f]/z/" m.map ;;
  esac
  for run in "$BIN/gantry --console m.bin" "$BIN/kestrel --embedded-run m.bin"; do
    timeout 3 $run < /dev/null > /dev/null 2> err.txt; rc=$?
    if [ $rc -ge 125 ] && [ $rc != 254 ] || grep -Eq 'AddressSanitizer|runtime error' err.txt; then
      crashed=1; echo "mangled image $i: $run exit $rc: $(head -c 300 err.txt)"
    fi
  done
done
[ $crashed = 0 ] && ok "60 mangled images and maps" || fail "60 mangled images and maps" "a machine crashed or hung"

echo "$failures failed"
[ $failures = 0 ]
