#!/usr/bin/env bash
# Starts the real vocdesk under a virtual X server (1920 x 1080, no window manager) on a copy
# of the sample folder, drives it with xdotool to its main views and writes 8-bit PNG
# screenshots to docs/: a picture with boxes of several categories, the right-button box
# menu, the post-processing window, the crop check window and the settings dialog.
# Needs Xvfb, xdotool and ImageMagick (scripts/bootstrap.sh installs them).
# Usage: scripts/screenshots.sh [build folder]     (default: build; built when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out="$root/docs"
[ -x "$build/bin/vocdesk" ] || bash "$root/scripts/build.sh" "$build"
mkdir -p "$out"

work=$(mktemp -d)
app_pid=
xvfb_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private application folder: the run files nothing into the build tree. Every optional
# button is switched on, the settings button included.
app="$work/app"
mkdir -p "$app"
cp "$build/bin/vocdesk" "$app/"
cp -r "$build/bin/data" "$app/"
[ -d "$app/data/sample" ] || { echo "screenshots: no sample folder in $build/bin/data" >&2; exit 1; }
sed -i -E 's/<(batchBtnShow|paintBtnShow|removeBtnShow|configBtnShow) value="0"\/>/<\1 value="1"\/>/' \
  "$app/data/systemConfig/systemConfig.xml"
grep -q configBtnShow "$app/data/systemConfig/systemConfig.xml" ||
  sed -i 's|</systemConfig>|    <configBtnShow value="1"/>\n</systemConfig>|' "$app/data/systemConfig/systemConfig.xml"
# The pictures as an operator keeps them; post-processing writes its trees into this copy.
sample="$work/pictures/street-0312"
mkdir -p "$work/pictures"
cp -r "$app/data/sample" "$sample"

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$app" && exec ./vocdesk) >"$work/vocdesk.out" 2>&1 &
app_pid=$!
for _ in $(seq 100); do grep -qs "vocdesk started" "$app"/log/*.txt && break; sleep 0.1; done
sleep 1

# Screen coordinates of the 1920 x 1080 layout.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }
# The folder chooser is open: type the folder and choose it.
choose_folder() {
  sleep 1.2
  xdotool type --delay 5 "$1/"
  xdotool key Return
  sleep "${2:-2}"
}
shot() {
  import -window root "$work/$1.png"
  convert "$work/$1.png" +dither -colors 256 "PNG8:$out/$1.png"
  echo "screenshots: $out/$1.png"
}

# The sample folder in the picture list, street_03 chosen, a 交通标志 box drawn beside the
# boxes of its annotation file (行人, 汽车), the mouse over the canvas (guide lines).
click 145 145
choose_folder "$sample"
click 96 347 1
click 1701 177 0.3
xdotool mousemove 1150 260 mousedown 1 mousemove 1200 330 mousemove 1260 420 mouseup 1
sleep 0.5
xdotool mousemove 1000 330
sleep 0.5
shot main-window

# The right-button menu over a box, with the category submenu open.
xdotool mousemove 700 620 mousedown 3
sleep 0.8
xdotool mouseup 3
xdotool mousemove 740 720
sleep 0.3
xdotool mousemove 762 733
sleep 0.3
xdotool click 1
sleep 1
shot box-menu
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
click 700 1066

# The post-processing window after choosing the sample folder; then it runs.
click 1592 25 1.5
click 1605 127
choose_folder "$sample"
xdotool mousemove 1000 900
sleep 0.5
shot post-processing
click 1717 127 4
xdotool key Return
sleep 0.5

# The crop check window on the cut-out persons, one ticked.
click 1692 25 1.5
click 1611 116
choose_folder "$sample/crop/person" 3
click 347 280 0.3
xdotool mousemove 1000 900
sleep 0.5
shot crop-check
click 1758 70 0.8

# The settings dialog, on its stored page (the post-processing attribute filter).
click 1865 25 1.5
click 555 377
xdotool mousemove 1000 1000
sleep 0.5
shot settings
