#!/usr/bin/env bash
# Draws every picture of the compiled-in resource set (resource/Icon.png, resource/image.png and
# resource/images/...) and the installed program's icons (dist/icons/hicolor/...) with ImageMagick.
# The results are committed; run this again only to change
# the look. Flat glyphs: each is drawn white on black as a mask, then tinted and laid on its
# background. Output is byte-stable (no time chunks), so a re-run without changes leaves git clean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/resource
img=$out/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$img/toolbar" "$img/frame"

# Palette of the skin.
NAVY='#172841'
NAVY_LIGHT='#21436B'
STATUS='#1B3B6B'
FRAME='#233F5E'
BLUE='#2BA3F1'
ICON='#81B8DB'
TITLE='#D2DFF0'
GREY='#9699B2'
DARK='#343434'
RED='#E0504A'

save() { # source destination: writes a PNG without time stamps
  convert "$1" -strip -define png:exclude-chunks=date,time "$2"
}

round_caps() { # arguments...: every -draw string gets round line caps and joins; result in $args
  args=()
  local prev=
  for a in "$@"; do
    if [ "$prev" = -draw ]; then a="stroke-linecap round stroke-linejoin round $a"; fi
    args+=("$a")
    prev=$a
  done
}

mask() { # size out draw-arguments...: white strokes on black
  local size=$1 dst=$2
  shift 2
  round_caps "$@"
  convert -size "$size" xc:black -fill none -stroke white "${args[@]}" "$dst"
}

tint() { # mask colour out: the mask as the alpha of a flat colour
  convert "$1" -background "$2" -alpha shape "$3"
}

on_round() { # glyph background-colour radius out: the glyph on a rounded square
  local w h
  w=$(identify -format '%w' "$1")
  h=$(identify -format '%h' "$1")
  convert -size "${w}x${h}" xc:none -fill "$2" -stroke none \
    -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) $3,$3" "$1" -composite "$4"
}

icon_pair() { # name size normal-colour draw-arguments...: name.png and the hover image nameOn.png
  local name=$1 size=$2 colour=$3
  shift 3
  mask "$size" "$tmp/$name.mask.png" "$@"
  tint "$tmp/$name.mask.png" "$colour" "$tmp/$name.png"
  save "$tmp/$name.png" "$img/toolbar/$name.png"
  tint "$tmp/$name.mask.png" white "$tmp/${name}w.png"
  on_round "$tmp/${name}w.png" "$BLUE" 4 "$tmp/${name}On.png"
  save "$tmp/${name}On.png" "$img/toolbar/${name}On.png"
}

# Toolbar: undo and redo are hooked arrows (27 x 27), zoom and fit 24 x 24.
icon_pair undo 27x27 "$ICON" -strokewidth 2.2 \
  -draw "path 'M 9,10 L 16,10 A 5,5 0 0 1 16,20 L 10,20'" \
  -fill white -stroke none -draw "polygon 4,10 10,5.5 10,14.5"
icon_pair redo 27x27 "$ICON" -strokewidth 2.2 \
  -draw "path 'M 18,10 L 11,10 A 5,5 0 0 0 11,20 L 17,20'" \
  -fill white -stroke none -draw "polygon 23,10 17,5.5 17,14.5"
icon_pair zoom_in 24x24 "$ICON" -strokewidth 2 -draw "circle 10,10 10,3.5" \
  -strokewidth 3 -draw "line 15,15 20.5,20.5" \
  -strokewidth 1.8 -draw "line 7,10 13,10" -draw "line 10,7 10,13"
icon_pair zoom_out 24x24 "$ICON" -strokewidth 2 -draw "circle 10,10 10,3.5" \
  -strokewidth 3 -draw "line 15,15 20.5,20.5" \
  -strokewidth 1.8 -draw "line 7,10 13,10"
icon_pair adapt 24x24 "$ICON" -strokewidth 2 \
  -draw "path 'M 4,9 L 4,4 L 9,4'" -draw "path 'M 15,4 L 20,4 L 20,9'" \
  -draw "path 'M 20,15 L 20,20 L 15,20'" -draw "path 'M 9,20 L 4,20 L 4,15'" \
  -fill white -stroke none -draw "rectangle 8.5,8.5 15.5,15.5"

# Exit (18 x 18): a power sign; hover white on red.
mask 18x18 "$tmp/exit.mask.png" -strokewidth 2 -draw "arc 3,3.5 15,15.5 -50,230" -draw "line 9,2 9,8.5"
tint "$tmp/exit.mask.png" "$ICON" "$tmp/appExit.png"
save "$tmp/appExit.png" "$img/appExit.png"
tint "$tmp/exit.mask.png" white "$tmp/exitw.png"
on_round "$tmp/exitw.png" "$RED" 9 "$tmp/appExitOn.png"
save "$tmp/appExitOn.png" "$img/appExitOn.png"

