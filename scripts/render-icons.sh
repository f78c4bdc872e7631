#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG (needs librsvg2-bin). The PNGs are kept
# in the repository so that building never needs the renderer; run this after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../dist/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" com.holmvane.Quillon.svg -o "com.holmvane.Quillon-$size.png"
done
