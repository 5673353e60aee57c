#!/usr/bin/env bash
# Generates the sample folder data/sample: a few street-like JPEG pictures with coloured
# objects, some with a VOC annotation file naming those objects, so that every command of
# the program can be tried at once. Needs ImageMagick's `convert`. Usage: scripts/make_sample.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/data/sample"
mkdir -p "$out"
rm -f "$out"/*.jpg "$out"/*.JPG "$out"/*.xml

# Category tags of data/featureConfig/featureCategory.xml used in the annotation files.
TAG_CAR=${TAG_CAR:-car}
TAG_PERSON=${TAG_PERSON:-person}
TAG_SIGN=${TAG_SIGN:-sign}

W=640
H=480

# add_draws TAG X1 Y1 X2 Y2: appends to `draws` the ImageMagick drawing of one object
# filling that box.
add_draws() {
  local tag=$1 x1=$2 y1=$3 x2=$4 y2=$5
  case $tag in
    "$TAG_CAR")
      local wy=$(( y1 + (y2 - y1) / 3 )) wl=$(( x1 + (x2 - x1) / 4 )) wr=$(( x2 - (x2 - x1) / 4 ))
      draws+=(-fill '#C0392B' -draw "roundrectangle $x1,$wy $x2,$(( y2 - 8 )) 12,12"
              -fill '#85C1E9' -draw "rectangle $(( x1 + (x2 - x1) / 5 )),$y1 $(( x2 - (x2 - x1) / 5 )),$wy"
              -fill '#1C1C1C' -draw "circle $wl,$(( y2 - 10 )) $(( wl + 10 )),$(( y2 - 10 ))"
              -fill '#1C1C1C' -draw "circle $wr,$(( y2 - 10 )) $(( wr + 10 )),$(( y2 - 10 ))")
      ;;
    "$TAG_PERSON")
      local cx=$(( (x1 + x2) / 2 )) r=$(( (x2 - x1) / 4 ))
      draws+=(-fill '#F5CBA7' -draw "circle $cx,$(( y1 + r )) $(( cx + r )),$(( y1 + r ))"
              -fill '#2E86C1' -draw "rectangle $x1,$(( y1 + 2 * r + 2 )) $x2,$(( y2 - (y2 - y1) / 3 ))"
              -fill '#34495E' -draw "rectangle $(( x1 + 4 )),$(( y2 - (y2 - y1) / 3 )) $(( x2 - 4 )),$y2")
      ;;
    *)
      local cx=$(( (x1 + x2) / 2 ))
      draws+=(-fill '#7F8C8D' -draw "rectangle $(( cx - 3 )),$(( (y1 + y2) / 2 )) $(( cx + 3 )),$y2"
              -fill '#F1C40F' -draw "polygon $cx,$y1 $x2,$(( (y1 + y2) / 2 )) $x1,$(( (y1 + y2) / 2 ))")
      ;;
  esac
}

# make_picture NAME XML(yes|no) "TAG X1 Y1 X2 Y2" ...
make_picture() {
  local name=$1 withXml=$2
  shift 2
  draws=()
  for obj in "$@"; do
    # shellcheck disable=SC2086
    add_draws $obj
  done
  convert -size ${W}x${H} gradient:'#AED6F1-#EAF2F8' \
    -fill '#95A5A6' -draw "rectangle 0,300 $W,$H" \
    -fill '#FDFEFE' -draw "rectangle 0,385 $W,391" \
    "${draws[@]}" -quality 85 "$out/$name"
  [ "$withXml" = yes ] || return 0
  local xml="$out/${name%.*}.xml"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<annotation>'
    echo '    <folder>VOC2007</folder>'
    echo "    <filename>$name</filename>"
    echo '    <source>'
    echo '        <database>The VUR Database</database>'
    echo '        <annotation>PASCAL VOC2007</annotation>'
    echo '        <image>flickr</image>'
    echo '        <flickrid>12345678</flickrid>'
    echo '    </source>'
    echo '    <owner>'
    echo '        <flickrid>12345678</flickrid>'
    echo '        <name>VUR</name>'
    echo '    </owner>'
    echo '    <size>'
    echo "        <width>$W</width>"
    echo "        <height>$H</height>"
    echo '        <depth>3</depth>'
    echo '    </size>'
    echo '    <segmented/>'
    for obj in "$@"; do
      # shellcheck disable=SC2086
      set -- $obj
      echo '    <object>'
      echo "        <name>$1</name>"
      echo '        <pose>Unspecified</pose>'
      echo '        <truncated>0</truncated>'
      echo '        <difficult>0</difficult>'
      echo '        <occluded>0</occluded>'
      echo '        <bndbox>'
      echo "            <xmin>$2</xmin>"
      echo "            <ymin>$3</ymin>"
      echo "            <xmax>$4</xmax>"
      echo "            <ymax>$5</ymax>"
      echo '        </bndbox>'
      echo '    </object>'
    done
    echo '</annotation>'
  } >"$xml"
}

# With annotation files: keep their boxes to file a picture as 正确, change them for 错标.
make_picture street_01.jpg yes "$TAG_CAR 60 300 260 400" "$TAG_PERSON 400 220 450 380"
make_picture street_02.jpg yes "$TAG_CAR 330 310 560 420" "$TAG_SIGN 90 180 150 360"
make_picture street_03.jpg yes "$TAG_PERSON 120 230 170 390" "$TAG_PERSON 200 240 245 385" "$TAG_CAR 380 300 600 410"
# Without: filed as 新增 once boxes are drawn.
make_picture street_04.jpg no "$TAG_CAR 100 310 330 420" "$TAG_SIGN 470 170 530 360"
make_picture street_05.jpg no "$TAG_PERSON 280 220 335 385"
# An upper-case extension is listed like the others.
make_picture STREET_06.JPG no "$TAG_CAR 200 300 440 410"
# A tag that no category has: the box loads without a category.
make_picture street_07.jpg yes "unknowntag 250 300 450 410"
echo "sample pictures written to $out"
