#!/usr/bin/env bash
# tarvik-cli with state files and --json: a save loads back, a damaged file is refused with its
# message, a failed save reports its reason, and the JSON object carries the machine.
source "$(dirname "$0")/checks.sh"

# Save: 157 lines, the header, the values rounded to 15 digits.
out=$("$cli" --save "$dir/a.fin" 1 ENTER 3 / STO 1 12.5 STO .9 BEG 2>&1)
check "save exits 0" [ $? -eq 0 ]
check "save prints the display" [ "$out" = " 12.50  BEGIN" ]
check "157 lines" [ "$(wc -l <"$dir/a.fin")" -eq 157 ]
check "header" [ "$(head -n 1 "$dir/a.fin")" = "Arquivo de Dados para: TARVIK " ]
check "R1 as 15 digits" [ "$(sed -n 4p "$dir/a.fin")" = "0.333333333333333" ]
check "R.9" [ "$(sed -n 22p "$dir/a.fin")" = "12.5" ]
check "modes" [ "$(sed -n 157p "$dir/a.fin")" = "4" ]

# Load: the registers and the mode come back, and keys act on them.
check "load R1" [ "$("$cli" --state "$dir/a.fin" RCL 1 f 9)" = " 0.333333333  BEGIN" ]
check "load R.9" [ "$("$cli" --state "$dir/a.fin" RCL .9 2 x)" = " 25.00  BEGIN" ]

# A program is part of the file.
"$cli" --save "$dir/p.fin" P/R 2 x P/R >/dev/null
check "program runs after a load" [ "$("$cli" --state "$dir/p.fin" 21 R/S)" = " 42.00" ]

# A damaged file: its message, status 3, nothing run, nothing saved.
head -n 150 "$dir/a.fin" >"$dir/cut.fin"
out=$("$cli" --state "$dir/cut.fin" --save "$dir/never.fin" 1 2>&1)
check "damaged file exits 3" [ $? -eq 3 ]
check "damaged file message" [ "$out" = "$dir/cut.fin foi danificado" ]
check "nothing saved after a refused load" [ ! -e "$dir/never.fin" ]

# A file that cannot be opened: the calculator's own message with its reason, status 3.
out=$("$cli" --state "$dir/missing.fin" 1 2>&1)
check "missing file exits 3" [ $? -eq 3 ]
check "missing file message" [ "$out" = "$(printf 'Não pode abrir: %s\nRazão: Arquivo não encontrado' "$dir/missing.fin")" ]
out=$("$cli" --state "$dir" 1 2>&1)
check "folder as state file exits 3" [ $? -eq 3 ]
check "folder message" [ "$out" = "$(printf 'Não pode abrir: %s\nRazão: Acesso negado' "$dir")" ]
out=$("$cli" --state /dev/null 1 2>&1)
check "device message" [ "$out" = "$(printf 'Não pode abrir: /dev/null\nRazão: Acesso negado')" ]

# The shell-safe names work unquoted in a shell and leave no file behind.
mkdir "$dir/shell"
check "swap unquoted" [ "$(cd "$dir/shell" && "$cli" 1 ENTER 2 swap 3 x_le_y)" = " 3.00" ]
check "no file made by the shell" [ -z "$(ls -A "$dir/shell")" ]

# A failed save keeps the old file and reports the reason.
mkdir "$dir/folder.fin"
out=$("$cli" --save "$dir/folder.fin" 7 2>/dev/null)
check "failed save exits 3" [ $? -eq 3 ]
check "failed save still prints the display" [ "$out" = " 7." ]
err=$("$cli" --save "$dir/folder.fin" 7 2>&1 >/dev/null)
check "failed save message" [ "$err" = "$(printf 'Não pode gravar: %s\nRazão: Acesso negado' "$dir/folder.fin")" ]

# Keys from standard input.
check "keys from standard input" [ "$(printf '5 ENTER\n3 -\n' | "$cli")" = " 2.00" ]
# An argument may hold several tokens; blank key arguments are no keys, and stdin is not read then.
check "tokens within one argument" [ "$("$cli" "5 ENTER" "3 -")" = " 2.00" ]
check "a blank key argument" [ "$(echo 7 | "$cli" "")" = " 0.00" ]

# --json: the fields of the machine.
json=$("$cli" --json 12 n 1 i 1000 PV 0 FV PMT)
for field in '"display": "-88.85"' '"exponent": null' '"annunciators": \[\]' '"error": false' \
  '"entryState": "Idle"' '"x": -88.84878867834170' '"n": 12' '"i": 0.01' '"pv": 1000' '"fv": 0' \
  '"programLine": 0' '"fixDigits": 2' '"sciMode": false' '"beginMode": false' '"mdyMode": true' \
  '"compoundC": false' '"reg": \[0, 0,' '"nj": \[0, ' '"program": \[0, '; do
  check "json has $field" grep -q "$field" <<<"$json"
done
json=$("$cli" --json 5 ENTER 0 /)
check "json error" grep -q '"error": true' <<<"$json"
json=$("$cli" --json BEG 1 EEX 5 CHS)
check "json exponent" grep -q '"exponent": -5, "annunciators": \["BEGIN"\]' <<<"$json"
check "json entry state" grep -q '"entryState": "DigitEntry"' <<<"$json"

# A program that never stops: stopped by --max-steps, status 4, the output as usual.
out=$("$cli" --max-steps 500 P/R GTO 01 P/R R/S 2>/dev/null)
check "endless program exits 4" [ $? -eq 4 ]
check "endless program still prints" [ "$out" = " 0.00" ]

[ "$failed" -eq 0 ] && echo "state_files.sh: all checks passed"
[ "$failed" -eq 0 ]
