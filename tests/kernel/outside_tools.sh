#!/bin/sh
# outside_tools.sh WINE PROGRAM FOLDER: the PNG files that the toolkit writes (PROGRAM's child scenario "write
# sample pictures", run in FOLDER) pass pngcheck, and netpbm and ImageMagick read them to the pixels of the
# portable maps written beside them.
set -eu
wine=$1 program=$2 dir=$3
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
"$wine" "$program" "--vtest-child=write sample pictures"
plain() { ppmtoppm | pnmtoplainpnm; }
for name in rgb rgba palette mono; do
    pngcheck -q "$name.png"
    plain <"$name.ppm" >"$name.ours"
    pngtopnm "$name.png" | plain >"$name.netpbm"
    cmp "$name.ours" "$name.netpbm"
    if [ "$name" != rgba ]; then
        convert "$name.png" ppm:- | plain >"$name.magick"
        cmp "$name.ours" "$name.magick"
    fi
done
pngtopnm -alpha rgba.png | pnmtoplainpnm >alpha.netpbm
pnmtoplainpnm <rgba-alpha.pgm >alpha.ours
cmp alpha.ours alpha.netpbm
echo "pngcheck, netpbm and ImageMagick read the written PNG files to their pixels"
