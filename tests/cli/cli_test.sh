#!/usr/bin/env bash
# `velmora run` end to end: output bytes, exit codes and the batch stream.
set -u
source "$(dirname "$0")/check.sh"

check version 0 $'Velmora 0.1.0\n' "" "$VELMORA" --version
# The rejection texts are the table's (tests/app); they pass through to stderr, and the exit status tells the
# class of the rejection's code: 1 input refused, 2 wrong call, 3 file system or network, 4 internal. One row
# per code a single run can meet (too_deep and internal below; not_loaded never reaches the exit, as a run
# loads the word list first, so exit_status_test.cpp holds the whole table).
check unknown_command 2 "" "Command calc_abjad9 not found" "$VELMORA" run calc_abjad9 '{"target":-1}'  # not_found
check wrong_kind 2 "" "invalid args \`input\`" "$VELMORA" run calc_jafr '{"input":5}'                # bad_argument
check refused_input 1 "" "یک عدد یا واژه وارد کن." "$VELMORA" run wafq '{"input":" "}'                # invalid_input
check too_large 1 "" "بلندتر از 1000 بایت" "$VELMORA" run history_add "{\"tab\":\"jafr\",\"input\":\"$(printf '%01001d' 0)\"}"
check io_failure 3 "" "" env XDG_DATA_HOME=/proc/version "$VELMORA" run save_text '{"filename":"a","content":"b"}'
# network: the download goes through a proxy on a loopback port where nothing listens, so it fails at once
# and nothing leaves the machine.
check network_failure 3 "" "همه میرور" env -u no_proxy -u NO_PROXY https_proxy=http://127.0.0.1:9 \
  HTTPS_PROXY=http://127.0.0.1:9 ALL_PROXY=http://127.0.0.1:9 "$VELMORA" run dl_fetch '{"key":"conceptnet_fa"}'
check bad_json 2 "" "not valid JSON" "$VELMORA" run tahlil_riyazi '{input:'
check blank_analysis 0 "" "" "$VELMORA" run tahlil_riyazi '{"input":"  "}'

# A text result is printed exactly as returned: no line feed of our own after it.
report=$("$VELMORA" run tahlil_riyazi '{"input":"محمد"}'; printf x)
[[ $report == $'\n━━━ فاز ۹: تحلیل ریاضی ━━━\n\n'* && $report == *$'\n'x ]] && echo "ok exact_report" || { echo "FAIL exact_report"; failures=$((failures+1)); }

# Persian and Arabic-Indic digits are the same number as ASCII ones, byte for byte.
ascii=$("$VELMORA" run calc_jafr '{"input":"3135"}'; printf x)
for digits in '۳۱۳۵' '٣١٣٥' '۳1٣5'; do
  other=$("$VELMORA" run calc_jafr "{\"input\":\"$digits\"}"; printf x)
  [[ $other == "$ascii" && $ascii == 'عدد: 3135'* ]] && echo "ok jafr_digits $digits" || { echo "FAIL jafr_digits $digits"; failures=$((failures+1)); }
done

# A structured result is one line of compact JSON.
breakdown=$("$VELMORA" run letter_breakdown '{"input":"محمد"}'; printf x)
json=${breakdown%$'\nx'}
[[ $breakdown == *$'\nx' && $json != *$'\n'* && $json == '{'*'"normalized":"محمد"'*'{"key":"kabir","letters":"صب","name":"ابجد کبیر","total":92}'*'}' ]] \
  && echo "ok breakdown_json" || { echo "FAIL breakdown_json [$breakdown]"; failures=$((failures+1)); }

batch=$(printf '%s\n' '{"cmd":"calc_jafr","args":{"input":"1"}}' 'not json' '{"cmd":"nope","args":{}}' | "$VELMORA" run --batch)
lines=$(printf '%s\n' "$batch" | wc -l)
[[ $lines == 3 ]] || { echo "FAIL batch_lines: $lines"; failures=$((failures+1)); }
[[ $(sed -n 1p <<<"$batch") == '{"ok":true,"value":'* ]] || { echo "FAIL batch_ok"; failures=$((failures+1)); }
[[ $(sed -n 3p <<<"$batch") == '{"ok":false,"code":"not_found","error":"Command nope not found"}' ]] || { echo "FAIL batch_error"; failures=$((failures+1)); }
# Blank lines are passed over, and a last line without its newline is still answered.
batch=$(printf '%s\n\n  \n%s' '{"cmd":"calc_jafr","args":{"input":"1"}}' '{"cmd":"nope","args":{}}' | "$VELMORA" run --batch)
[[ $(printf '%s\n' "$batch" | wc -l) == 2 && $(sed -n 2p <<<"$batch") == '{"ok":false,"code":"not_found",'* ]] \
  || { echo "FAIL batch_last_line: $batch"; failures=$((failures+1)); }

