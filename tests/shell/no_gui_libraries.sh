#!/bin/sh
# Fails when the command-line program links a GUI library: `run` and `serve` must start without them.
libraries=$(ldd "$1") || { echo "ldd failed on $1"; exit 1; }
if printf '%s\n' "$libraries" | grep -Ei 'gtk|gdk|webkit|javascriptcore|soup'; then
  echo "$1 links the GUI libraries above"
  exit 1
fi
echo "$1 links no GUI library"
