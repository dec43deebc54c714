#!/usr/bin/env bash
# The help's checked examples run as printed: each <b class="ex">KEYS</b> with the
# <b class="ex-shows">RESULT</b> after it is keyed through tarvik-cli on a fresh calculator, and the
# display must read RESULT. The keys are written as the face's captions (f CLEAR FIN, g 12×, ÷, and
# X&lt;-&gt;Y, the HTML of X<->Y)
# and the result in the conventions of the help's language (<html lang="...">): Brazilian
# (-3.201,59) for the Portuguese help, point decimals and comma thousands (-3,201.59) for English.
set -euo pipefail
cli="$1"
help="$2"

# A caption sequence as tarvik-cli tokens: a prefix before a named function is part of its token.
tokens() {
  sed -e 's/f CLEAR FIN/CLFIN/g; s/f CLEAR PRGM/CLPRGM/g; s/f CLEAR REG/CLREG/g; s/f CLEAR Σ/CLSTAT/g' \
      -e 's/g LST x/LSTx/g; s/g 12×/12x/g; s/g 12÷/12\//g; s/g √x/sqrt/g; s/g eˣ/e^x/g; s/g n!/n!/g' \
      -e 's/g x̄w/xw/g; s/g x̄/mean/g; s/g ΔDYS/DYS/g; s/g Σ−/S-/g; s/g \([A-Za-z.]\+\)/\1/g; s/f \([A-Z][A-Za-z\/]*\)/\1/g' \
      -e 's/×/x/g; s/÷/\//g; s/−/-/g; s/X&lt;-&gt;Y/swap/g; s/R↓/RDN/g; s/yˣ/y^x/g; s/Δ%/D%/g; s/Σ+/S+/g' <<<"$1"
}

# The display as tarvik-cli prints it (its conventions are point and comma) in the help's.
if grep -q '<html lang="pt' "$help"; then
  conventions() { sed -e 's/^ *//; s/  .*//' -e 's/,/#/g; s/\./,/g; s/#/./g' <<<"$1"; }
else
  conventions() { sed -e 's/^ *//; s/  .*//' <<<"$1"; }
fi

checked=0 failed=0
# One example a line: KEYS<TAB>RESULT.
while IFS=$'\t' read -r keys result; do
  [ -n "$keys" ] || continue
  read -r -a args <<<"$(tokens "$keys")"
  shown=$(conventions "$("$cli" "${args[@]}")")
  checked=$((checked + 1))
  if [ "$shown" != "$result" ]; then
    echo "help example '$keys' shows '$shown', the help says '$result'" >&2
    failed=$((failed + 1))
  fi
done < <(tr '\n' ' ' <"$help" | grep -oP '<b class="ex">[^<]*</b>.*?<b class="ex-shows">[^<]*</b>' |
         sed -E 's#<b class="ex">([^<]*)</b>.*<b class="ex-shows">([^<]*)</b>#\1\t\2#')
[ "$checked" -gt 0 ] || { echo "no checked examples found in $help" >&2; exit 1; }
echo "$((checked - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
