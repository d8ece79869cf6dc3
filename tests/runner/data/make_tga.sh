#!/bin/sh
# Remakes the small TGA pictures of the runner's tests and, beside each, the pixels ImageMagick reads from it
# (`convert FILE -auto-orient txt:-`, which turns bottom-up files the right way round). Needs ImageMagick's convert.
set -e
cd "$(dirname "$0")"
cat > source.ppm <<'PPM'
P3
5 3
255
255 0 0   255 0 0   255 0 0   0 255 0   0 0 255
10 20 30  40 50 60  70 80 90  100 110 120  130 140 150
255 255 255  0 0 0  0 0 0  0 0 0  200 100 50
PPM
alpha="-alpha on -channel A -evaluate set 50% +channel"
convert source.ppm plain24_bottomup.tga
convert source.ppm -orient TopLeft plain24_topdown.tga
convert source.ppm -compress RLE rle24_bottomup.tga
convert source.ppm -compress RLE -orient TopLeft rle24_topdown.tga
convert source.ppm $alpha plain32_bottomup.tga
convert source.ppm $alpha -compress RLE -orient TopLeft rle32_topdown.tga
for f in *.tga; do convert "$f" -auto-orient txt:- > "${f%.tga}.txt"; done
rm source.ppm
