#!/usr/bin/env bash
# Takes the README's screenshots of the real desktop window (light and dark, 1100 × 800) under Xvfb,
# showing the calculation report of محمد. Needs xdotool and imagemagick's import.
# Usage: tests/e2e/take-window-screenshots.sh [BUILD_DIR]   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
mkdir -p "$out"
display=:${VELMORA_SHOT_DISPLAY:-97}

Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp &
xvfb=$!
xdg=$(mktemp -d)
cleanup() { kill "${win:-}" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$xdg"; }
trap cleanup EXIT
export DISPLAY=$display XDG_DATA_HOME=$xdg
sleep 1
# With the Arabic letters on the keyboard map, xdotool needs no spare key to type them.
setxkbmap -layout us,ara

for scheme in light dark; do
  theme=Adwaita
  [ "$scheme" = dark ] && theme=Adwaita:dark
  # Without compositing the page is drawn where import can read it.
  GTK_THEME=$theme WEBKIT_DISABLE_COMPOSITING_MODE=1 "$build/velmora-window" &
  win=$!
  id=$(xdotool search --sync --onlyvisible --name 'ابجد و جفر' | head -n1)
  sleep "${VELMORA_SHOT_WAIT:-15}"  # the page and its font load; slow on a busy machine
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Places in the page at 1100 × 800, measured in Chromium: the calculation tab, then its field.
  xdotool mousemove --window "$id" 968 89 click 1
  sleep 1
  xdotool mousemove --window "$id" 550 204 click 1
  # One key at a time, slowly: the page may still be busy with the previous key on a loaded machine.
  for key in Arabic_meem Arabic_hah Arabic_meem Arabic_dal Return; do
    xdotool key "$key"
    sleep 0.7
  done
  sleep 4
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/velmora-$scheme.png"
  kill "$win"
  wait "$win" 2>/dev/null || true
  win=
done
echo "saved $out/velmora-light.png and $out/velmora-dark.png"
