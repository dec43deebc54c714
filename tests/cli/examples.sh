#!/usr/bin/env bash
# The examples of the README and of tarvik-cli --help, run in a shell as they are printed: each
# prints what the text says it prints ("..." stands for any text) and exits 0.
# usage: examples.sh TARVIK_CLI README
source "$(dirname "$0")/checks.sh"
readme=$2
mkdir -p "$dir/build" "$dir/bin"
ln -s "$(realpath "$cli")" "$dir/build/tarvik-cli"
ln -s "$(realpath "$cli")" "$dir/bin/tarvik-cli"

# Whether the text matches the expected one, where "..." stands for any text.
matches() {  # expected, actual
  local rest=$2 piece first=1 expected=$1
  while [ -n "$expected" ]; do
    piece=${expected%%...*}
    if [ "$piece" = "$expected" ]; then  # the last piece ends the text
      [ "$first" -eq 1 ] && { [ "$rest" = "$piece" ]; return; }
      [ "${rest%"$piece"}" != "$rest" ] || [ -z "$piece" ]
      return
    fi
    if [ "$first" -eq 1 ]; then
      [ "${rest#"$piece"}" != "$rest" ] || return 1
      rest=${rest#"$piece"}
    else
      case "$rest" in *"$piece"*) rest=${rest#*"$piece"} ;; *) return 1 ;; esac
    fi
    first=0
    expected=${expected#*...}
  done
  return 0
}

run() {  # description, command, expected output (empty: not checked)
  local out status
  out=$(cd "$dir" && PATH="$dir/bin:$PATH" bash -c "$2" 2>&1)
  status=$?
  check "$1 exits 0: $2" [ "$status" -eq 0 ]
  [ -z "$3" ] || check "$1 prints '$3': $2 (printed '$out')" matches "$3" "$out"
}

# README: indented "$ command" lines, each followed by the lines it prints.
count=0
command= expected=
flush() {
  [ -n "$command" ] && run README "$command" "$expected" && count=$((count + 1))
  command= expected=
}
while IFS= read -r line; do
  case "$line" in
    '    $ '*) flush; command=${line#'    $ '} ;;
    '    '*) [ -n "$command" ] && expected=${expected:+$expected$'\n'}${line#'    '} ;;
    *) flush ;;
  esac
done <"$readme"
flush
check "README has examples" [ "$count" -ge 8 ]

# --help: the lines after "Examples", each a command and, after "# ", what it prints (the words
# after the printed value in parentheses are a comment on it).
count=0
while IFS= read -r line; do
  command=${line%%#*} expected=
  [[ "$line" == *'# '* ]] && expected=${line#*# } && expected=${expected%% (*}
  command=${command%"${command##*[! ]}"}
  run --help "${command#  }" "$expected"
  count=$((count + 1))
done < <(LANGUAGE= LC_ALL=en_US.UTF-8 "$cli" --help | sed -n '/^Examples/,$p' | tail -n +2)
check "--help has examples" [ "$count" -ge 5 ]

echo "examples.sh: $failed failed"
[ "$failed" -eq 0 ]
