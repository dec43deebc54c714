#!/usr/bin/env bash
# The translation check against a small table and help: a whole translation passes, and each
# fault a translator can make (a text missing, a placeholder, shortcut or access key changed,
# a stale original, an anchor lost or invented) fails with its own message. Then the English help
# the build makes from it.
set -u
script=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
run() { python3 "$script" --table "$here/table.inc" --help-file "$here/help.hlp" "$@"; }

# expect NAME "PYTHON EXPRESSION CHANGING s (the good PO's text)" "MESSAGE EXPECTED"
expect() {
  local name=$1 change=$2 message=$3
  python3 -c "import sys; s=open(sys.argv[1]).read(); $change; open(sys.argv[2],'w').write(s)" \
    "$here/good.po" "$work/en.po"
  out=$(run check "$work/en.po" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || [[ "$out" != *"$message"* ]]; then
    echo "FAIL: $name: status $status, expected 1 and \"$message\" in:"
    echo "$out" | head -5
    failed=$((failed + 1))
  fi
}

cp "$here/good.po" "$work/en.po"
if ! out=$(run check "$work/en.po"); then
  echo "FAIL: a whole translation is refused:"
  echo "$out" | head -5
  failed=$((failed + 1))
fi

expect "text missing" "s=s.replace('msgstr \"% Free\"', 'msgstr \"\"')" "no translation of text 104"
expect "fuzzy" "s=s.replace('msgctxt \"104\"', '#, fuzzy\nmsgctxt \"104\"')" "no translation of text 104"
expect "placeholder lost" "s=s.replace('\"Reason: %s\"', '\"Reason:\"')" "placeholders %s differ from the original's %s %s"
expect "placeholder changed" "s=s.replace('Cannot open: %s', 'Cannot open: %i')" "placeholders %i %s differ"
expect "shortcut changed" "s=s.replace('&Open\\\\tCtrl+O', '&Open\\\\tCtrl+A')" "the shortcut after the tab must stay"
expect "access key lost" "s=s.replace('&Open', 'Open')" "access key"
expect "stale original" "s=s.replace('msgid \"% Livre\"', 'msgid \"%% Livre\"')" "the original is now"
expect "kept text translated" "s+='\nmsgctxt \"103\"\nmsgid \"Period\\\\tCash Flow\\\\r\\\\n\"\nmsgstr \"P\\\\tC\\\\r\\\\n\"\n'" "kept the same in every language"
expect "no such number" "s+='\nmsgctxt \"99\"\nmsgid \"x\"\nmsgstr \"y\"\n'" "has no text 99"
expect "help text missing" "s=s.replace('msgstr \"Stores the present value.\"', 'msgstr \"\"')" "no translation of the help text at line 11"
expect "anchor lost" "s=s.replace('msgstr \"<a name=\\\\\"ctx-10\\\\\"></a>PV key\"', 'msgstr \"PV key\"')" "lacks the anchor ctx-10"
expect "anchor invented" "s=s.replace('>PV key', '><a name=\\\\\"ctx-11\\\\\"></a>PV key')" "names an anchor the help lacks: ctx-11"
expect "link to nowhere" "s=s.replace('href=\\\\\"#ctx-10\\\\\">The', 'href=\\\\\"#ctx-12\\\\\">The')" "links to an anchor it lacks: ctx-12"

# The help in English: each text replaced where it stood, blanks folded, the language named.
run help "$work/en.po" "$work/en.hlp" 2>/dev/null || true
cp "$here/good.po" "$work/en.po"
run help "$work/en.po" "$work/en.hlp"
for want in '<html lang="en">' '<title>Help</title>' '<p>Stores the present value.</p>' '<td>n</td>' \
            '<li><a href="#ctx-10">The PV key</a></li>'; do
  if ! grep -qF "$want" "$work/en.hlp"; then
    echo "FAIL: the English help lacks $want"
    failed=$((failed + 1))
  fi
done

# The table the build compiles: translated texts by number, a stale one left out (its original shows).
sed 's/msgid "% Livre"/msgid "%% Livre"/' "$here/good.po" >"$work/en.po"
run table "$work/tables.cpp" "$work/en.po"
for want in '{100, "&Open\tCtrl+O"},' '{101, "Cannot open: %s\nReason: %s"},' '{"en", texts_en, 2},'; do
  if ! grep -qF "$want" "$work/tables.cpp"; then
    echo "FAIL: the generated table lacks $want"
    failed=$((failed + 1))
  fi
done

[ "$failed" -eq 0 ] && echo "translation check: every case as expected"
[ "$failed" -eq 0 ]
