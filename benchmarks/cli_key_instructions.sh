#!/bin/bash
# Instructions a key of an everyday keystroke mix through tarvik-cli (callgrind counts do not vary
# from run to run): digits, ENTER, + - x, x<>y, R down, CHS, STO/RCL, %, FIX. Prints the whole
# run's count over its keys, and the cost of one more key (the run without its start-up).
# Usage: benchmarks/cli_key_instructions.sh [build/tarvik-cli] [repeats]
set -euo pipefail
cli=${1:-build/tarvik-cli}
repeats=${2:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One round: 26 keys (numbers count a key a character, FIXn two: f and the digit).
round='1234.5 ENTER 12 + 7 * 3 - swap RDN CHS STO 1 RCL 1 % FIX4 FIX2'
round_keys=26
instructions() {  # repeats -> Ir of the whole run
  for ((k = 0; k < $1; ++k)); do echo "$round"; done > "$work/keys"
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$cli" < "$work/keys" > /dev/null 2> "$work/log"
  sed -n 's/^summary: //p' "$work/out"
}
small=$(instructions $((repeats / 2)))
large=$(instructions "$repeats")
keys=$((repeats * round_keys))
echo "keys: $keys"
echo "instructions a key (whole run): $((large / keys))"
echo "instructions a key (one more key): $(((large - small) / (keys - repeats / 2 * round_keys)))"
