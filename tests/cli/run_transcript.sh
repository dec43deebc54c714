#!/usr/bin/env bash
# Runs a transcript through tarvik-cli. Each line: the arguments, " | ", then the exact first
# line tarvik-cli must print (leading blanks count). Lines starting with # and blank lines are skipped.
# A line "ARGS |? N" expects exit status N instead (output not compared).
set -u
# Its messages in the calculator's own language, whatever the locale of the one who runs the tests.
export LC_ALL=C.UTF-8
unset LANGUAGE
cli=$1
file=$2
failed=0
count=0
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in ''|'#'*) continue ;; esac
  count=$((count + 1))
  if [[ "$line" == *' |? '* ]]; then
    args=${line%% |\? *}
    want=${line#* |\? }
    read -r -a argv <<<"$args"
    "$cli" "${argv[@]}" >/dev/null 2>&1 </dev/null
    got=$?
    if [ "$got" != "$want" ]; then
      echo "FAIL: $args: exit status $got, expected $want"
      failed=$((failed + 1))
    fi
    continue
  fi
  args=${line%% | *}
  want=${line#* | }
  read -r -a argv <<<"$args"
  got=$("$cli" "${argv[@]}" 2>&1 </dev/null)
  if [ "$got" != "$want" ]; then
    echo "FAIL: $args"
    echo "  expected: [$want]"
    echo "  got:      [$got]"
    failed=$((failed + 1))
  fi
done <"$file"
echo "$file: $((count - failed)) of $count transcript lines passed"
[ "$failed" -eq 0 ]
