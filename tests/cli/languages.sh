#!/usr/bin/env bash
# tarvik-cli speaks the user's language (Portuguese, the calculator's own, under C and any locale
# without a translation) in its messages, usage and --help; what it prints as output (the display
# line, --json, the schedules, the tape, the listing) is the same in every language.
source "$(dirname "$0")/checks.sh"
unset LANGUAGE LC_ALL LC_MESSAGES LANG
under() { local locale=$1; shift; env LANG="$locale" "$cli" "$@" 2>&1; }

check "English token message" [ "$(under en_US.UTF-8 NOSUCHKEY)" = "tarvik-cli: unknown token 'NOSUCHKEY'" ]
for locale in C C.UTF-8 pt_BR.UTF-8 de_DE.UTF-8; do
  check "Portuguese token message under $locale" [ "$(under $locale NOSUCHKEY)" = "tarvik-cli: tecla desconhecida 'NOSUCHKEY'" ]
done
check "LANGUAGE before LANG" [ "$(LANGUAGE=en:pt_BR LANG=pt_BR.UTF-8 "$cli" NOSUCHKEY 2>&1)" = "tarvik-cli: unknown token 'NOSUCHKEY'" ]
check "LC_ALL before LANGUAGE's locale" [ "$(LC_ALL=C LANGUAGE=en "$cli" NOSUCHKEY 2>&1)" = "tarvik-cli: tecla desconhecida 'NOSUCHKEY'" ]
check "English usage" [ "$(under en_US.UTF-8 --bogus | tail -1)" = "$(under en_US.UTF-8 --help | head -1)" ]
starts() { [ "${1#"$2"}" != "$1" ]; }
check "English usage line" starts "$(under en_US.UTF-8 --help | head -1)" "usage: tarvik-cli [--json] [--state FILE] "
check "Portuguese usage line" starts "$(under C.UTF-8 --help | head -1)" "uso: tarvik-cli [--json] [--state ARQUIVO] "
check "English help" [ "$(under en_US.UTF-8 --help | grep -c '^Options:$\|^Tokens:$\|^Examples (')" -eq 3 ]
check "Portuguese help" [ "$(under pt_BR.UTF-8 --help | grep -c '^Opções:$\|^Teclas:$\|^Exemplos (')" -eq 3 ]
check "English state-file message" \
  [ "$(under en_US.UTF-8 --state /nonexistent/x.fin 1)" = "Cannot open: /nonexistent/x.fin
Reason: File not found" ]
check "English program-stop message" \
  [ "$(LANG=en_US.UTF-8 "$cli" --max-steps 3 P/R 1 + GTO 01 P/R R/S 2>&1 >/dev/null)" = "tarvik-cli: a program ran more than 3 steps and was stopped" ]

# The output: the same bytes in every language.
for args in "5 ENTER 0 /" "--json 5 ENTER 0 /" "--tape 1 ENTER 0 / CLx" "--tape 5 ENTER 3 + UNDO REDO" "--schedule text 12 n 1 i 1000 PV 0 FV" \
            "--list P/R 1 + P/R" "7.042027 g DATE 0 +"; do
  read -r -a argv <<<"$args"
  check "the same output in English: $args" [ "$(under en_US.UTF-8 "${argv[@]}")" = "$(under C.UTF-8 "${argv[@]}")" ]
done
check "the display's error stays the calculator's" [ "$(under en_US.UTF-8 5 ENTER 0 /)" = "ERROR: Divisão por Zero" ]
check "the tape's marks stay the calculator's" [ "$(under en_US.UTF-8 --tape 5 ENTER 3 + UNDO | tail -1)" = "            3.00  -- Desfeito --" ]

echo "languages.sh: $failed failed"
[ "$failed" -eq 0 ]
