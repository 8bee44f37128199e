#!/usr/bin/env bash
# Renders the committed PNG icons from velmora.svg (run again after changing it; needs rsvg-convert).
# The maskable one fills the whole square with the tile's violet and shrinks the drawing into the central
# circle (80% of the width) that every launcher's mask keeps, so no mask cuts the ball or its stand.
set -euo pipefail
cd "$(dirname "$0")"

for size in 32 128 192 256 512; do
  rsvg-convert --width "$size" --height "$size" velmora.svg --output "velmora-$size.png"
done

tile='<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#tile)"/>'
grep -qF "$tile" velmora.svg || { echo "render-pngs.sh: velmora.svg no longer has its tile as $tile" >&2; exit 1; }
sed -e "s|$tile|<rect width=\"256\" height=\"256\" fill=\"url(#tile)\"/><g transform=\"translate(128 128) scale(0.85) translate(-128 -128)\">|" \
    -e 's|</svg>|</g></svg>|' velmora.svg |
  rsvg-convert --width 512 --height 512 --output velmora-maskable-512.png
