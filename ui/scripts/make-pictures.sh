#!/usr/bin/env bash
# Draws the two payment placeholders of the support dialog: neutral framed squares that the
# publisher replaces with the real payment codes. Needs ImageMagick and a font with Chinese
# glyphs (fonts-droid-fallback or fonts-noto-cjk).
set -euo pipefail
cd "$(dirname "$0")/../src/assets"

latin=$(fc-match -f '%{file}' 'sans-serif:lang=en')
chinese=$(fc-list ':lang=zh' file | sed -n 's/: *$//p' | sort | head -n 1)
if [[ -z $chinese || ! -f $chinese ]]; then
  echo "make-pictures: no font with Chinese glyphs found" >&2
  exit 1
fi

draw() { # output, size in pixels, frame colour
  local out=$1 size=$2 colour=$3
  local frame=$((size / 24)) inset=$((size / 12))
  convert -size "${size}x${size}" xc:white \
    -fill none -stroke "$colour" -strokewidth "$frame" \
    -draw "rectangle $inset,$inset $((size - inset)),$((size - inset))" \
    -stroke none -fill '#27272a' -gravity center \
    -font "$latin" -pointsize $((size / 10)) -annotate +0-$((size / 12)) 'Payment code' \
    -font "$chinese" -pointsize $((size / 8)) -annotate +0+$((size / 10)) '收款码' \
    -strip -quality 80 -sampling-factor 4:2:0 -interlace none \
    "JPEG:$out"
}

draw we-chat-pay.jpg 828 '#18c964'
draw ali-pay.jpg 1200 '#006fee'
