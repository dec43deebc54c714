#!/usr/bin/env bash
# tarvik-cli --list and --program: a recorded program comes back word for word through its
# listing; a listing that cannot be read is refused whole with status 6, naming its line.
source "$(dirname "$0")/checks.sh"

words() { "$cli" --json "$@" | grep -o '"program": \[[0-9, ]*\]'; }

# Each kind of line: digits and the point, keys alone, prefixed keys (with and without a caption of
# their own), STO and RCL with registers, arithmetic, "." and g, go-to and the tests.
kinds='1 . 5 + x swap ENTER CHS EEX 3 S+ S- FIX4 AMORT CLSTAT g 9 DATE PSE x_le_y x=0 LSTx n! STO 1
  RCL 0 STO PV RCL FV STO + 2 STO / 9 STO . 3 RCL . 0 RCL 12x R/S RDN GTO 01 GTO 00'
"$cli" --list P/R $kinds P/R >"$dir/kinds.txt"
check "--list of every kind exits 0" [ $? -eq 0 ]
check "every kind: one listing line a program line" [ "$(grep -vc '^#' "$dir/kinds.txt")" -eq 35 ]
check "every kind: --program gives back the same words" [ "$(words --program "$dir/kinds.txt")" = "$(words P/R $kinds P/R)" ]
check "--list after --program gives the file back" [ "$("$cli" --program "$dir/kinds.txt" --list)" = "$(cat "$dir/kinds.txt")" ]
check "the STO + line reads as the display shows it" grep -qx '27 - 44, 40    2   | STO + 2' "$dir/kinds.txt"

# A full program: 99 lines, then one more is refused.
full=$(for k in $(seq 33); do printf 'STO + 2 RCL . 0 GTO %02d ' "$k"; done)
"$cli" --list P/R $full P/R >"$dir/full.txt"
check "full: 99 lines" [ "$(grep -vc '^#' "$dir/full.txt")" -eq 99 ]
check "full: --program gives back the same words" [ "$(words --program "$dir/full.txt")" = "$(words P/R $full P/R)" ]
cp "$dir/full.txt" "$dir/long.txt"
echo 'ENTER' >>"$dir/long.txt"
out=$("$cli" --program "$dir/long.txt" 7 2>&1)
check "too long: exit 6" [ $? -eq 6 ]
check "too long: the line named, nothing run ($out)" [ "$out" = "$dir/long.txt, linha 101: o programa passaria das 99 linhas da memória; nada foi mudado." ]

# Refusals: exit 6, the line and token named on standard error, no key run (nothing printed).
refused() {  # description, listing, expected message after the file's name
  printf '%b' "$2" >"$dir/bad.txt"
  local out err status
  out=$("$cli" --program "$dir/bad.txt" 7 2>"$dir/err")
  status=$?
  err=$(cat "$dir/err")
  check "$1: exit 6" [ "$status" -eq 6 ]
  check "$1: no key run" [ -z "$out" ]
  check "$1: message ($err)" [ "$err" = "$dir/bad.txt, $3" ]
}
refused "unknown token" '# sum\n1\n02 - | FOO\n' 'linha 3: "FOO" não é uma tecla.'
refused "two steps on a line" '01 - | 1 +\n' 'linha 1: "+" começaria outra linha do programa; cada linha da listagem grava uma só.'
refused "no step" '1\n\nSTO\n2\n' 'linha 3: as teclas terminam em "STO" sem completar uma linha de programa.'
refused "leaves program mode" 'P/R\n' 'linha 1: "P/R" não grava uma linha de programa.'
refused "wrong number" '01 - | 1\n03 - | 2\n' 'linha 2: esta é a linha 02 do programa, não "03".'

"$cli" --program "$dir/missing.txt" 7 >/dev/null 2>&1
check "a missing listing: exit 6" [ $? -eq 6 ]
"$cli" --list --json 1 >/dev/null 2>&1
check "--list with --json is a usage error" [ $? -eq 2 ]

# Loaded after --state, out of program mode at line 00; UNDO takes the listing back.
"$cli" --save "$dir/m.fin" P/R 9 P/R 5 P/R >/dev/null
check "after --state and --program: out of program mode, keys act" \
  [ "$("$cli" --state "$dir/m.fin" --program "$dir/kinds.txt" 7)" = " 7." ]
check "after --program: line 00, so SST runs line 01" [ "$("$cli" --program "$dir/kinds.txt" SST)" = " 1." ]
check "UNDO takes the loaded program back" [ "$(words --state "$dir/m.fin" --program "$dir/kinds.txt" UNDO)" = "$(words P/R 9 P/R)" ]

echo "program_listing.sh: $failed failed"
[ "$failed" -eq 0 ]
