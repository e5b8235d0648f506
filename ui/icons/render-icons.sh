#!/bin/sh
# Renders the icon from its SVG source, once, into the images that are checked in: PNG
# files for the desktop's icon theme, and the same pixels as raw 32-bit BGRA (Qt's ARGB32
# on a little-endian machine), which the program reads at start without an image decoder.
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -eu
cd "$(dirname "$0")"
for size in 16 24 32 48 64 72 96 128; do
  rsvg-convert -w "$size" -h "$size" pelmora.svg -o "pelmora-$size.png"
  convert "pelmora-$size.png" -depth 8 "BGRA:pelmora-$size.bgra"
done
