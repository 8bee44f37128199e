#!/usr/bin/env bash
# `velmora run COMMAND --KEY @FILE`: a text argument from a file, standard input or the word itself.
set -u
source "$(dirname "$0")/check.sh"
texts=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME" "$texts"' EXIT

as_json() { python3 -c 'import json,sys; print(json.dumps({sys.argv[1]: open(sys.argv[2], encoding="utf-8").read()}))' "$@"; }

# Every form hands the command the same text as the JSON object does: the same answer, byte for byte.
printf '%s\n' 'محمد' 'علی, "ولی"' '' 'بسم الله الرحمن الرحیم' >"$texts/words.txt"
{ printf '\xef\xbb\xbf'; cat "$texts/words.txt"; } >"$texts/bom.txt"
want=$("$VELMORA" run compare_words "$(as_json input "$texts/words.txt")"; printf x)
[[ $want == *$'\r\nبسم الله الرحمن الرحیم,786,'* ]]; verdict compare_reference $? "$want"
for form in file byte_order_mark stdin_pipe stdin_redirect process_substitution literal; do
  case $form in
    file) got=$("$VELMORA" run compare_words --input "@$texts/words.txt"; printf x) ;;
    byte_order_mark) got=$("$VELMORA" run compare_words --input "@$texts/bom.txt"; printf x) ;;
    stdin_pipe) got=$(cat "$texts/bom.txt" | "$VELMORA" run compare_words --input @-; printf x) ;;
    stdin_redirect) got=$("$VELMORA" run compare_words --input @- <"$texts/words.txt"; printf x) ;;
    process_substitution) got=$("$VELMORA" run compare_words --input @<(cat "$texts/words.txt"); printf x) ;;
    literal) got=$("$VELMORA" run compare_words --input "$(cat "$texts/words.txt")"$'\n'; printf x) ;;
  esac
  [[ $got == "$want" ]]; verdict "text_$form" $? "$got"
done

# The options join the JSON object's other keys; a poem's chronogram is found as with the text inside it.
poem=$(dirname "$0")/../fixtures/chronogram/poem.txt
want=$("$VELMORA" run chronogram_find "$(as_json text "$poem" | sed 's/}$/,"year":"791"}/')")
got=$("$VELMORA" run chronogram_find '{"year":"791"}' --text "@$poem")
[[ $got == "$want" && $got == *'"text":"خاک مصلی","value":791'* ]]; verdict text_beside_json $? "$got"
# Two text options at once; the saved file holds the given file's bytes exactly.
saved=$("$VELMORA" run save_text --filename 'شعر' --content "@$poem")
cmp -s "$saved" "$poem"; verdict two_text_options $? "$saved"

# A file is read as it was saved, as the window and the browser read one: UTF-16 with its byte-order mark
# and Windows-1256 give the answer the UTF-8 file gives.
# (Windows-1256 has no Persian ی, so its sample says the basmala with the Arabic ي.)
python3 - "$texts" <<'PY'
import sys
folder = sys.argv[1]
text = open(folder + '/words.txt', encoding='utf-8').read()
open(folder + '/utf16.txt', 'wb').write(b'\xff\xfe' + text.encode('utf-16-le'))
open(folder + '/utf16-utf8.txt', 'w', encoding='utf-8').write(text)
arabic = 'محمد\nگل و بلبل\nبسم الله الرحمن الرحيم\n'
open(folder + '/cp1256.txt', 'wb').write(arabic.encode('cp1256'))
open(folder + '/cp1256-utf8.txt', 'w', encoding='utf-8').write(arabic)
PY
for encoding in utf16 cp1256; do
  want=$("$VELMORA" run compare_words --input "@$texts/$encoding-utf8.txt"; printf x)
  got=$("$VELMORA" run compare_words --input "@$texts/$encoding.txt"; printf x)
  [[ $got == "$want" && $got == *'786'* ]]; verdict "encoding_$encoding" $? "$got"
done
verbose_err=$(VELMORA_VERBOSE=1 "$VELMORA" run compare_words --input @- <"$texts/cp1256.txt" 2>&1 >/dev/null)
[[ $verbose_err == *"--input: standard input read as Windows-1256"* ]]; verdict encoding_told $? "$verbose_err"

# A file that cannot be read is a file-system failure, told in Persian; bytes that are no text in any of
# those encodings, and a typed value that is not UTF-8, are refused input.
printf '\211PNG\r\n\032\n\000\000' >"$texts/picture.png"
check missing_file 3 "" "فایل «$texts/absent.txt» خوانده نشد: چنین فایلی نیست" \
  "$VELMORA" run compare_words --input "@$texts/absent.txt"
