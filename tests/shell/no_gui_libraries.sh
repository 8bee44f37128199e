#!/bin/sh
# Fails when the command-line program links a library only the window, browser mode or downloads need:
# `run` must start without GTK/WebKit, the HTTP server, or libcurl and its TLS libraries.
libraries=$(ldd "$1") || { echo "ldd failed on $1"; exit 1; }
if printf '%s\n' "$libraries" | grep -Ei 'gtk|gdk|webkit|javascriptcore|soup'; then
  echo "$1 links the GUI libraries above"
  exit 1
fi
if printf '%s\n' "$libraries" | grep -Ei 'libcurl|libssl|libcrypto|libcpp-httplib'; then
  echo "$1 links the network libraries above (libcurl is opened on the first download; serving is velmora-serve's)"
  exit 1
fi
echo "$1 links no GUI or network library"
