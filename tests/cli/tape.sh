#!/usr/bin/env bash
# tarvik-cli --tape: the paper tape of the run in place of the display line; UNDO and REDO.
source "$(dirname "$0")/checks.sh"

tape=$("$cli" --tape 12 n 1 i 1000 PV 0 FV PMT)
check "tape exits 0" [ $? -eq 0 ]
expected='              12  n
               1  i
            1000  PV
               0  FV
                  PMT
          -88.85  ='
check "tape: the keyed numbers and keys, then the payment" [ "$tape" = "$expected" ]

# UNDO takes back +: 3 in X and Y, 5 in Z, as before it; REDO the sum again.
json=$("$cli" --json 5 ENTER 3 ENTER + UNDO)
check "undo: the stack before +" [ "$(echo "$json" | grep -o '"x": [0-9]*, "y": [0-9]*, "z": [0-9]*')" = '"x": 3, "y": 3, "z": 5' ]
check "redo: the sum again" [ "$("$cli" 5 ENTER 3 ENTER + UNDO REDO)" = " 6.00" ]
check "undo with nothing to undo changes nothing" [ "$("$cli" UNDO UNDO 2)" = " 2." ]

# A state file given with --state is marked first; UNDO and REDO are marked where they happen.
"$cli" --save "$dir/loan.fin" 12 n 1 i 1000 PV 0 FV >/dev/null
tape=$("$cli" --tape --state "$dir/loan.fin" 24 n PMT UNDO)
expected='            0.00  -- Arquivo aberto: loan.fin --
              24  n
                  PMT
          -47.07  =
           24.00  -- Desfeito --'
check "tape: the file opened, the undo" [ "$tape" = "$expected" ]

"$cli" --tape --json 1 >/dev/null 2>&1
check "--tape with --json is a usage error" [ $? -eq 2 ]
"$cli" --tape --schedule csv 1 >/dev/null 2>&1
check "--tape with --schedule is a usage error" [ $? -eq 2 ]
echo "tape.sh: $failed failed"
[ "$failed" -eq 0 ]
