#!/usr/bin/env bash
# The state-file fuzzer's scratch files: links planted at the names it once used in the shared
# temporary folder are not followed, and nothing is left behind.
# usage: scratch_files.sh REPLAY_PROGRAM TARVIK_CLI
set -u
replay=$1
cli=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"; rm -f /tmp/tarvik-fuzz-"$pid"-*.fin' EXIT
failed=0

echo "the user's own file" >"$dir/victim"
"$cli" --save "$dir/input.fin" 1 ENTER 2 >/dev/null
mkdir "$dir/tmp"

# The links wait at the names of the process about to start: exec keeps the shell's pid.
pid=$(TMPDIR=$dir/tmp bash -c 'for what in in copy; do ln -s "$1" /tmp/tarvik-fuzz-$$-$what.fin; done
                                echo $$; exec "$2" "$3"' _ "$dir/victim" "$replay" "$dir/input.fin")
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the harness exited $status"
  failed=1
fi
if [ "$(cat "$dir/victim")" != "the user's own file" ]; then
  echo "FAIL: the harness wrote through a planted link"
  failed=1
fi
if [ -n "$(ls -A "$dir/tmp")" ]; then
  echo "FAIL: scratch files left behind: $(ls -A "$dir/tmp")"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "scratch_files.sh: all checks passed"
[ "$failed" -eq 0 ]