# Deep JSON is refused while parsing (it used to overflow the stack), and a batch answers the lines after it.
deep=$(printf '%*s' 100000 '' | tr ' ' '[')
check deep_json 2 "" "256" "$VELMORA" run calc_jafr "{\"input\":\"1\",\"x\":$deep}"
deep=$(printf '%*s' 300000 '' | tr ' ' '[')$(printf '%*s' 300000 '' | tr ' ' ']')
batch=$(printf '%s\n' "{\"cmd\":\"calc_jafr\",\"args\":{\"input\":\"1\",\"x\":$deep}}" '{"cmd":"calc_jafr","args":{"input":"1"}}' \
  | "$VELMORA" run --batch)
[[ $(sed -n 1p <<<"$batch") == '{"ok":false,"code":"too_deep","error":"'*256* ]] || { echo "FAIL batch_deep_json"; failures=$((failures+1)); }
[[ $(sed -n 2p <<<"$batch") == '{"ok":true,"value":'* ]] || { echo "FAIL batch_after_deep_json"; failures=$((failures+1)); }

# A text over its command's bound is refused here as in the window, browser mode and the web edition.
long=$(printf '%*s' 2097152 '')
batch=$(printf '{"cmd":"calc_jafr","args":{"input":"%s"}}\n' "$long" | "$VELMORA" run --batch)
[[ $batch == '{"ok":false,"code":"too_large",'* ]] || { echo "FAIL batch_long_text: ${batch:0:200}"; failures=$((failures+1)); }

# Structured results: compact JSON for JSON rows, CSV for the comparison table.
check number_letters 0 $'{"letters":"غذفو","number":1786}\n' "" "$VELMORA" run number_to_letters '{"input":"۱۷۸۶"}'
check number_letters_word 0 $'{"letters":"صب","number":92}\n' "" "$VELMORA" run number_to_letters '{"input":"محمد"}'
check number_letters_blank 1 "" "یک عدد یا واژه وارد کن." "$VELMORA" run number_to_letters '{"input":" "}'
wafq=$("$VELMORA" run wafq '{"input":"محمد"}')
[[ $wafq == '{"letters":"صب","number":92,"squares":[{"error":'*'"cells":[[22,25,30,15],[29,16,21,26],[17,32,23,20],[24,19,18,31]]'* ]] \
  && echo "ok wafq_json" || { echo "FAIL wafq_json [$wafq]"; failures=$((failures+1)); }

# The CSV opens in a real CSV reader and holds the same values as the table.
words_file=$(mktemp)
printf '%s\n' 'محمد' 'علی, "ولی"' '' 'بسم الله الرحمن الرحیم' > "$words_file"
args=$(python3 -c 'import json,sys; print(json.dumps({"input": open(sys.argv[1], encoding="utf-8").read()}))' "$words_file")
if "$VELMORA" run compare_words "$args" > "$words_file.csv" && python3 - "$words_file.csv" <<'PY'
import csv, sys
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f))
assert rows[0] == ['متن', 'ابجد کبیر', 'ابجد وضعی', 'ابتث', 'اهطم', 'ایقغ', 'اویلمنع', 'ابجد مغربی', 'تعداد حروف', 'ریشه رقمی'], rows[0]
assert [r[0] for r in rows[1:]] == ['محمد', 'علی, "ولی"', 'بسم الله الرحمن الرحیم'], rows
assert (rows[1][1], rows[1][2], rows[1][7], rows[1][8], rows[1][9]) == ('92', '38', '92', '4', '2'), rows[1]
assert rows[3][1] == '786' and rows[3][7] == '1026', rows[3]
assert open(sys.argv[1], 'rb').read().startswith(b'\xef\xbb\xbf')
PY
then echo "ok compare_csv"; else echo "FAIL compare_csv"; failures=$((failures+1)); fi
rm -f "$words_file" "$words_file.csv"

# History lives in the data folder, so separate runs share it.
"$VELMORA" run history_add '{"tab":"jafr","input":"92"}' >/dev/null 2>&1
"$VELMORA" run history_add '{"tab":"jafr","input":"علی"}' >/dev/null 2>&1
check history_list 0 $'علی\n92\n' "" "$VELMORA" run history_list '{"tab":"jafr"}'
check history_bad_tab 2 "" "نام زبانه نامعتبر است" "$VELMORA" run history_list '{"tab":"a/b"}'

# The error boundary: a body that runs out of memory answers an internal-error text instead of aborting.
# Under a virtual-memory limit just above what a small report needs, a huge report cannot be built.
# (Sanitizer builds reserve terabytes of address space and cannot start under any such limit: skipped.)
OOM_TEXT="خطای داخلی: حافظه کافی نیست"
limit=""
for kb in 32768 40960 49152 57344 65536 81920; do
  if (ulimit -v "$kb"; "$VELMORA" run calc_abjad '{"input":"محمد"}' >/dev/null 2>&1); then limit=$((kb + 8192)); break; fi
done
if [[ -z $limit ]]; then
  echo "skip out_of_memory: the program cannot start under a memory limit (sanitizer build?)"
