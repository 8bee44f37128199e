#!/usr/bin/env bash
# `velmora run` end to end: output bytes, exit codes and the batch stream.
set -u
VELMORA=$1
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
failures=0

check() {  # name, expected exit code, expected stdout (empty: not checked), expected stderr part, command...
  local name=$1 want_code=$2 want_out=$3 want_err=$4; shift 4
  local errfile raw code out err
  errfile=$(mktemp)
  raw=$("$@" 2>"$errfile"; printf '|%d' $?)
  code=${raw##*|}; out=${raw%|*}; err=$(cat "$errfile"); rm -f "$errfile"
  if [[ $code != "$want_code" ]]; then echo "FAIL $name: exit $code, wanted $want_code"; failures=$((failures+1)); return; fi
  if [[ -n $want_out && $out != "$want_out" ]]; then echo "FAIL $name: stdout [$out]"; failures=$((failures+1)); return; fi
  if [[ -n $want_err && $err != *"$want_err"* ]]; then echo "FAIL $name: stderr [$err]"; failures=$((failures+1)); return; fi
  echo "ok $name"
}

check version 0 $'Velmora 0.1.0\n' "" "$VELMORA" --version
# The rejection texts are the table's (tests/app); one passes through to stderr with exit code 1.
check unknown_command 1 "" "Command calc_abjad9 not found" "$VELMORA" run calc_abjad9 '{"target":-1}'
check bad_json 2 "" "not valid JSON" "$VELMORA" run tahlil_riyazi '{input:'
check blank_analysis 0 "" "" "$VELMORA" run tahlil_riyazi '{"input":"  "}'

# A text result is printed exactly as returned: no line feed of our own after it.
report=$("$VELMORA" run tahlil_riyazi '{"input":"محمد"}'; printf x)
[[ $report == $'\n━━━ فاز ۹: تحلیل ریاضی ━━━\n\n'* && $report == *$'\n'x ]] && echo "ok exact_report" || { echo "FAIL exact_report"; failures=$((failures+1)); }

batch=$(printf '%s\n' '{"cmd":"calc_jafr","args":{"input":"1"}}' 'not json' '{"cmd":"nope","args":{}}' | "$VELMORA" run --batch)
lines=$(printf '%s\n' "$batch" | wc -l)
[[ $lines == 3 ]] || { echo "FAIL batch_lines: $lines"; failures=$((failures+1)); }
[[ $(sed -n 1p <<<"$batch") == '{"ok":true,"value":'* ]] || { echo "FAIL batch_ok"; failures=$((failures+1)); }
[[ $(sed -n 3p <<<"$batch") == '{"ok":false,"error":"Command nope not found"}' ]] || { echo "FAIL batch_error"; failures=$((failures+1)); }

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
  check out_of_memory_single 1 "" "$OOM_TEXT" bash -c 'ulimit -v "$1"; exec "$2" run calc_abjad "{\"input\":\"$3\"}"' _ "$limit" "$VELMORA" "$big_word"
  # A batch answers the failing line with {"ok":false,...} and keeps answering the lines after it.
  oom_batch=$(printf '%s\n' "{\"cmd\":\"calc_abjad\",\"args\":{\"input\":\"$big_word\"}}" '{"cmd":"calc_jafr","args":{"input":"3135"}}' |
              bash -c 'ulimit -v "$1"; exec "$2" run --batch' _ "$limit" "$VELMORA"; printf '|%d' $?)
  [[ ${oom_batch##*|} == 0 ]] || { echo "FAIL out_of_memory_batch: exit ${oom_batch##*|}"; failures=$((failures+1)); }
  oom_batch=${oom_batch%|*}
  [[ $(sed -n 1p <<<"$oom_batch") == "{\"ok\":false,\"error\":\"$OOM_TEXT\"}" ]] || { echo "FAIL out_of_memory_batch_line"; failures=$((failures+1)); }
  [[ $(sed -n 2p <<<"$oom_batch") == '{"ok":true,"value":"عدد: 3135'* ]] && echo "ok out_of_memory_batch" || { echo "FAIL out_of_memory_batch_next_line"; failures=$((failures+1)); }
fi

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
exit $((failures > 0))
