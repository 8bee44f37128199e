#!/usr/bin/env bash
# Texts added from files with `velmora run text_add --content @FILE`: kept across runs (each run a new
# process), searched with their references, read in the encodings a file is saved in, refused when wrong.
set -u
source "$(dirname "$0")/check.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME" "$scratch"' EXIT
fixtures=$(dirname "$0")/../fixtures/texts

field() { python3 -c 'import json,sys; v=json.load(sys.stdin)
for k in sys.argv[1:]: v=v[int(k)] if k.isdigit() else v[k]
print(v)' "$@"; }

out=$("$VELMORA" run text_add '{"name":"حافظ"}' --content "@$fixtures/divan_sample.txt")
[[ $(field kind <<<"$out") == poems && $(field units <<<"$out") == 7 ]]; verdict add_divan $? "$out"
out=$("$VELMORA" run text_add '{"name":"قرآن"}' --content @- <"$fixtures/quran_sample.txt")
[[ $(field kind <<<"$out") == quran && $(field units <<<"$out") == 11 ]]; verdict add_quran_from_stdin $? "$out"

# A later run (a new process) lists both and searches them.
out=$("$VELMORA" run texts_list)
[[ $(field 0 name <<<"$out") == حافظ && $(field 1 name <<<"$out") == قرآن ]]; verdict listed_after_restart $? "$out"
out=$("$VELMORA" run text_search '{"collection":"قرآن","value":786,"maxWords":4}')
[[ $(field hits 0 ref <<<"$out") == 1:1 && $(field hits 0 at suraName <<<"$out") == الفاتحة ]]
verdict quran_786_is_the_basmala $? "$out"
out=$("$VELMORA" run chronogram_find '{"collection":"حافظ","year":"۷۹۱"}')
[[ $out == *'"ref":"2:2"'* && $out == *'"text":"خاک مصلی"'* ]]; verdict chronogram_in_divan $? "$out"
out=$("$VELMORA" run text_value '{"collection":"قرآن","ref":"۱:۱"}')
[[ $(field value <<<"$out") == 786 && $(field at suraName <<<"$out") == الفاتحة ]]; verdict verse_value $? "$out"

# A file saved as UTF-16 with its mark or as Windows-1256 is the text its UTF-8 copy is.
python3 - "$fixtures/divan_sample.txt" "$scratch" <<'PY'
import sys
text = open(sys.argv[1], encoding='utf-8').read()
open(sys.argv[2] + '/utf16.txt', 'wb').write(b'\xff\xfe' + text.encode('utf-16-le'))
arabic = 'بسم الله الرحمن الرحيم\nقل هو الله احد\n'
open(sys.argv[2] + '/cp1256.txt', 'wb').write(arabic.encode('cp1256'))
PY
"$VELMORA" run text_add '{"name":"utf16"}' --content "@$scratch/utf16.txt" >/dev/null
want=$("$VELMORA" run text_search '{"collection":"حافظ","from":1,"to":100000,"limit":500}')
got=$("$VELMORA" run text_search '{"collection":"utf16","from":1,"to":100000,"limit":500}')
[[ ${got/\"utf16\"/\"حافظ\"} == "$want" ]]; verdict utf16_file $? "$got"
"$VELMORA" run text_add '{"name":"cp1256"}' --content "@$scratch/cp1256.txt" >/dev/null
out=$("$VELMORA" run text_search '{"collection":"cp1256","value":786,"unit":"verse"}')
[[ $(field hits 0 ref <<<"$out") == 1 ]]; verdict windows_1256_file $? "$out"

# Refusals: a name taken, a file of no text, an empty one, an unknown name; a missing file is io (3).
check name_taken 1 "" "هست" "$VELMORA" run text_add '{"name":" حافظ "}' --content "@$fixtures/quran_sample.txt"
printf '\x00\x01\x02' >"$scratch/binary.bin"
check undecodable 1 "" "" "$VELMORA" run text_add '{"name":"بد"}' --content "@$scratch/binary.bin"
: >"$scratch/empty.txt"
check empty_file 1 "" "واژه" "$VELMORA" run text_add '{"name":"تهی"}' --content "@$scratch/empty.txt"
check unknown_text 1 "" "سعدی" "$VELMORA" run text_search '{"collection":"سعدی","value":786}'
check missing_file 3 "" "" "$VELMORA" run text_add '{"name":"نیست"}' --content "@$scratch/none.txt"
out=$("$VELMORA" run texts_list)
[[ $(field 0 name <<<"$out") == cp1256 && $(field 1 name <<<"$out") == utf16 && $out != *بد* && $out != *تهی* ]]; verdict nothing_refused_kept $? "$out"

check deleted 0 "حافظ" "" "$VELMORA" run text_delete '{"name":"حافظ"}'
check deleted_twice 1 "" "حافظ" "$VELMORA" run text_delete '{"name":"حافظ"}'

finish
