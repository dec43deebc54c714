#!/usr/bin/env bash
# Keys from standard input as other programs and editors write them: CR LF line ends, a UTF-8
# byte-order mark, and bytes that are no token at all, named visibly in the message.
source "$(dirname "$0")/checks.sh"

check "CR LF line ends" [ "$(printf '1 ENTER\r\n2 +\r\n' | "$cli")" = " 3.00" ]
check "a byte-order mark" [ "$(printf '\xef\xbb\xbf1 ENTER 2 +\n' | "$cli")" = " 3.00" ]
out=$(printf '1 ENTER 2 +\0 3\n' | "$cli" 2>&1)
check "a zero byte exits 2" [ $? -eq 2 ]
check "a zero byte is named" [ "$out" = "tarvik-cli: tecla desconhecida '+\x00'" ]
out=$(printf '1 \x1b[2J\n' | "$cli" 2>&1)
check "a terminal escape is named, not sent" [ "$out" = "tarvik-cli: tecla desconhecida '\x1B[2J'" ]

echo "input.sh: $failed failed"
[ "$failed" -eq 0 ]
