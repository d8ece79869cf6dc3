#!/bin/sh
# Prints one line per build output of every program under the given folders: the program, the output and the
# SHA-256 of its bytes. A BASIC source is built with `kestrel --build` (tmp.cod, the image, both maps, stdout,
# stderr and the exit status), a VAsm text with `vasm` (the image, stdout, the exit status). The programs are
# copied to a scratch folder first, and the scratch and kit folders are written as <DIR> and <KIT> in the texts,
# so the list does not depend on where the build tree or the checkout lies. The debugger's tests hold the list
# against tests/debug/build_outputs.sha256, written before the build learnt to write debug information: what
# the build and the assembler produce for a program stays byte for byte as it was.
#
#   BuildOutputs.sh BIN_DIR SOURCE_ROOT FOLDER...
set -eu
bin=$1
root=$2
shift 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-outputs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
bin=$(cd "$bin" && pwd)
kit=$bin

hash_of() {
    if [ -e "$1" ]; then sha256sum < "$1" | cut -c1-64; else echo missing; fi
}
# A text output with the scratch and kit folders replaced, as a hash.
text_hash() {
    sed -e "s|$scratch|<DIR>|g" -e "s|$kit|<KIT>|g" "$1" | sha256sum | cut -c1-64
}

for folder in "$@"; do
    mkdir -p "$scratch/$folder"
    cp -R "$root/$folder/." "$scratch/$folder/"
done
for folder in "$@"; do
    for source in $(cd "$scratch/$folder" && ls | grep -E '\.(bas|cod)$' | sort); do
        dir="$scratch/$folder"
        name="$folder/$source"
        base=${source%.*}
        rm -f "$dir/tmp.cod" "$dir/tmp.map" "$dir/$base.bin" "$dir/$base.map"
        status=0
        case "$source" in
        *.bas)
            (cd "$dir" && "$bin/kestrel" --build "$dir/$source" > "$scratch/out" 2> "$scratch/err") || status=$?
            echo "$name tmp.cod $(hash_of "$dir/tmp.cod")"
            echo "$name image $(hash_of "$dir/$base.bin")"
            for map in tmp.map "$base.map"; do
                if [ -e "$dir/$map" ]; then
                    echo "$name $map $(text_hash "$dir/$map")"
                else
                    echo "$name $map missing"
                fi
            done
            echo "$name stderr $(text_hash "$scratch/err")"
            ;;
        *.cod)
            (cd "$dir" && "$bin/vasm" "$dir/$source" > "$scratch/out" 2>&1) || status=$?
            echo "$name image $(hash_of "$dir/$base.bin")"
            ;;
        esac
        echo "$name stdout $(text_hash "$scratch/out")"
        echo "$name exit $status"
    done
done
