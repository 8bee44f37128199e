# What the command-line tests share: a scratch data folder, the checks and the closing line.
# Sourced with the program's path as $1.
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
  if [[ $code != "$want_code" ]]; then echo "FAIL $name: exit $code, wanted $want_code [$err]"; failures=$((failures+1)); return; fi
  if [[ -n $want_out && $out != "$want_out" ]]; then echo "FAIL $name: stdout [$out]"; failures=$((failures+1)); return; fi
  if [[ -n $want_err && $err != *"$want_err"* ]]; then echo "FAIL $name: stderr [$err]"; failures=$((failures+1)); return; fi
  echo "ok $name"
}

verdict() {  # name, the status of the test just made (0 passes), what to show when it failed
  if (($2 == 0)); then echo "ok $1"; else echo "FAIL $1${3:+: $3}"; failures=$((failures+1)); fi
}

finish() {
  echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
  exit $((failures > 0))
}