# Settings (23 x 19): a gear in three states.
gear=()
for a in 0 45 90 135; do
  read -r x1 y1 x2 y2 < <(awk -v a="$a" 'BEGIN { r = a * 3.14159265 / 180; c = cos(r) * 8; s = sin(r) * 8;
    printf "%.2f %.2f %.2f %.2f\n", 11.5 + c, 9.5 + s, 11.5 - c, 9.5 - s }')
  gear+=(-draw "stroke-linecap butt line $x1,$y1 $x2,$y2")
done
mask 23x19 "$tmp/gear.mask.png" -strokewidth 3 "${gear[@]}" \
  -fill white -stroke none -draw "circle 11.5,9.5 11.5,3.5" \
  -fill black -draw "circle 11.5,9.5 11.5,7"
tint "$tmp/gear.mask.png" "$ICON" "$tmp/Config.png"
save "$tmp/Config.png" "$img/Config.png"
tint "$tmp/gear.mask.png" white "$tmp/ConfigHover.png"
save "$tmp/ConfigHover.png" "$img/ConfigHover.png"
tint "$tmp/gear.mask.png" "$BLUE" "$tmp/ConfigActive.png"
save "$tmp/ConfigActive.png" "$img/ConfigActive.png"

# Radio indicators (16 x 16).
convert -size 16x16 xc:none -fill white -stroke "$GREY" -strokewidth 1.2 -draw "circle 8,8 8,1.6" "$tmp/radio.png"
save "$tmp/radio.png" "$img/frame/radio.png"
convert -size 16x16 xc:none -fill white -stroke "$BLUE" -strokewidth 1.2 -draw "circle 8,8 8,1.6" \
  -fill "$BLUE" -stroke none -draw "circle 8,8 8,4.5" "$tmp/radioCheck.png"
save "$tmp/radioCheck.png" "$img/frame/radioCheck.png"

# Check box indicators (16 x 16); the checked one also marks labelled pictures in the list.
convert -size 16x16 xc:none -fill white -stroke "$GREY" -strokewidth 1.2 \
  -draw "roundrectangle 1.5,1.5 14.5,14.5 3,3" "$tmp/combobox.png"
save "$tmp/combobox.png" "$img/frame/combobox.png"
convert -size 16x16 xc:none -fill "$BLUE" -stroke none -draw "roundrectangle 1,1 15,15 3,3" \
  -fill none -stroke white -strokewidth 2 \
  -draw "stroke-linecap round stroke-linejoin round path 'M 4.5,8.5 L 7,11 L 11.5,5.5'" "$tmp/comboboxCheck.png"
save "$tmp/comboboxCheck.png" "$img/frame/comboboxCheck.png"

# Close button of framed windows (13 x 13): an X; hover white on red.
mask 13x13 "$tmp/x13.mask.png" -strokewidth 1.8 -draw "line 3.5,3.5 9.5,9.5" -draw "line 9.5,3.5 3.5,9.5"
tint "$tmp/x13.mask.png" "$TITLE" "$tmp/frameClose.png"
save "$tmp/frameClose.png" "$img/frame/frameClose.png"
tint "$tmp/x13.mask.png" white "$tmp/x13w.png"
on_round "$tmp/x13w.png" "$RED" 6 "$tmp/frameCloseOn.png"
save "$tmp/frameCloseOn.png" "$img/frame/frameCloseOn.png"

# Combo-box arrow (10 x 6).
convert -size 10x6 xc:none -fill '#7A7C7E' -stroke none -draw "polygon 0.5,0.5 9.5,0.5 5,5.5" "$tmp/arrow.png"
save "$tmp/arrow.png" "$img/comobox_arrow.png"

# Message box close button (16 x 16): normal grey, hover red, pressed dark.
mask 16x16 "$tmp/x16.mask.png" -strokewidth 1.8 -draw "line 4.5,4.5 11.5,11.5" -draw "line 11.5,4.5 4.5,11.5"
tint "$tmp/x16.mask.png" '#7A7C7E' "$tmp/btnCloseNormal.png"
save "$tmp/btnCloseNormal.png" "$img/btnCloseNormal.png"
tint "$tmp/x16.mask.png" white "$tmp/x16w.png"
on_round "$tmp/x16w.png" "$RED" 3 "$tmp/btnCloseHover.png"
save "$tmp/btnCloseHover.png" "$img/btnCloseHover.png"
on_round "$tmp/x16w.png" '#A8322D' 3 "$tmp/btnCloseDown.png"
save "$tmp/btnCloseDown.png" "$img/btnCloseDown.png"

# Message box background (342 x 172): a white body with a blue top edge, independent of where
# each dialog's layout puts its title.
convert -size 342x172 xc:white -fill none -stroke "$GREY" -strokewidth 1 -draw "rectangle 0.5,0.5 341.5,171.5" \
  -fill "$BLUE" -stroke none -draw "rectangle 0,0 341,3" "$tmp/infoMessageBox.png"
save "$tmp/infoMessageBox.png" "$img/infoMessageBox.png"

