#!/usr/bin/env bash
# The Debian package end to end: made with CPack from this build tree, its file list and control fields
# checked, lintian and AppStream run over it, then unpacked into a temporary root and run from there.
set -u
BUILD=$1 APP_ID=$2 WITH_WINDOW=$3
work=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures+1)); }
pass() { echo "ok $*"; }

if ! cpack --config "$BUILD/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; echo "FAIL cpack"; exit 1
fi
version=$("$BUILD/velmora" --version | cut -d' ' -f2)
deb="$work/out/velmora_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { echo "FAIL no $deb among: $(ls "$work/out")"; exit 1; }
pass "built $(basename "$deb")"

# --- What the package holds: exactly these files, nothing else (no test programs, nothing outside /usr).
expected=(
  /usr/bin/velmora
  /usr/libexec/velmora/velmora-serve
  /usr/share/applications/velmora.desktop
  /usr/share/bash-completion/completions/velmora
  /usr/share/doc/velmora/changelog.gz
  /usr/share/doc/velmora/copyright
  /usr/share/icons/hicolor/128x128/apps/velmora.png
  /usr/share/icons/hicolor/256x256/apps/velmora.png
  /usr/share/icons/hicolor/32x32/apps/velmora.png
  /usr/share/icons/hicolor/scalable/apps/velmora.svg
  /usr/share/man/man1/velmora.1.gz
  "/usr/share/metainfo/$APP_ID.metainfo.xml"
  /usr/share/velmora/data/antonyms.json
  /usr/share/velmora/data/common-words.txt
  /usr/share/velmora/data/synonyms.json
  /usr/share/velmora/data/words.txt
)
[[ $WITH_WINDOW == 1 ]] && expected+=(/usr/libexec/velmora/velmora-window)
dpkg -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/files"
if diff <(printf '%s\n' "${expected[@]}" | sort) "$work/files"; then pass "file list"; else fail "file list (< wanted, > found)"; fi

