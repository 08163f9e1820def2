#!/usr/bin/env bash
# Renders the program's icon at the sizes of the hicolor theme (needs rsvg-convert, package
# librsvg2-bin). The small sizes come from a drawing of their own, laid on the pixel grid.
set -euo pipefail
icons="$(cd "$(dirname "$0")/../data/desktop/icons" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
  source="$icons/quillmere.svg"
  [ "$size" -le 16 ] && source="$icons/quillmere-16.svg"
  rsvg-convert --width "$size" --height "$size" "$source" --output "$icons/quillmere-$size.png"
done
# The commands' pictures, which stand in where the desktop has no icon theme: rendered, since
# Qt reads SVG only through a plugin a minimal desktop may lack.
commands="$(cd "$(dirname "$0")/../app/icons" && pwd)"
for source in "$commands"/*.svg; do
  for size in 16 22 24 32 48; do
    rsvg-convert --width "$size" --height "$size" "$source" --output "${source%.svg}-$size.png"
  done
done