# Logo (26 x 25 for the title bars, 64 x 64 for the window icon): a box with corner marks.
logo() { # width height out
  local w=$1 h=$2 s
  s=$(awk -v w="$w" 'BEGIN { printf "%.3f", w / 26 }')
  convert -size "${w}x${h}" xc:none -fill "$BLUE" -stroke none \
    -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) $((w / 6)),$((w / 6))" \
    -fill none -stroke white -strokewidth 2 \
    -draw "stroke-linecap round stroke-linejoin round affine $s,0,0,$s,0,0 path 'M 5,10 L 5,5 L 10,5 M 16,5 L 21,5 L 21,10 M 21,15 L 21,20 L 16,20 M 10,20 L 5,20 L 5,15'" \
    -fill white -stroke none -draw "affine $s,0,0,$s,0,0 rectangle 10,9.5 16,15.5" "$3"
}
logo 26 25 "$tmp/frameInfo.png"
save "$tmp/frameInfo.png" "$img/frameInfo.png"
logo 64 64 "$tmp/Icon.png"
save "$tmp/Icon.png" "$out/Icon.png"

# The same logo as the installed program's icon in the hicolor theme: 48, 128 and 256 px and
# an SVG drawn in the 26-unit space of the path above.
# They are installed, not compiled in, so they live in dist/.
icons=$root/dist/icons/hicolor
for px in 48 128 256; do
  mkdir -p "$icons/${px}x${px}/apps"
  logo "$px" "$px" "$tmp/vocdesk$px.png"
  save "$tmp/vocdesk$px.png" "$icons/${px}x${px}/apps/vocdesk.png"
done
mkdir -p "$icons/scalable/apps"
cat > "$icons/scalable/apps/vocdesk.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 26 26">
  <rect width="26" height="26" rx="4.33" fill="$BLUE"/>
  <path d="M 5,10 L 5,5 L 10,5 M 16,5 L 21,5 L 21,10 M 21,15 L 21,20 L 16,20 M 10,20 L 5,20 L 5,15"
        fill="none" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
  <rect x="10" y="9.5" width="6" height="6" fill="#FFFFFF"/>
</svg>
SVG

# Title bar background: a vertical gradient strip, repeated across the bar.
convert -size 8x50 "gradient:$NAVY_LIGHT-$NAVY" "$tmp/header_bg.png"
save "$tmp/header_bg.png" "$img/header_bg.png"
convert -size 8x50 "gradient:$FRAME-$NAVY" "$tmp/top.png"
save "$tmp/top.png" "$img/top.png"
convert -size 8x30 "xc:$STATUS" "$tmp/statueBar.png"
save "$tmp/statueBar.png" "$img/statueBar.png"
convert -size 200x30 "gradient:#EAF3FB-#D6E6F5" "$tmp/detailTitle.png"
save "$tmp/detailTitle.png" "$img/detailTitle.png"

# A still loading ring and a generic picture glyph.
convert -size 32x32 xc:none -fill none -stroke '#D6E6F5' -strokewidth 4 -draw "circle 16,16 16,5" \
  -stroke "$BLUE" -draw "stroke-linecap round arc 5,5 27,27 -90,0" "$tmp/frameLoad.png"
save "$tmp/frameLoad.png" "$img/frameLoad.png"
convert -size 32x32 xc:none -fill '#EAF3FB' -stroke "$GREY" -strokewidth 1.5 \
  -draw "roundrectangle 2,5 29,26 3,3" -fill "$BLUE" -stroke none -draw "polygon 5,23 13,13 19,20 22,17 27,23" \
  -fill '#F5B43C' -draw "circle 22,11 22,8.5" "$tmp/image.png"
save "$tmp/image.png" "$out/image.png"

# Wait animation (48 x 48, 12 frames): twelve dots, the bright one walking round.
frames=()
for i in $(seq 0 11); do
  dots=()
  while read -r x y r c; do
    dots+=(-fill "$c" -draw "circle $x,$y $x,$(awk -v y="$y" -v r="$r" 'BEGIN { printf "%.2f", y - r }')")
  done < <(awk -v i="$i" 'BEGIN {
    for (k = 0; k < 12; k++) {
      a = (k * 30 - 90) * 3.14159265 / 180;
      age = (i - k + 12) % 12;
      shade = age * 18; if (shade > 200) shade = 200;
      r = age < 3 ? 4.2 - age * 0.4 : 3.0;
      printf "%.2f %.2f %.2f #%02X%02X%02X\n", 24 + cos(a) * 16, 24 + sin(a) * 16, r,
             43 + shade * 0.85, 163 + shade * 0.35, 241 + shade * 0.05
    } }')
  convert -size 48x48 xc:white -stroke none "${dots[@]}" "$tmp/wait$i.png"
  frames+=("$tmp/wait$i.png")
done
convert -delay 8 -loop 0 -dispose none "${frames[@]}" "$img/wait.gif"

echo "resources written under $out"