depends=$(dpkg-deb -f "$deb" Depends)
# libc6 only comes from dpkg-shlibdeps; libcurl4 is declared because the downloader opens it at run time.
for package in libc6 libicu libstdc++6 libcurl4; do
  [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
[[ $WITH_WINDOW == 1 && $depends != *libwebkit2gtk-4.1-0* ]] && fail "Depends lacks WebKitGTK: $depends"
pass "Depends: $depends"

if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error"
else
  fail "lintian:"; cat "$work/lintian.log"
fi

root="$work/root"
dpkg -x "$deb" "$root"
if appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1; then
  pass "appstream"
else
  fail "appstream:"; cat "$work/appstream.log"
fi

# The program's own licence, as machines read it: the copyright file's first stanza and the AppStream entry.
if awk '/^Files: \*$/ { own = 1 } own && /^License:/ { print; exit }' "$root/usr/share/doc/velmora/copyright" |
    grep -qx 'License: GPL-3.0-or-later' &&
   grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/usr/share/metainfo/$APP_ID.metainfo.xml"; then
  pass "licence GPL-3.0-or-later"
else
  fail "licence: not GPL-3.0-or-later in the copyright file or the AppStream entry"
fi

# --- The unpacked programs, run from the temporary root.
velmora="$root/usr/bin/velmora"
[[ $("$velmora" --version) == "$("$BUILD/velmora" --version)" ]] && pass "--version" || fail "--version"

export XDG_DATA_HOME="$work/unpacked-home"
"$velmora" run calc_jafr '{"input":"786"}' >"$work/jafr.unpacked" 2>/dev/null || fail "calc_jafr exit $?"
XDG_DATA_HOME="$work/build-home" "$BUILD/velmora" run calc_jafr '{"input":"786"}' >"$work/jafr.build" 2>/dev/null
[[ -s $work/jafr.build ]] && cmp -s "$work/jafr.unpacked" "$work/jafr.build" && pass "calc_jafr" || fail "calc_jafr differs"

# The first load seeds the fresh data folder from the unpacked tree. Its word list is cut down first, so
# a copy from anywhere else (the build tree, an installed package) cannot pass for it.
seed="$root/usr/share/velmora/data"
cmp -s "$seed/words.txt" "$BUILD/resources/data/words.txt" || fail "packaged words.txt differs from the build's"
head -n 500 "$BUILD/resources/data/words.txt" >"$seed/words.txt"
loaded=$("$velmora" run load_dictionary_v2 2>"$work/load.log")
data="$XDG_DATA_HOME/$APP_ID"
for file in words.txt synonyms.json antonyms.json; do
  cmp -s "$seed/$file" "$data/$file" || fail "load_dictionary_v2 did not seed $file from the unpacked tree"
done
mkdir -p "$work/compare-home/$APP_ID" && cp "$data/words.txt" "$work/compare-home/$APP_ID/"
wanted=$(XDG_DATA_HOME="$work/compare-home" "$BUILD/velmora" run load_dictionary_v2 2>/dev/null)
[[ -n $loaded && $loaded == "$wanted" ]] && pass "load_dictionary_v2: $loaded" || fail "load_dictionary_v2 [$loaded] [$wanted]"

# Browser mode: `velmora serve` finds its server program, and the server finds the same seed data.
export XDG_DATA_HOME="$work/serve-home"
"$velmora" serve --port 0 >"$work/serve.out" 2>"$work/serve.log" &
server=$!
for _ in $(seq 100); do [[ -s $work/serve.out ]] && break; sleep 0.1; done
address=$(head -n 1 "$work/serve.out")
if [[ $address =~ ^http://127\.0\.0\.1:([0-9]+)/#token=(.+)$ ]]; then
  port=${BASH_REMATCH[1]} token=${BASH_REMATCH[2]}
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf '%s\r\n' "POST /invoke/load_dictionary_v2 HTTP/1.1" "Host: 127.0.0.1:$port" "X-Velmora-Token: $token" \
    "Content-Type: application/json" "Content-Length: 2" "Connection: close" "" >&3
  printf '{}' >&3
  answer=$(timeout 60 cat <&3)
  exec 3<&-
  served_words="$XDG_DATA_HOME/$APP_ID/words.txt"
  [[ $answer == *"{\"ok\":true,\"value\":\"$loaded\"}"* ]] && cmp -s "$seed/words.txt" "$served_words" \
    && pass "serve: load_dictionary_v2" || fail "serve answered: $answer"
else
  fail "serve printed [$address]: $(cat "$work/serve.log")"
fi
kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; server=

# The window program is found too; without a display it says so itself.
if [[ $WITH_WINDOW == 1 ]]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$velmora" >/dev/null 2>"$work/window.log"
  grep -q "cannot open the window" "$work/window.log" && pass "window program found" || fail "window: $(cat "$work/window.log")"
fi

# --- Manual page and completion.
failures_before=$failures
man_page="$root/usr/share/man/man1/velmora.1.gz"
man_warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >"$work/man.txt")
[[ -z $man_warnings ]] || fail "man warnings: $man_warnings"
for section in SYNOPSIS COMMANDS "EXIT STATUS" FILES; do
  grep -q "^$section" "$work/man.txt" || fail "man page lacks $section"
done
grep -q -- "--batch" "$work/man.txt" || fail "man page lacks --batch"
grep -q "$APP_ID" "$work/man.txt" || fail "man page lacks the data folder"
commands=$("$velmora" --help | sed -n '/^Commands:/,$p' | awk 'NR > 1 { print $1 }')
[[ $(wc -l <<<"$commands") -ge 19 ]] || fail "help lists too few commands"
for command in $commands; do
  # A short name shares its line with the start of its description.
  grep -qE "^       $command( |$)" "$work/man.txt" || fail "man page lacks the command $command"
done
((failures == failures_before)) && pass "man page"
failures_before=$failures

completions() {  # the words typed so far, the last one being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _velmora; echo "${COMPREPLY[*]}"' \
    _ "$root/usr/share/bash-completion/completions/velmora" "$@"
}
[[ $(completions velmora se) == serve ]] || fail "completion of se: [$(completions velmora se)]"
[[ $(completions velmora run calc_j) == calc_jafr ]] || fail "completion of calc_j: [$(completions velmora run calc_j)]"
[[ $(completions velmora run --b) == --batch ]] || fail "completion of --b"
[[ $(completions velmora run "" | wc -w) == $(($(wc -l <<<"$commands") + 1)) ]] || fail "completion lists every command"
[[ -z $(completions velmora serve --port "") ]] || fail "completion after --port"
((failures == failures_before)) && pass "bash completion"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
exit $((failures > 0))
