#!/usr/bin/env bash
# Draws data/pic/dufaultPic.jpg, the neutral picture shown while no picture is chosen:
# a light grey gradient with a plain "picture" sign in the middle. Needs ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/data/pic/dufaultPic.jpg"
mkdir -p "$(dirname "$out")"
convert -size 800x600 gradient:'#e4e6e9'-'#c3c7cc' \
  -fill none -stroke '#8c939b' -strokewidth 6 -draw 'roundrectangle 300,210 500,390 14,14' \
  -fill '#a3a9b0' -stroke none -draw 'polygon 318,372 372,300 410,348 436,318 482,372' \
  -fill '#a3a9b0' -draw 'circle 448,258 448,276' \
  -strip -quality 85 "$out"
echo "wrote $out"