check folder 3 "" "خوانده نشد: این نام یک پوشه است" "$VELMORA" run compare_words --input "@$texts"
check not_a_text 1 "" "فایل «$texts/picture.png»: این پرونده متن نیست" \
  "$VELMORA" run compare_words --input "@$texts/picture.png"
check not_a_text_stdin 1 "" "ورودی استاندارد: این پرونده متن نیست" "$VELMORA" run compare_words --input @- <"$texts/picture.png"
check typed_not_utf8 1 "" "این متن UTF-8 نیست" "$VELMORA" run compare_words --input "$(printf 'caf\xe9')"

# Wrong calls are told apart before any file is read, so each answers 2 even beside a missing file.
missing="@$texts/absent.txt"
check unknown_key 2 "" "compare_words has no argument «words»; its text arguments: input" \
  "$VELMORA" run compare_words --input "$missing" --words a
check number_key 2 "" "«maxWords» of chronogram_find is not a text argument" \
  "$VELMORA" run chronogram_find --text "$missing" --maxWords 3
check choice_key 2 "" "«calendar» of chronogram_find is not a text argument" \
  "$VELMORA" run chronogram_find --text "$missing" --calendar solar
check rules_key 2 "" "«rules» of compare_words is not a text argument" \
  "$VELMORA" run compare_words --input "$missing" --rules urdu
check no_text_keys 2 "" "exports_dir has no argument «input»; its text arguments: none" \
  "$VELMORA" run exports_dir --input "$missing"
check unknown_command 2 "" "Command compare_word not found" "$VELMORA" run compare_word --input "$missing"
check key_in_json_too 2 "" "«input» is given both in the JSON object and as --input" \
  "$VELMORA" run compare_words '{"input":"علی"}' --input "$missing"
check key_twice 2 "" "--input is given twice" "$VELMORA" run compare_words --input "$missing" --input a
check stdin_twice 2 "" "standard input (@-) can be read for one argument only" \
  "$VELMORA" run save_text --filename @- --content @- </dev/null
check no_value 2 "" "--input needs a value" "$VELMORA" run compare_words --input
check two_json_objects 2 "" "at most one JSON argument object" "$VELMORA" run compare_words '{}' '{}'
check json_not_object 2 "" "must be an object" "$VELMORA" run compare_words '["x"]' --input a

# A word list of a megabyte, far past what one command-line argument may hold (128 KiB): every line's values
# arrive as the batch stream computes them, through a regular file and through a pipe alike.
python3 - "$texts/list.txt" "$texts/list.jsonl" <<'PY'
import json, sys
words = ['محمد', 'علی', 'فاطمه', 'بسم الله الرحمن الرحیم']
lines = [' '.join(['بسم الله الرحمن الرحیم'] * 4 + ['الله الله', words[i % 4], str(i)]) for i in range(5000)]
text = '\n'.join(lines) + '\n'
assert 1_000_000 <= len(text.encode()) < 1 << 20, len(text.encode())
open(sys.argv[1], 'w', encoding='utf-8').write(text)
open(sys.argv[2], 'w', encoding='utf-8').write(json.dumps({'cmd': 'compare_words', 'args': {'input': text}}) + '\n')
PY
"$VELMORA" run compare_words --input "@$texts/list.txt" >"$texts/list.csv"
verdict megabyte_list_exit $?
"$VELMORA" run --batch <"$texts/list.jsonl" >"$texts/list.json"
python3 - "$texts/list.csv" "$texts/list.json" <<'PY'
import csv, json, sys
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f))
table = json.load(open(sys.argv[2], encoding='utf-8'))['value']
assert rows[0] == table['columns'], rows[0]
assert len(rows) == 5001 and len(table['rows']) == 5000, (len(rows), len(table['rows']))
assert [r[1:] for r in rows[1:]] == [[str(v) for v in r[1:]] for r in table['rows']]
assert [r[0] for r in rows[1:]] == [r[0] for r in table['rows']]
# The basmala four times (786 each) and الله twice (66 each), a word of known value and a number.
assert [int(r[1]) - 4 * 786 - 2 * 66 for r in rows[1:5]] == [92, 110, 135, 786], rows[1:5]
PY
verdict megabyte_list $?
[[ -s $texts/list.csv ]] && cat "$texts/list.txt" | "$VELMORA" run compare_words --input @- | cmp -s - "$texts/list.csv"
verdict megabyte_list_pipe $?
# A file is held to its command's bound like any other text: one byte past it is refused input.
{ head -c $((1 << 20)) /dev/zero | tr '\0' x; printf x; } >"$texts/over.txt"
check over_the_bound 1 "" "«input» بلندتر از 1 مگابایت" "$VELMORA" run compare_words --input "@$texts/over.txt"

finish