else
  big_word=$(printf 'محمد%.0s' $(seq 15000))  # 60,000 letters, within one command-line argument
  check out_of_memory_single 4 "" "$OOM_TEXT" bash -c 'ulimit -v "$1"; exec "$2" run calc_abjad "{\"input\":\"$3\"}"' _ "$limit" "$VELMORA" "$big_word"
  # A batch answers the failing line with {"ok":false,...} and keeps answering the lines after it.
  oom_batch=$(printf '%s\n' "{\"cmd\":\"calc_abjad\",\"args\":{\"input\":\"$big_word\"}}" '{"cmd":"calc_jafr","args":{"input":"3135"}}' |
              bash -c 'ulimit -v "$1"; exec "$2" run --batch' _ "$limit" "$VELMORA"; printf '|%d' $?)
  [[ ${oom_batch##*|} == 0 ]] || { echo "FAIL out_of_memory_batch: exit ${oom_batch##*|}"; failures=$((failures+1)); }
  oom_batch=${oom_batch%|*}
  [[ $(sed -n 1p <<<"$oom_batch") == "{\"ok\":false,\"code\":\"internal\",\"error\":\"$OOM_TEXT\"}" ]] || { echo "FAIL out_of_memory_batch_line"; failures=$((failures+1)); }
  [[ $(sed -n 2p <<<"$oom_batch") == '{"ok":true,"value":"عدد: 3135'* ]] && echo "ok out_of_memory_batch" || { echo "FAIL out_of_memory_batch_next_line"; failures=$((failures+1)); }
  # A request line longer than the memory left, which reading it alone would exhaust: the same answer.
  huge=$(yes 'خاک مصلی' | head -c 12000000 | tr '\n' ' ')
  oom_batch=$(printf '%s\n' "{\"cmd\":\"chronogram_find\",\"args\":{\"text\":\"$huge\",\"year\":\"791\"}}" '{"cmd":"calc_jafr","args":{"input":"3135"}}' |
              bash -c 'ulimit -v "$1"; exec "$2" run --batch' _ "$limit" "$VELMORA"; printf '|%d' $?)
  [[ ${oom_batch##*|} == 0 && $(sed -n 1p <<<"${oom_batch%|*}") == "{\"ok\":false,\"code\":\"internal\",\"error\":\"$OOM_TEXT\"}" &&
     $(sed -n 2p <<<"${oom_batch%|*}") == '{"ok":true,"value":"عدد: 3135'* ]] \
    && echo "ok out_of_memory_long_line" || { echo "FAIL out_of_memory_long_line: ${oom_batch:0:300}"; failures=$((failures+1)); }
fi

# A script reads the answer alone: the loader's lines reach standard error only when asked for.
quiet_err=$("$VELMORA" run export_txt '{"input":"محمد"}' 2>&1 >/dev/null)
[[ -z $quiet_err ]] && echo "ok quiet_run" || { echo "FAIL quiet_run [$quiet_err]"; failures=$((failures+1)); }
verbose_err=$(VELMORA_VERBOSE=1 "$VELMORA" run export_txt '{"input":"محمد"}' 2>&1 >/dev/null)
[[ $verbose_err == *"[dict-v2]"* ]] && echo "ok verbose_run" || { echo "FAIL verbose_run [$verbose_err]"; failures=$((failures+1)); }

# What a killed save left is removed when the program next starts; a fresh one may be another save's.
exports=$("$VELMORA" run exports_dir)
head -c 6000000 /dev/zero >"$exports/.velmora-00000000deadbeef.tmp"
touch -d '3 hours ago' "$exports/.velmora-00000000deadbeef.tmp"
head -c 10 /dev/zero >"$exports/.velmora-00000000cafef00d.tmp"
"$VELMORA" run exports_dir >/dev/null
[[ ! -e $exports/.velmora-00000000deadbeef.tmp && -e $exports/.velmora-00000000cafef00d.tmp ]] \
  && echo "ok stale_temporary" || { echo "FAIL stale_temporary"; failures=$((failures+1)); }

# No cell of a saved table runs as a formula in a spreadsheet.
table=$("$VELMORA" run compare_words '{"input":"=1+1\n=HYPERLINK(\"http://x.example\",\"محمد\")\nعلی"}')
[[ $table == *$'\r\n"\'=1+1",'* && $table == *$'\r\n"\'=HYPERLINK(""http://x.example"",""محمد"")",'* && $table == *$'\r\nعلی,110,'* ]] \
  && echo "ok csv_formulas" || { echo "FAIL csv_formulas [$table]"; failures=$((failures+1)); }

# A chronogram read as a year: 791 AH runs from late 1388 to late 1389 (Julian) and over 767–768 SH.
chrono=$("$VELMORA" run chronogram_value '{"input":"خاک مصلی"}')
[[ $chrono == *'"letters":791'* && $chrono == *'"calendar":"solar","first":{"day":19,"month":10,"monthName":"دی","year":767}'* \
   && $chrono == *'"last":{"day":19,"julian":true,"month":12,"monthName":"دسامبر","year":1389}'* ]] \
  && echo "ok chronogram_value" || { echo "FAIL chronogram_value [$chrono]"; failures=$((failures+1)); }
check chronogram_huge_year 1 "" "بسیار بزرگ" "$VELMORA" run chronogram_find '{"text":"خاک مصلی","year":"۱۲۳۴۵۶۷۸۹۰۱۲۳۴۵۶۷۸۹۰۱"}'

finish
