# Sourced by the tarvik-cli test scripts: $1 is tarvik-cli; a scratch folder removed at exit, and
# check, which counts a failed command under its description.
set -u
# Its messages in the calculator's own language, whatever the locale of the one who runs the tests.
export LC_ALL=C.UTF-8
unset LANGUAGE
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

check() {  # description, then a command that must succeed
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}
