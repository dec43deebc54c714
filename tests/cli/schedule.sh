#!/usr/bin/env bash
# tarvik-cli --schedule: the amortisation schedule as the window copies (text, csv) or prints it,
# and status 5 with the window's message when no schedule can be made.
source "$(dirname "$0")/checks.sh"

loan="12 n 1 i 1000 PV 0 FV"

"$cli" --schedule text $loan >"$dir/text"
check "text exits 0" [ $? -eq 0 ]
tr -d '\r' <"$dir/text" >"$dir/text.lf"
check "text: every line ends in CR LF" [ "$(grep -c $'\r$' "$dir/text")" -eq 23 ]
check "text: 7 summary lines, 2 empty, 2 head lines, 12 rows" [ "$(wc -l <"$dir/text.lf")" -eq 23 ]
check "text: the empty lines" [ "$(sed -n '8,9p' "$dir/text.lf" | tr -d '\n')" = "" ]
check "text: first row" [ "$(sed -n 12p "$dir/text.lf")" = $'     1\t       1,000.00\t      -78.85\t      -10.00\t         921.15' ]
check "text: last row" [ "$(sed -n 23p "$dir/text.lf")" = $'    12\t          87.97\t      -87.97\t       -0.88\t           0.00' ]
# The summary, one row per line: label, monthly, annual.
summary=$(head -n 7 "$dir/text.lf" | tr -s ' ' | tr '\t' '|')
expected=' | Mensal| Anual
Prazo (n) | 12| 1
Juro Nominal (i) | 1.0000 %| 12.0000 %
Juro Efetivo | 1.0000 %| 12.6825 %
Pagamento | -88.85| -1,066.19
Total do Principal | -1,000.00| 
Total de Juros | -66.19| '
check "text: summary" [ "$summary" = "$expected" ]

"$cli" --schedule csv $loan >"$dir/csv"
check "csv: LF only" [ "$(grep -c $'\r' "$dir/csv")" -eq 0 ]
check "csv: head" [ "$(head -n 1 "$dir/csv")" = '"","Mensal","Anual"' ]
check "csv: first row" [ "$(sed -n 13p "$dir/csv")" = '"1","1000","-78.8488","-10","921.151",' ]
check "csv: 12 rows" [ "$(grep -c ',$' "$dir/csv")" -eq 12 ]

"$cli" --schedule print $loan >"$dir/print"
check "print: blanks for tabs" cmp -s "$dir/print" <(tr '\t' ' ' <"$dir/text")

check "30 payments: years and months" grep -q $'^Prazo (n) .*\t *30\t2 ano(s) 6 mes(es)\r$' <("$cli" --schedule text 30 n 1 i 1000 PV 0 FV)

# The longest schedule works; one payment more is refused with the window's message.
check "2044 payments" [ "$("$cli" --schedule csv 2044 n 0.25 i 1000 PV 0 FV | grep -c ',$')" -eq 2044 ]
out=$("$cli" --schedule text 2045 n 0.25 i 1000 PV 0 FV 2>&1 >/dev/null)
check "2045 payments exits 5" [ $? -eq 5 ]
check "2045 payments message" [ "$out" = "Not enough memory!" ]
check "2045 payments print nothing" [ -z "$("$cli" --schedule text 2045 n 0.25 i 1000 PV 0 FV 2>/dev/null)" ]
out=$("$cli" --schedule csv 0 n 1 i 1000 PV 0 FV 2>&1 >/dev/null)
check "no payments at a rate exits 5" [ $? -eq 5 ]
check "no payments at a rate message" [ "$out" = "ERROR: Bad Annuity Data" ]

# An export that does not reach its file is no success, nor is a display line that is lost.
out=$("$cli" --schedule csv $loan 2>&1 >/dev/full)
check "schedule to a full disk exits 1" [ $? -eq 1 ]
check "schedule to a full disk says why" [ "$out" = "tarvik-cli: não foi possível gravar a saída: Disco Cheio" ]
"$cli" $loan PMT >/dev/full 2>/dev/null
check "display line to a full disk exits 1" [ $? -eq 1 ]

"$cli" --schedule pdf $loan >/dev/null 2>&1
check "unknown schedule kind is a usage error" [ $? -eq 2 ]

# The systems: the summary and every rendering follow the system chosen; another word is a usage
# error naming the choices (the rows themselves: schedule_sheet.py).
check "sac: first and last installment" grep -q $'^Primeira prestação .*\t *-93.33\t *\r$' <("$cli" --schedule text --system sac $loan)
check "sac: the last installment" grep -q $'^Última prestação  *-84.20  *\r$' <("$cli" --schedule print --system=sac $loan)
check "rounded csv: the last row closes the loan" [ "$("$cli" --schedule csv --system rounded $loan | tail -n 1)" = '"12","87.96","-87.96","-0.88","0",' ]
check "price is the default" cmp -s <("$cli" --schedule sheet $loan) <("$cli" --schedule sheet --system price $loan)
out=$("$cli" --schedule sheet --system constant $loan 2>&1 >/dev/null)
check "unknown system is a usage error" [ $? -eq 2 ]
check "unknown system names the choices" grep -q "price, rounded .* sac, .* 'constant'" <<<"$out"
"$cli" --system sac $loan >/dev/null 2>&1
check "--system without --schedule is a usage error" [ $? -eq 2 ]

echo "schedule.sh: $failed failed"
[ "$failed" -eq 0 ]
