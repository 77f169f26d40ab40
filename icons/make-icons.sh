#!/usr/bin/env bash
# Renders icon.svg into the packaging icons: three PNGs, icon.icns and icon.ico (six PNG images:
# 32, 16, 24, 48, 64 and 256 pixels, in that order). Needs rsvg-convert and png2icns (icnsutils).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { # size, output
  rsvg-convert --width "$1" --height "$1" --format png icon.svg --output "$2"
}

for size in 16 24 32 48 64 128 256 512; do
  render "$size" "$work/$size.png"
done
cp "$work/32.png" 32x32.png
cp "$work/128.png" 128x128.png
cp "$work/256.png" 128x128@2x.png
png2icns icon.icns "$work/16.png" "$work/32.png" "$work/48.png" "$work/128.png" "$work/256.png" "$work/512.png" >/dev/null

# ICO layout: ICONDIR (reserved 0, type 1, count), one 16-byte ICONDIRENTRY per image (width and
# height with 0 for 256, colours 0, reserved 0, planes 1, 32 bits per pixel, size, offset), then
# the images themselves, all little-endian.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
sizes=(32 16 24 48 64 256)
{
  le16 0; le16 1; le16 ${#sizes[@]}
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "$work/$size.png")
    side=$((size == 256 ? 0 : size))
    printf "\\x$(printf %02x $side)\\x$(printf %02x $side)\\x00\\x00"
    le16 1; le16 32; le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for size in "${sizes[@]}"; do
    cat "$work/$size.png"
  done
} >icon.ico
